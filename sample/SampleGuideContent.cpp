#include "sample/SampleGuideContent.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleButtons.h"
#include "sample/SampleSearchContent.h"
#include "sample/SampleYardContent.h"
#include "tests/support/GuideFiles.h"
#include "tests/support/ImageFixtures.h"

namespace SampleContent
{
namespace
{

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void WritePng(const std::filesystem::path& path, const TestSupport::Picture& picture)
{
    const TestSupport::Bytes bytes = TestSupport::MakePng(picture, 6);
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Where the guide's button lies on the menu screen, right of the menu's
// own row, beside the interface's Credits.
constexpr LayerPlace kButton[] = {
    {"guide", "game_ui/button", 716, 12, 140, 44},
};

// Where the guide window's layers lie.
constexpr LayerPlace kLayers[] = {
    // The menu out of sight under the guide.
    {"shade", "game_ui/shade", 0, 0, 1024, 768},
    {"panel", "game_ui/panel", 112, 64, 800, 640},
    {"title", nullptr, 112, 630, 800, 60},
    // The page lies inside the 640 x 480 the game shows a screenshot
    // enlarged over, at (200, 170): nothing of it shows beside that.
    {"common_text", nullptr, 630, 230, 210, 306},
    {"common_text_full", nullptr, 200, 230, 640, 306},
    {"pages", nullptr, 462, 112, 100, 48},
    {"arrow_left", "guide/arrow_left", 414, 112, 48, 48},
    {"arrow_right", "guide/arrow_right", 562, 112, 48, 48},
    {"back", "game_ui/button", 152, 100, 170, 50},
    {"close", "game_ui/button", 702, 100, 170, 50},
};

// A screenshot for the guide: a view of the game inside the guide's
// 1024 x 512 texture layout, whose picture is the 640 x 480 below its top
// 32 rows.
TestSupport::Picture Screenshot(const TestSupport::Picture& view)
{
    TestSupport::Picture picture = TestSupport::GuideScreenshot({0, 0, 0}, {0, 0, 0});
    for (std::uint32_t y = 0; y < view.height; ++y)
        for (std::uint32_t x = 0; x < view.width; ++x)
            std::copy_n(view.At(x, y), 4, picture.At(x, y + 32));
    return picture;
}

std::vector<TestSupport::GuideChapterXml> GuideChapters()
{
    using TestSupport::GuideChapterXml;
    using TestSupport::GuidePageXml;
    std::vector<GuideChapterXml> chapters(2);
    chapters[0].title = "Lantern Yard";
    chapters[0].pages = {
        GuidePageXml{{"yard_bench.png", "yard_lamps.png"},
                     {"Look at the bench closely.", "Light the three lamps above its seat.",
                      "Click a screenshot to see it large."}},
        GuidePageXml{{"yard_chest.png"},
                     {"The chest is locked.", "The key lies in the bench's drawer."}},
    };
    chapters[1].title = "The shop";
    chapters[1].pages = {
        GuidePageXml{{"yard_door.png", "shop_shelves.png"},
                     {"The yard's door opens on the shop.", "Find everything on the shelves.",
                      "Three coins hide among the wares."}},
        GuidePageXml{{},
                     {"You have finished the sample guide.",
                      "A page without screenshots uses the whole width for its text."}},
    };
    return chapters;
}

} // namespace

std::string GuideResourceGroup()
{
    // The frames are the profile list's entries: a plain window shows the
    // net's first look.
    return ContentTemplate::Sample("guide/resources.xml.in")
        .Fill({{"buttons", ButtonShaderXml("frame", "pictures\\entry") +
                               ButtonShaderXml("arrow_left", "pictures\\guide_arrow_left") +
                               ButtonShaderXml("arrow_right", "pictures\\guide_arrow_right")}});
}

// The guide window waits out of sight and disabled until its script moves
// it in; the chapter menu and the page view swap the same way inside it.
std::string GuideLayers()
{
    // A button for each chapter of the guide.
    std::vector<ContentTemplate::Values> chapters =
        ContentTemplate::Numbered(GuideChapters().size());
    for (std::size_t n = 0; n < chapters.size(); ++n)
        chapters[n]["y"] = std::to_string(480 - int(n) * 80);
    std::vector<ContentTemplate::Values> icons = ContentTemplate::Numbered(4);
    const char* const places[] = {"200 390", "414 390", "200 230", "414 230"};
    for (std::size_t n = 0; n < icons.size(); ++n)
        icons[n]["position"] = places[n];
    return ContentTemplate::Sample("guide/window.xml.in")
        .Fill(PlaceValues(kLayers), {{"chapters", chapters}, {"icons", icons}});
}

std::string GuideButtonLayer()
{
    return ContentTemplate::Sample("guide/button.xml.in").Fill(PlaceValues(kButton));
}

std::string GuideScriptEntry()
{
    return ContentTemplate::Sample("guide/script_entry.xml").Fill();
}

std::string GuideScript()
{
    return ContentTemplate::Sample("guide/strategy_guide.lua").Fill();
}

std::string GuideXml()
{
    return TestSupport::GuideXml(GuideChapters());
}

void WriteGuideContent(const std::filesystem::path& folder)
{
    WriteFile(folder / "data" / "ui" / "strategy_guide.lua", GuideScript());
    for (const auto& [name, shape] :
         {std::pair{"left", ButtonShape::ArrowLeft}, std::pair{"right", ButtonShape::ArrowRight}})
        WritePng(folder / "data" / "ui" / "pictures" /
                     ("guide_arrow_" + std::string(name) + ".png"),
                 ButtonNet(32, 32, ArrowButtonFace(shape)));

    const std::filesystem::path guide = folder / "extras" / "strategy_guide";
    WriteFile(guide / "guide.xml", GuideXml());
    // The places as the player finds them.
    const std::pair<const char*, TestSupport::Picture> screens[] = {
        {"yard_bench", YardView("yard", 640, 480, false)},
        {"yard_lamps", YardView("bench_closeup", 640, 480, true)},
        {"yard_chest", YardView("drawer_closeup", 640, 480, true)},
        {"yard_door", YardView("yard", 640, 480, true)},
        {"shop_shelves", ShopView(640, 480)},
    };
    for (const auto& [name, view] : screens)
        WritePng(guide / "screens" / (std::string(name) + ".png"), Screenshot(view));
}

} // namespace SampleContent
