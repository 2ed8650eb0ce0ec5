#include "sample/SampleInventoryContent.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleButtons.h"
#include "sample/SampleClicksContent.h"
#include "sample/SampleFiles.h"
#include "sample/SampleItemsListContent.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/InventoryFiles.h"
#include "tests/support/ModelFiles.h"
#include "tests/support/ParticleFiles.h"
#include "tests/support/fonts/FontMaker.h"

namespace SampleContent
{
namespace
{

constexpr std::uint32_t kFlashFrames = 4;
// Eight slots 67 apart.
constexpr float kPage = 536.0f;

struct Rgba
{
    std::uint8_t red, green, blue, alpha;
};

struct Item
{
    const char* name;
    const char* title;
    Rgba colour;
};

// Rope, lantern and shell are whole; the chart comes in two halves.
constexpr Item kItems[] = {
    {"rope", "Rope", {170, 120, 60, 255}},
    {"lantern", "Lantern", {240, 200, 70, 255}},
    {"shell", "Shell", {235, 160, 170, 255}},
    {"chart", "Sea chart", {120, 180, 220, 255}},
    // Lies in the crate close-up and opens the lock.
    {"key", "Key", {200, 170, 60, 255}},
};

TestSupport::Picture Paint(std::uint32_t width, std::uint32_t height,
                           const std::function<Rgba(std::uint32_t, std::uint32_t)>& colour)
{
    TestSupport::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(std::size_t(width) * height * 4);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const Rgba value = colour(x, y);
            std::uint8_t* pixel = picture.At(x, y);
            pixel[0] = value.red;
            pixel[1] = value.green;
            pixel[2] = value.blue;
            pixel[3] = value.alpha;
        }
    return picture;
}

// A box of the fill colour inside a border of the given width.
TestSupport::Picture Box(std::uint32_t width, std::uint32_t height, Rgba fill, Rgba border,
                         std::uint32_t edge)
{
    return Paint(width, height,
                 [=](std::uint32_t x, std::uint32_t y)
                 {
                     const bool onEdge =
                         x < edge || y < edge || x + edge >= width || y + edge >= height;
                     return onEdge ? border : fill;
                 });
}

// An item: a disc of its colour with a dark rim on a clear square.
TestSupport::Picture Disc(std::uint32_t size, Rgba colour)
{
    const float half = static_cast<float>(size) / 2.0f;
    return Paint(size, size,
                 [=](std::uint32_t x, std::uint32_t y)
                 {
                     const float distance = std::hypot(static_cast<float>(x) + 0.5f - half,
                                                       static_cast<float>(y) + 0.5f - half);
                     if (distance > half - 1.0f)
                         return Rgba{0, 0, 0, 0};
                     if (distance > half - 4.0f)
                         return Rgba{50, 35, 25, 255};
                     return colour;
                 });
}

// The slot flash's frames in a row: a bright glow fading out.
TestSupport::Picture FlashNet()
{
    constexpr std::uint32_t kCell = 64;
    return Paint(kCell * kFlashFrames, kCell,
                 [](std::uint32_t x, std::uint32_t y)
                 {
                     const std::uint32_t frame = x / kCell;
                     const float distance = std::hypot(static_cast<float>(x % kCell) - 31.5f,
                                                       static_cast<float>(y) - 31.5f);
                     const float glow = std::fmax(0.0f, 1.0f - distance / 32.0f) *
                                        static_cast<float>(kFlashFrames - frame) / kFlashFrames;
                     return Rgba{255, 245, 200, static_cast<std::uint8_t>(glow * 230.0f)};
                 });
}

std::vector<std::array<float, 2>> Steps(std::array<float, 2> from, std::array<float, 2> to,
                                        std::uint32_t frames)
{
    std::vector<std::array<float, 2>> offsets;
    for (std::uint32_t i = 0; i < frames; ++i)
    {
        // Eased: quick at first, settling at the end.
        const float t = static_cast<float>(i) / static_cast<float>(frames - 1);
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        offsets.push_back(
            {from[0] + (to[0] - from[0]) * eased, from[1] + (to[1] - from[1]) * eased});
    }
    return offsets;
}

// Where the bar's and the pop-up's layers lie, each in its parent.
constexpr LayerPlace kLayers[] = {
    {"strip", "gameplay/ui/inventory/strip", -64, -6, 664, 78},
    {"lock", "gameplay/ui/inventory/lock", -100, 22, 28, 28},
    {"scroll_left_button", "gameplay/ui/inventory/arrow_left", -56, 14, 40, 44},
    {"scroll_right_button", "gameplay/ui/inventory/arrow_right", 552, 14, 40, 44},
    {"give_item_pop_up", "gameplay/ui/inventory/pop_up", 312, 1200, 400, 200},
    {"item_place", "gameplay/ui/inventory/item_place", 168, 86, 64, 64},
    {"you_got_label", nullptr, 20, 150, 360, 30},
    {"close_button", "gameplay/ui/inventory/button", 150, 16, 100, 40},
};

// One row per name, as "name".
std::vector<ContentTemplate::Values> Rows(std::initializer_list<const char*> names)
{
    std::vector<ContentTemplate::Values> rows;
    for (const char* name : names)
        rows.push_back({{"name", name}});
    return rows;
}

// The bar lies along the bottom edge (GUI y grows upwards); the slide curve
// lowers it out of sight. The pop-up waits above the screen until shown.
std::string InventorySceneXml()
{
    return ContentTemplate::Sample("inventory/inventory.xml.in").Fill(PlaceValues(kLayers));
}

std::string InventoryScript()
{
    return ContentTemplate::Sample("inventory/inventory.lua").Fill();
}

std::string CatalogueXml()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<inventory>\n";
    for (const Item& item : kItems)
    {
        const std::string name = item.name;
        text += "  <" + name + " shader=\"inventory/" + name + "\"";
        if (name == "chart")
            text += "><parts><chart_a shader=\"inventory/chart\"/><chart_b "
                    "shader=\"inventory/chart\"/></parts></chart>\n";
        else if (name == "key")
            text += ">" + KeyDropZones() + "</key>\n";
        else
            text += "/>\n";
    }
    return text + "</inventory>\n";
}

std::string ResourcesXml()
{
    std::string buttons;
    for (const char* name : {"arrow_left", "arrow_right", "button"})
        buttons += ButtonShaderXml(name, std::string("pictures\\") + name);
    std::vector<ContentTemplate::Values> items;
    for (const Item& item : kItems)
        items.push_back({{"name", item.name}});
    return ContentTemplate::Sample("inventory/resources.xml.in")
        .Fill({{"flash_frames", std::to_string(kFlashFrames)},
               {"buttons", buttons},
               {"items_list", ItemsListResourcesXml()}},
              {{"pictures", Rows({"strip", "lock", "pop_up", "item_place"})},
               {"models", Rows({"scroll_left", "scroll_right", "slide"})},
               {"items", items}});
}

TestSupport::Bytes Trail()
{
    TestSupport::ZepsfSystem trail;
    trail.particleCount = 200;
    trail.emission = {80, 80, 80, 80, 80, 80};
    trail.lifetime = {0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f};
    trail.size = {6, 6, 6, 6, 6, 6};
    trail.speed = {0, 0, 0, 0, 0, 0};
    trail.gravityOn = false;
    trail.floorOn = false;
    return TestSupport::MakeZepsf(trail);
}

} // namespace

std::string InventoryTexts()
{
    std::vector<ContentTemplate::Values> items;
    for (const Item& item : kItems)
        items.push_back({{"name", item.name}, {"title", item.title}});
    return ContentTemplate::Sample("inventory/texts.xml.in")
        .Fill({{"items_list", ItemsListTexts()}}, {{"items", items}});
}

void WriteInventoryContent(const std::filesystem::path& folder, const std::string& fontFace)
{
    const std::filesystem::path data = folder / "data";
    WriteText(data / "ingame_ui" / "inventory.xml", InventorySceneXml());
    WriteText(data / "ingame_ui" / "inventory.lua", InventoryScript());

    const std::filesystem::path inventory = data / "inventory";
    WriteText(inventory / "inventory.xml", CatalogueXml());
    WriteText(inventory / "resources.xml", ResourcesXml());
    const std::filesystem::path pictures = inventory / "pictures";
    const auto png = [&](const std::string& name, const TestSupport::Picture& picture)
    { WriteBytes(pictures / (name + ".png"), TestSupport::MakePng(picture, 6)); };
    png("strip", Box(128, 32, {70, 45, 30, 235}, {200, 160, 80, 255}, 2));
    png("lock", Box(16, 16, {120, 120, 130, 255}, {40, 40, 50, 255}, 2));
    png("arrow_left", ButtonNet(32, 32, ArrowButtonFace(ButtonShape::ArrowLeft)));
    png("arrow_right", ButtonNet(32, 32, ArrowButtonFace(ButtonShape::ArrowRight)));
    png("pop_up", Box(128, 64, {235, 215, 170, 245}, {120, 80, 40, 255}, 3));
    png("item_place", Box(32, 32, {0, 0, 0, 40}, {120, 80, 40, 120}, 1));
    png("button", ButtonNet(64, 32, MenuButtonFace()));
    png("slot_flash", FlashNet());
    for (const Item& item : kItems)
    {
        png(item.name, Disc(64, item.colour));
        png(std::string(item.name) + "_big", Disc(128, item.colour));
    }

    const std::filesystem::path models = inventory / "models";
    const auto zml = [&](const std::string& name, const TestSupport::ZemlfModel& model)
    { WriteBytes(models / (name + ".zml"), TestSupport::MakeZemlf(model)); };
    zml("scroll_left", TestSupport::CurveZemlf(Steps({0, 0}, {-kPage, 0}, 9)));
    zml("scroll_right", TestSupport::CurveZemlf(Steps({0, 0}, {kPage, 0}, 9)));
    zml("slide", TestSupport::CurveZemlf(Steps({0, -100}, {0, 0}, 11)));
    zml("default_animation", TestSupport::InventoryItemModel());
    WriteBytes(inventory / "particles" / "item_fly.psf", Trail());
    WriteBytes(inventory / "particles" / "item_fly.srf",
               TestSupport::MakeZesrf(TestSupport::ZesrfDescription{true, true, 4, 5, {}}));

    TestSupport::FontMakerOptions options;
    options.face = fontFace;
    options.pixels = 18;
    TestSupport::WriteFontFolder(TestSupport::MakeFont(options),
                                 data / "fonts" / "inventory_item_name",
                                 "data\\fonts\\inventory_item_name\\font");
    // Every item's icon carries a count label.
    options.pixels = 20;
    TestSupport::WriteFontFolder(TestSupport::MakeFont(options),
                                 data / "fonts" / "items_count_label",
                                 "data\\fonts\\items_count_label\\font");
    WriteItemsListContent(folder, fontFace);
}

} // namespace SampleContent
