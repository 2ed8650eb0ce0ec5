/*
 * Builds the options window's layer XML from a template, filling row lists for four volume
 * sliders, three check boxes and three or four buttons, plus a shade line and the group's panel
 * name. The menu and in-game scripts differ only in the command string passed to one shared
 * protocol fragment. CheckBoxNet draws the eight check box looks that the check box shader cuts
 * apart. WriteOptionsContent writes both scripts, the check box picture and the shortcut;
 * OptionsWindowLayers and the script entries are returned for the scenes to embed.
 */
#include "sample/SampleOptionsContent.h"

#include <cstdint>
#include <vector>

#include "sample/ContentTemplate.h"
#include "sample/SampleButtons.h"
#include "sample/SampleCanvas.h"
#include "sample/SampleFiles.h"

namespace SampleContent
{

std::string OptionsWindowLayers(const std::string& group, const std::string& backdrop,
                                bool mainMenuButton)
{
    // The sliders run across: their tracks are the wide button face, which
    // keeps its ends drawn at any length.
    const std::string button = group + "/button";
    std::vector<ContentTemplate::Values> sliders;
    const char* names[] = {"slider_music", "slider_environment", "slider_sound", "slider_voice"};
    const char* captions[] = {"Music", "Ambience", "Sounds", "Voices"};
    // Sliders stand 60 pixels apart from the top: y is 560, 500, 440 and 380, and each track and
    // handle uses the same button shader.
    for (int i = 0; i < 4; ++i)
        sliders.push_back({{"index", std::to_string(i)},
                           {"name", names[i]},
                           {"caption", captions[i]},
                           {"y", std::to_string(560 - i * 60)},
                           {"track", button},
                           {"button", button}});
    std::vector<ContentTemplate::Values> boxes;
    const char* boxNames[] = {"fullscreen_check_box", "widescreen_check_box",
                              "custom_cursor_check_box"};
    const char* boxCaptions[] = {"Full screen", "Wide screen", "Game cursors"};
    // Check boxes stand 50 pixels apart: y is 320, 270 and 220.
    for (int i = 0; i < 3; ++i)
        boxes.push_back({{"name", boxNames[i]},
                         {"caption", boxCaptions[i]},
                         {"y", std::to_string(320 - i * 50)},
                         {"shader", group + "/check_box"}});
    std::vector<ContentTemplate::Values> buttons;
    const char* buttonCaptions[] = {"OK", "Default", "Cancel"};
    // Three buttons 140 wide start 160 apart at x 282, 442 and 602, which leaves 20 pixels between
    // them.
    for (int i = 0; i < 3; ++i)
        buttons.push_back({{"index", std::to_string(i)},
                           {"caption", buttonCaptions[i]},
                           {"x", std::to_string(282 + i * 160)},
                           {"width", "140"},
                           {"shader", button}});
    // The extra button at x 248 ends at 368; the three others move to 384, 520 and 656 and shrink
    // to 120, so all four stand 16 pixels apart.
    if (mainMenuButton)
    {
        // Four narrower in the row: the way out first, apart from the
        // window's own answers.
        buttons.push_back({{"index", "3"},
                           {"caption", "Main menu"},
                           {"x", "248"},
                           {"width", "120"},
                           {"shader", button}});
        for (int i = 0; i < 3; ++i)
        {
            buttons[i]["x"] = std::to_string(384 + i * 136);
            buttons[i]["width"] = "120";
        }
    }
    // The shade is passed as ready XML text rather than as a row; it covers the whole 1024 x 768
    // screen with the backdrop shader.
    const std::string shade = "      <shade shader=\"" + group + "/" + backdrop +
                              "\" position=\"0 0\" size=\"1024 768\" color=\"1 1 1 1\"/>\n";
    return ContentTemplate::Sample("options/window.xml.in")
        .Fill({{"panel", group + "/panel"}, {"shade", shade}},
              {{"sliders", sliders}, {"boxes", boxes}, {"buttons", buttons}});
}

std::string MenuOptionsScriptEntry()
{
    return ContentTemplate::Sample("options/menu_script_entry.xml").Fill();
}

std::string GameOptionsScriptEntry()
{
    return ContentTemplate::Sample("options/game_script_entry.xml").Fill();
}

namespace
{

// The window protocol both scripts share: the code answers "1" with
// "track" and closes the window by emptying the command.
std::string OptionsProtocol(const std::string& command)
{
    return ContentTemplate::Sample("options/protocol.lua.in").Fill({{"command", command}});
}

} // namespace

std::string MenuOptionsScript()
{
    // Only the command name sets the menu script apart from the in-game one.
    return ContentTemplate::Sample("options/main_menu_options.lua.in")
        .Fill({{"protocol", OptionsProtocol("_engine_track_main_menu_options")}});
}

std::string GameOptionsScript()
{
    return ContentTemplate::Sample("options/gui_options.lua.in")
        .Fill({{"protocol", OptionsProtocol("_engine_track_game_logic_menu")}});
}

TestSupport::Picture CheckBoxNet(std::uint32_t cellWidth, std::uint32_t cellHeight)
{
    // Four cells across and two down; with 128 x 32 cells the picture is 512 x 64.
    SampleCanvas canvas(cellWidth * 4, cellHeight * 2);
    ButtonFace face = MenuButtonFace();
    // Keeps the menu face's colours but gives these small cells a 2-pixel edge.
    face.edgeWidth = 2.0;
    const Colour gold = face.edge;
    // Disabled frames draw their box and tick in this grey instead of the face's gold edge.
    const Colour grey{0.55, 0.52, 0.48};
    cairo_t* context = canvas.Context();
    for (std::uint32_t frame = 0; frame < 8; ++frame)
    {
        const bool disabled = frame >= 6;
        // Frames 0 to 2 are unchecked and 3 to 5 checked; of the disabled frames 6 and 7, only 7
        // is checked.
        const bool checked = disabled ? frame == 7 : frame >= 3;
        // Frame 5, for example, lands at x = cellWidth and y = cellHeight, is checked, and takes
        // look 5 % 3 = 2.
        const double x = (frame % 4) * cellWidth;
        const double y = (frame / 4) * cellHeight;
        const Colour edge = disabled ? grey : gold;
        // frame % 3 gives looks 0, 1 and 2, the order the menu file names Normal, Hover and
        // Pressed, for both the unchecked and the checked row.
        DrawButtonFace(canvas, x, y, cellWidth, cellHeight, face,
                       disabled ? ButtonLook::Disabled : static_cast<ButtonLook>(frame % 3));
        // The box spans 7 to 25 pixels from the cell's corner, and the tick below stays inside it.
        canvas.FillRectangle(x + 7, y + 7, 18, 18, {0.06, 0.06, 0.08});
        canvas.StrokeRectangle(x + 7, y + 7, 18, 18, 2, edge);
        if (!checked)
            continue;
        canvas.SetColour(edge);
        cairo_set_line_width(context, 3);
        // The tick runs from (10, 16) down to (15, 21) and up to (23, 10), relative to the cell.
        cairo_move_to(context, x + 10, y + 16);
        cairo_line_to(context, x + 15, y + 21);
        cairo_line_to(context, x + 23, y + 10);
        cairo_stroke(context);
    }
    return canvas.Picture();
}

std::string CheckBoxShaderXml()
{
    return ContentTemplate::Sample("options/check_box_shader.xml").Fill();
}

std::string MoreGamesShortcut()
{
    // The shortcut's lines end with carriage return and line feed.
    return "[InternetShortcut]\r\nURL=https://example.org/ternwick-games\r\n";
}

void WriteOptionsContent(const std::filesystem::path& folder)
{
    const std::filesystem::path ui = folder / "data" / "ui";
    WriteText(ui / "main_menu_options.lua", MenuOptionsScript());
    WriteText(ui / "gui_options.lua", GameOptionsScript());
    WriteBytes(ui / "pictures" / "check_box.png", TestSupport::MakePng(CheckBoxNet(128, 32), 6));
    WriteText(folder / "moregames.url", MoreGamesShortcut());
}

} // namespace SampleContent
