#include "sample/SampleMenuContent.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleButtons.h"
#include "sample/SampleCanvas.h"
#include "sample/SampleExtrasContent.h"
#include "sample/SampleFiles.h"
#include "sample/SampleOptionsContent.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/fonts/FontMaker.h"

namespace SampleContent
{
namespace
{

struct Rgba
{
    std::uint8_t red, green, blue, alpha;
};

// A filled panel with a border of another colour, rounded off at the
// corners.
TestSupport::Picture FramedBox(std::uint32_t width, std::uint32_t height, Rgba fill, Rgba border,
                               std::uint32_t borderWidth)
{
    SampleCanvas canvas(width, height);
    canvas.FramedPanel(0, 0, width, height, borderWidth * 1.5, borderWidth,
                       Bytes(fill.red, fill.green, fill.blue, fill.alpha),
                       Bytes(border.red, border.green, border.blue, border.alpha));
    return canvas.Picture();
}

// A player's line in the list of profiles: light paper, where the game
// writes the other players' names in a dim dark red. Disabled, as the
// current player's line and the empty ones are, it is dark in a gold frame,
// where the game writes the current name in gold.
constexpr ButtonFace kEntryFace{ButtonShape::Box, {0.95, 0.91, 0.80}, {0.59, 0.43, 0.24}, 2.0};
constexpr ButtonFace kCurrentEntryFace{
    ButtonShape::Box, {0.16, 0.10, 0.12}, {0.78, 0.63, 0.31}, 2.0};

TestSupport::Picture EntryNet(std::uint32_t cellWidth, std::uint32_t cellHeight)
{
    SampleCanvas canvas(cellWidth * 2, cellHeight * 2);
    for (const ButtonLook look : {ButtonLook::Normal, ButtonLook::Hover, ButtonLook::Pressed})
    {
        const auto frame = static_cast<std::uint32_t>(look);
        DrawButtonFace(canvas, (frame % 2) * cellWidth, (frame / 2) * cellHeight, cellWidth,
                       cellHeight, kEntryFace, look);
    }
    DrawButtonFace(canvas, cellWidth, cellHeight, cellWidth, cellHeight, kCurrentEntryFace,
                   ButtonLook::Normal);
    return canvas.Picture();
}

// Every button of the menu's windows takes one of these.
std::string MenuButtonShaders()
{
    std::string text;
    for (const char* name : {"button", "entry", "arrow_up", "arrow_down"})
        text += ButtonShaderXml(name, std::string("pictures\\") + name);
    return text;
}

// A small gold emblem for the corner of the menu: a lit lantern on a dark
// red plate.
TestSupport::Picture SmallLogo()
{
    SampleCanvas canvas(128, 64);
    const Colour gold = Bytes(230, 190, 90);
    canvas.FramedPanel(0, 0, 128, 64, 10, 5, Bytes(90, 40, 30), gold);
    cairo_t* context = canvas.Context();
    canvas.Glow(64, 36, 26, {1.0, 0.85, 0.4, 0.6});
    // The ring, the cap, the glass with its flame and the base.
    canvas.SetColour(gold);
    cairo_set_line_width(context, 2.5);
    cairo_new_sub_path(context);
    cairo_arc(context, 64, 14, 4, 3.14159, 0);
    cairo_stroke(context);
    canvas.FillPolygon({{54, 22}, {74, 22}, {68, 15}, {60, 15}}, gold);
    canvas.FramedPanel(55, 22, 18, 24, 3, 2.5, Bytes(255, 225, 140), gold);
    canvas.FillPolygon({{64, 27}, {68, 36}, {64, 41}, {60, 36}}, Bytes(250, 140, 40));
    canvas.FillRectangle(52, 46, 24, 5, gold);
    return canvas.Picture();
}

// Where the menu's layers lie in its windows. The dialogs share their panel
// and their two buttons.
constexpr LayerPlace kLayers[] = {
    {"background", "menu/background", 0, 0, 1024, 768},
    // Under each window: the menu out of sight, so only the window is seen.
    {"shade", "menu/shade", 0, 0, 1024, 768},
    {"snow", nullptr, 0, 0, 1024, 768},
    {"title", nullptr, 112, 560, 800, 80},
    {"play", "menu/button", 387, 420, 250, 60},
    {"profile", "menu/button", 387, 340, 250, 60},
    // The Player line, inside the button's frame.
    {"profile_name", nullptr, 10, 0, 230, 60},
    {"quit", "menu/button", 387, 260, 250, 60},
    {"options", "menu/button", 87, 100, 250, 60},
    {"extras", "menu/button", 387, 100, 250, 60},
    {"more_games", "menu/button", 687, 100, 250, 60},
    {"started", nullptr, 212, 180, 600, 40},
    {"dialog_panel", "menu/panel", 262, 234, 500, 300},
    {"dialog_title", nullptr, 262, 440, 500, 60},
    {"dialog_left", "menu/button", 292, 260, 200, 60},
    {"dialog_right", "menu/button", 532, 260, 200, 60},
    {"welcome_field", "menu/field", 337, 355, 350, 44},
    {"welcome_edit", nullptr, 347, 355, 330, 44},
    {"welcome_ok", "menu/button", 412, 260, 200, 60},
    {"conflict", nullptr, 262, 400, 500, 40},
    {"create_field", "menu/field", 337, 345, 350, 44},
    {"create_edit", nullptr, 347, 345, 330, 44},
    {"delete_question", nullptr, 282, 360, 460, 140},
    {"profiles_panel", "menu/panel", 162, 84, 700, 600},
    {"profiles_title", nullptr, 162, 600, 700, 60},
    {"users", nullptr, 202, 180, 400, 410},
    {"scroll_names", "menu/track", 622, 250, 24, 240},
    // On the track, below and above it.
    {"scroll_up", "menu/arrow_up", -4, 244, 32, 32},
    {"scroll_down", "menu/arrow_down", -4, -36, 32, 32},
    {"profiles_new", "menu/button", 652, 400, 180, 50},
    {"profiles_delete", "menu/button", 652, 330, 180, 50},
    {"profiles_ok", "menu/button", 422, 110, 180, 50},
    {"difficulty_panel", "menu/panel", 112, 134, 800, 500},
    {"difficulty_title", nullptr, 112, 550, 800, 60},
    {"difficulty_back", "menu/button", 422, 160, 180, 50},
};

// The widest name the name boxes take, in the menu font's units: the box
// shows it whole with its caret, a line of the players' list and the
// question before deleting a player hold it as it is, the Player line
// shrinks to hold it with its "Player: ". Some twenty letters of a name.
constexpr int kNameWidth = 260;

// The difficulty window's choices, top down: a button and its line.
constexpr const char* kChoices[] = {"relaxed", "advanced", "expert"};

// The profile list's five rows, top down.
std::vector<ContentTemplate::Values> Entries()
{
    std::vector<ContentTemplate::Values> entries;
    for (int i = 0; i < 5; ++i)
        entries.push_back(
            {{"name", "name_0" + std::to_string(i)}, {"y", std::to_string(360 - i * 56)}});
    return entries;
}

std::vector<ContentTemplate::Values> Choices()
{
    std::vector<ContentTemplate::Values> choices;
    int y = 450;
    for (const char* choice : kChoices)
    {
        ContentTemplate::Values row{{"choice", choice}};
        LayerPlace{"button", "menu/button", 152, y, 220, 56}.AddTo(row);
        LayerPlace{"text", nullptr, 397, y, 485, 56}.AddTo(row);
        choices.push_back(row);
        y -= 80;
    }
    return choices;
}

} // namespace

// The list's slider runs inverted (tick 0 at the top), which swaps what its
// two buttons do: "increase" is the upper arrow.
std::string MainMenuSceneXml()
{
    ContentTemplate::Values values = PlaceValues(kLayers);
    values["options_window"] = OptionsWindowLayers("menu", "shade");
    values["extras_window"] = ExtrasWindowLayers();
    values["options_script"] = MenuOptionsScriptEntry();
    values["name_width"] = std::to_string(kNameWidth);
    return ContentTemplate::Sample("menu/main_menu_loaded_mn.xml.in")
        .Fill(values, {{"entries", Entries()}, {"choices", Choices()}});
}

std::string MainMenuScript()
{
    return ContentTemplate::Sample("menu/main_menu.lua.in")
        .Fill({{"extras_script", ExtrasScript()}});
}

std::string MenuResourcesXml()
{
    return ContentTemplate::Sample("menu/main_menu_resources_loaded.xml.in")
        .Fill({{"buttons", MenuButtonShaders()}, {"check_boxes", CheckBoxShaderXml()}});
}

void WriteMainMenuContent(const std::filesystem::path& folder, const std::string& fontFace,
                          bool skipMenus)
{
    const std::filesystem::path ui = folder / "data" / "ui";
    WriteText(ui / "main_menu_loaded_mn.xml", MainMenuSceneXml());
    WriteText(ui / "main_menu.lua", MainMenuScript());
    WriteText(ui / "main_menu_resources_loaded.xml", MenuResourcesXml());
    const std::string empty = ContentTemplate::Sample("menu/empty_resources.xml").Fill();
    WriteText(ui / "main_menu_resources_loaded_mn.xml", empty);
    // The lists every start loads, empty where no screen's content wrote one.
    const auto writeEmptyList = [&](const std::filesystem::path& path)
    {
        if (!std::filesystem::exists(path))
            WriteText(path, empty);
    };
    writeEmptyList(ui / "game_ui_resources_loaded.xml");
    for (const char* list :
         {"cursors", "ingame_ui", "inventory", "diary", "map", "ho_card_pairs", "extras_puzzle"})
        writeEmptyList(folder / "data" / list / "resources.xml");
    for (const char* list : {"resources.xml", "resources_subscreens.xml", "resources_snow.xml"})
        writeEmptyList(folder / "data" / "scenes" / "common" / list);
    WriteText(folder / "data" / "inventory" / "inventory.xml",
              ContentTemplate::Sample("menu/empty_inventory.xml").Fill());
    WriteText(folder / "data" / "levels" / "cross_gameplay_vars.xml",
              ContentTemplate::Sample("menu/cross_gameplay_vars.xml").Fill());

    const std::filesystem::path pictures = ui / "pictures";
    WriteBytes(pictures / "background.png",
               TestSupport::MakePng(FramedBox(64, 64, {24, 30, 52, 255}, {24, 30, 52, 255}, 1), 6));
    // Square to its corners, unlike the background: nothing shows past it.
    WriteBytes(pictures / "shade.png",
               TestSupport::MakePng(SampleCanvas::Filled(16, 16, Bytes(24, 30, 52)), 6));
    WriteBytes(
        pictures / "panel.png",
        TestSupport::MakePng(FramedBox(256, 256, {40, 28, 36, 255}, {200, 160, 80, 255}, 4), 6));
    WriteBytes(pictures / "button.png",
               TestSupport::MakePng(ButtonNet(256, 64, MenuButtonFace()), 6));
    WriteBytes(pictures / "entry.png", TestSupport::MakePng(EntryNet(256, 64), 6));
    WriteBytes(
        pictures / "field.png",
        TestSupport::MakePng(FramedBox(256, 32, {15, 15, 20, 255}, {200, 160, 80, 255}, 2), 6));
    WriteBytes(
        pictures / "track.png",
        TestSupport::MakePng(FramedBox(16, 128, {20, 20, 28, 255}, {150, 110, 60, 255}, 2), 6));
    WriteBytes(pictures / "arrow_up.png",
               TestSupport::MakePng(ButtonNet(32, 32, ArrowButtonFace(ButtonShape::ArrowUp)), 6));
    WriteBytes(pictures / "arrow_down.png",
               TestSupport::MakePng(ButtonNet(32, 32, ArrowButtonFace(ButtonShape::ArrowDown)), 6));
    WriteBytes(folder / "logos" / "0_logo_small.png", TestSupport::MakePng(SmallLogo(), 6));
    WriteText(folder / "logos" / "0_logo_small.xml",
              ContentTemplate::Sample("menu/0_logo_small.xml").Fill());

    for (const auto& [name, pixels] :
         {std::pair<const char*, std::uint32_t>{"menu_text", 22}, {"menu_title", 34}})
    {
        TestSupport::FontMakerOptions options;
        options.face = fontFace;
        options.pixels = pixels;
        // The name boxes refuse symbols; their font lets names take spaces.
        options.typeableSpace = std::string_view(name) == "menu_text";
        TestSupport::WriteFontFolder(TestSupport::MakeFont(options),
                                     folder / "data" / "fonts" / name,
                                     std::string("data\\fonts\\") + name + "\\font");
    }

    const std::filesystem::path skip = ui / "skip_menus.txt";
    if (skipMenus)
        WriteText(skip, "skip\n");
    else
        std::filesystem::remove(skip);
}

} // namespace SampleContent
