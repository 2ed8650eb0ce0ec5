#include "sample/SampleInterfaceContent.h"

#include <cstdint>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleButtons.h"
#include "sample/SampleFiles.h"
#include "sample/SampleGuideContent.h"
#include "sample/SampleOptionsContent.h"
#include "tests/support/ImageFixtures.h"

namespace SampleContent
{
namespace
{

struct Rgba
{
    std::uint8_t red, green, blue, alpha;
};

void Put(TestSupport::Picture& picture, std::uint32_t x, std::uint32_t y, Rgba colour)
{
    std::uint8_t* pixel = picture.At(x, y);
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
    pixel[3] = colour.alpha;
}

TestSupport::Picture Empty(std::uint32_t size)
{
    TestSupport::Picture picture;
    picture.width = size;
    picture.height = size;
    picture.rgba.assign(std::size_t(size) * size * 4, 0);
    return picture;
}

// An arrow with its tip at the top-left corner, in the fill colour with a
// dark edge.
TestSupport::Picture ArrowCursor(Rgba fill)
{
    TestSupport::Picture picture = Empty(32);
    for (std::uint32_t y = 0; y < 24; ++y)
    {
        const std::uint32_t width = y / 2 + 1;
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const bool edge = x == 0 || x + 1 == width || y == 23;
            Put(picture, x, y, edge ? Rgba{20, 20, 20, 255} : fill);
        }
    }
    return picture;
}

// A magnifier: a ring with a handle to the lower right, the lens at the top
// left.
TestSupport::Picture LoupeCursor()
{
    TestSupport::Picture picture = Empty(32);
    for (std::uint32_t y = 0; y < 32; ++y)
    {
        for (std::uint32_t x = 0; x < 32; ++x)
        {
            const int dx = static_cast<int>(x) - 12;
            const int dy = static_cast<int>(y) - 12;
            const int distance = dx * dx + dy * dy;
            if (distance >= 64 && distance <= 121)
                Put(picture, x, y, {230, 200, 120, 255});
            else if (distance < 64)
                Put(picture, x, y, {200, 230, 255, 90});
            else if (x >= 19 && y >= 19 && x - y + 2 <= 4 && y - x + 2 <= 4)
                Put(picture, x, y, {120, 80, 40, 255});
        }
    }
    return picture;
}

// A pointing hand, drawn as a finger above a palm.
TestSupport::Picture FingerCursor()
{
    TestSupport::Picture picture = Empty(32);
    for (std::uint32_t y = 0; y < 30; ++y)
    {
        const std::uint32_t left = y < 14 ? 10 : 6;
        const std::uint32_t right = y < 14 ? 16 : 26;
        for (std::uint32_t x = left; x < right; ++x)
        {
            const bool edge = x == left || x + 1 == right || y == 0 || y == 29;
            Put(picture, x, y, edge ? Rgba{40, 30, 20, 255} : Rgba{250, 220, 190, 255});
        }
    }
    return picture;
}

// Where the interface's own layers lie: the credits' window and the two
// buttons in the lower right corner.
constexpr LayerPlace kLayers[] = {
    {"credits_panel", "game_ui/panel", 312, 20, 400, 600},
    {"congrats", nullptr, 332, 560, 360, 44},
    {"credits_close", "game_ui/button", 442, 640, 140, 44},
    {"credits", "game_ui/button", 716, 12, 140, 44},
    {"quit", "game_ui/button", 872, 12, 140, 44},
};

} // namespace

// The containers of the game logic and the main menu come first, so every
// window of the interface lies above them; the cursor's comes last. The game
// logic's upper container leaves room in depth for the location's layers
// below it, so its windows (the diary's veil) lie over them; the room stays
// short of the logos' depth, which lie over the whole interface.
std::string InterfaceSceneXml(const std::vector<std::string>& windows)
{
    ContentTemplate::Values values = PlaceValues(kLayers);
    std::string& joined = values["windows"];
    for (const std::string& window : windows)
        joined += window;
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
                           const std::vector<std::string>& windows)
{
    const std::filesystem::path ui = folder / "data" / "ui";
    WriteText(ui / "gui_loaded.xml", InterfaceSceneXml(windows));
    WriteText(ui / "gui_loaded.lua", InterfaceScript());
    // The pictures are the menu's.
    WriteText(
        ui / "game_ui_resources_loaded.xml",
        ContentTemplate::Sample("interface/game_ui_resources_loaded.xml.in")
            .Fill({{"button", ButtonShaderXml("button", "pictures\\button")},
                   {"check_boxes", CheckBoxShaderXml()},
                   {"guide_group", GuideResourceGroup()}}));

    const std::filesystem::path cursors = folder / "data" / "cursors";
    WriteText(cursors / "cursors.xml", CursorsXml());
    WriteText(cursors / "resources.xml",
              ContentTemplate::Sample("interface/cursor_resources.xml").Fill());
    const TestSupport::Picture pictures[] = {ArrowCursor({250, 250, 250, 255}),
                                             ArrowCursor({250, 210, 90, 255}), LoupeCursor(),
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
