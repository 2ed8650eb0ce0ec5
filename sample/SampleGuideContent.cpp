#include "sample/SampleGuideContent.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleButtons.h"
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
    {"common_text", nullptr, 580, 230, 300, 306},
    {"common_text_full", nullptr, 160, 230, 704, 306},
    {"pages", nullptr, 462, 112, 100, 48},
    {"arrow_left", "guide/arrow_left", 414, 112, 48, 48},
    {"arrow_right", "guide/arrow_right", 562, 112, 48, 48},
    {"back", "game_ui/button", 152, 100, 170, 50},
    {"close", "game_ui/button", 702, 100, 170, 50},
};

struct Scenery
{
    TestSupport::Rgb sky;
    TestSupport::Rgb ground;
    TestSupport::Rgb object;
    std::uint32_t objects;
};

// A screenshot of a made-up scene: sky, ground, and round objects to find,
// inside the guide's 1024 x 512 texture layout.
TestSupport::Picture Screenshot(const Scenery& scenery)
{
    TestSupport::Picture picture = TestSupport::GuideScreenshot(scenery.sky, {0, 0, 0});
    for (std::uint32_t y = 32; y < 512; ++y)
    {
        const std::uint32_t row = y - 32;
        for (std::uint32_t x = 0; x < 640; ++x)
        {
            std::uint8_t* pixel = picture.At(x, y);
            const float shade = 1.0f - 0.4f * static_cast<float>(row) / 480.0f;
            TestSupport::Rgb colour = row > 280 ? scenery.ground : scenery.sky;
            for (std::uint32_t k = 0; k < scenery.objects; ++k)
            {
                const float cx = 90.0f + 130.0f * static_cast<float>(k);
                const float cy = 380.0f - 40.0f * static_cast<float>(k % 2);
                const float dx = static_cast<float>(x) - cx;
                const float dy = static_cast<float>(row) - cy;
                if (std::sqrt(dx * dx + dy * dy) < 34.0f)
                    colour = scenery.object;
            }
            pixel[0] = static_cast<std::uint8_t>(static_cast<float>(colour.red) * shade);
            pixel[1] = static_cast<std::uint8_t>(static_cast<float>(colour.green) * shade);
            pixel[2] = static_cast<std::uint8_t>(static_cast<float>(colour.blue) * shade);
            // A thin frame marks the picture's edges.
            if (x < 3 || x >= 637 || row < 3 || row >= 477)
                pixel[0] = pixel[1] = pixel[2] = 240;
        }
    }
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
        GuidePageXml{{"shop_door.png", "shop_shelves.png", "shop_coins.png", "shop_counter.png"},
                     {"Find everything on the shelves.", "Three coins hide among the wares."}},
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
    const char* const places[] = {"140 390", "356 390", "140 230", "356 230"};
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
    const std::pair<const char*, Scenery> screens[] = {
        {"yard_bench", {{120, 170, 220}, {110, 90, 70}, {230, 200, 60}, 3}},
        {"yard_lamps", {{100, 150, 210}, {40, 80, 140}, {200, 60, 50}, 4}},
        {"yard_chest", {{140, 180, 220}, {90, 90, 90}, {220, 160, 40}, 1}},
        {"shop_door", {{90, 120, 190}, {130, 120, 100}, {240, 240, 240}, 2}},
        {"shop_shelves", {{60, 60, 90}, {100, 80, 60}, {200, 120, 60}, 3}},
        {"shop_coins", {{30, 30, 60}, {70, 60, 50}, {250, 230, 120}, 1}},
        {"shop_counter", {{200, 140, 120}, {40, 70, 130}, {250, 250, 250}, 5}},
    };
    for (const auto& [name, scenery] : screens)
        WritePng(guide / "screens" / (std::string(name) + ".png"), Screenshot(scenery));
}

} // namespace SampleContent
