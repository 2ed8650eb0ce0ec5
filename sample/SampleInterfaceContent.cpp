#include "sample/SampleInterfaceContent.h"

#include <cstdint>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleButtons.h"
#include "sample/SampleCanvas.h"
#include "sample/SampleFiles.h"
#include "sample/SampleGuideContent.h"
#include "sample/SampleOptionsContent.h"
#include "tests/support/ImageFixtures.h"

namespace SampleContent
{
namespace
{

constexpr Colour kInk = Bytes(20, 20, 20);

// An arrow with its tip at the top-left corner, in the fill colour with a
// dark edge.
TestSupport::Picture ArrowCursor(const Colour& fill)
{
    SampleCanvas canvas(32, 32);
    canvas.FillPolygon(
        {{1, 1}, {1, 21.5}, {5.6, 17.3}, {8.6, 24.3}, {11.4, 23}, {8.6, 16.8}, {10.5, 16.8}}, fill,
        1.5, kInk);
    return canvas.Picture();
}

// A magnifier: a brass ring round a pale lens, the handle to the lower
// right; the lens's centre is the hot spot.
TestSupport::Picture LoupeCursor()
{
    SampleCanvas canvas(32, 32);
    cairo_t* context = canvas.Context();
    canvas.SetColour(Bytes(120, 80, 40));
    cairo_set_line_width(context, 5.0);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(context, 19.5, 19.5);
    cairo_line_to(context, 28.5, 28.5);
    cairo_stroke(context);
    canvas.FramedDisc(12, 12, 10.5, 3, Bytes(200, 230, 255, 90), Bytes(230, 200, 120));
    // A glint on the glass.
    canvas.SetColour({1.0, 1.0, 1.0, 0.7});
    cairo_set_line_width(context, 1.5);
    cairo_arc(context, 12, 12, 5, 3.5, 4.6);
    cairo_stroke(context);
    return canvas.Picture();
}

// A pointing hand: the forefinger up from a fist, its tip the hot spot.
TestSupport::Picture FingerCursor()
{
    SampleCanvas canvas(32, 32);
    cairo_t* context = canvas.Context();
    const Colour skin = Bytes(250, 220, 190);
    const Colour edge = Bytes(40, 30, 20);
    canvas.FramedPanel(6, 13, 20, 17, 5, 1.5, skin, edge);
    canvas.FramedPanel(9.5, 0.5, 6, 18, 3, 1.5, skin, edge);
    // The knuckles of the folded fingers.
    canvas.SetColour(edge);
    cairo_set_line_width(context, 1.0);
    for (const double x : {15.5, 19.5, 23.0})
    {
        cairo_move_to(context, x, 14);
        cairo_line_to(context, x, 19);
    }
    cairo_stroke(context);
    return canvas.Picture();
}

// Where the interface's own layers lie: the credits' window (its lines rise
// 250 wide from (390, 30) and fade out by 570, so the panel holds them with
// the congratulation above them), the menu screen's Credits in the lower
// right corner (the menu has its own Quit) and, in play, the menu button in
// the upper left corner, clear of the HUD and the inventory bar along the
// bottom; it leaves upwards.
constexpr LayerPlace kLayers[] = {
    {"credits_panel", "game_ui/panel", 280, 14, 470, 666},
    {"congrats", nullptr, 300, 614, 430, 56},
    {"credits_close", "game_ui/button", 445, 692, 140, 44},
    {"credits", "game_ui/button", 872, 12, 140, 44},
    {"menu", "game_ui/button", 12, 712, 120, 44},
};

} // namespace

// The containers of the game logic and the main menu come first, so every
// window of the interface lies above them; the cursor's comes last. The main
// menu's stays short of the logos' depth, which lie over it; the menu
// screen's own buttons lie among the main menu's layers, over its picture
// and under its windows (the main menu's first window starts above them).
// The game logic's upper container leaves room in depth for the location and
// its close-ups below it (each close-up 500 layers above the last), so the
// interface of play (the HUD, the inventory bar and its pop-up, the diary's
// veil) lies over them; the layers after it leave room for what the game
// logic puts in that container (the diary, the map and the film lie up to
// about 630 layers above it), so the interface's own windows (the options,
// the credits) lie over all of play.
std::string InterfaceSceneXml(const std::vector<std::string>& windows,
                              const std::string& menuButtons)
{
    ContentTemplate::Values values = PlaceValues(kLayers);
    std::string& joined = values["windows"];
    for (const std::string& window : windows)
        joined += window;
    values["menu_buttons"] = menuButtons;
    values["script_entries"] = GuideScriptEntry() + GameOptionsScriptEntry();
    return ContentTemplate::Sample("interface/gui_loaded.xml.in").Fill(values);
}

std::string InterfaceScript()
{
    return ContentTemplate::Sample("interface/gui_loaded.lua").Fill();
}

// "default" first; the click cursor has its tip a little lower.
std::string CursorsXml()
{
    return ContentTemplate::Sample("interface/cursors.xml").Fill();
}

void WriteInterfaceContent(const std::filesystem::path& folder,
                           const std::vector<std::string>& windows, const std::string& menuButtons)
{
    const std::filesystem::path ui = folder / "data" / "ui";
    WriteText(ui / "gui_loaded.xml", InterfaceSceneXml(windows, menuButtons));
    WriteText(ui / "gui_loaded.lua", InterfaceScript());
    // The pictures are the menu's.
    WriteText(ui / "game_ui_resources_loaded.xml",
              ContentTemplate::Sample("interface/game_ui_resources_loaded.xml.in")
                  .Fill({{"button", ButtonShaderXml("button", "pictures\\button")},
                         {"check_boxes", CheckBoxShaderXml()},
                         {"guide_group", GuideResourceGroup()}}));

    // Play dimmed under the options (which pause it) and the final credits.
    WriteBytes(ui / "pictures" / "veil.png",
               TestSupport::MakePng(SampleCanvas::Filled(16, 16, Bytes(0, 0, 0, 150)), 6));

    const std::filesystem::path cursors = folder / "data" / "cursors";
    WriteText(cursors / "cursors.xml", CursorsXml());
    WriteText(cursors / "resources.xml",
              ContentTemplate::Sample("interface/cursor_resources.xml").Fill());
    const TestSupport::Picture pictures[] = {ArrowCursor(Bytes(250, 250, 250)),
                                             ArrowCursor(Bytes(250, 210, 90)), LoupeCursor(),
                                             FingerCursor()};
    const char* names[] = {"default", "click", "loupe", "finger"};
    const char* resources[] = {"107", "108", "110", "111"};
    for (int i = 0; i < 4; ++i)
    {
        WriteBytes(cursors / (std::string(names[i]) + ".png"),
                   TestSupport::MakePng(pictures[i], 6));
        // The system cursor of the same picture, for custom cursors off.
        TestSupport::BmpOptions bmp;
        bmp.bits = 32;
        WriteBytes(cursors / "system" / (std::string(resources[i]) + ".bmp"),
                   TestSupport::MakeBmp(pictures[i], bmp));
    }
}

} // namespace SampleContent
