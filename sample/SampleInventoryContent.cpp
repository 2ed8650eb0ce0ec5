#include "sample/SampleInventoryContent.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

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

std::string FlatLayer(const std::string& name, const std::string& shader,
                      const std::string& position, const std::string& size,
                      const std::string& extra = {}, const std::string& inner = {})
{
    const std::string open = "<" + name + " shader=\"gameplay/ui/inventory/" + shader +
                             "\" position=\"" + position + "\" size=\"" + size +
                             "\" color=\"1 1 1 1\"" + extra;
    return inner.empty() ? open + "/>" : open + ">" + inner + "</" + name + ">";
}

// The bar lies along the bottom edge (GUI y grows upwards); the slide curve
// lowers it out of sight. The pop-up waits above the screen until shown.
std::string InventorySceneXml()
{
    const std::string bar =
        FlatLayer("strip", "strip", "-64 -6", "664 78") +
        R"(<slots_scroll_parent position="0 0" size="0 0"/>)" +
        FlatLayer("lock", "lock", "-100 22", "28 28", " type=\"check_box\"") +
        FlatLayer("scroll_left_button", "arrow_left", "-56 14", "40 44", " type=\"button\"") +
        FlatLayer("scroll_right_button", "arrow_right", "552 14", "40 44", " type=\"button\"");
    const std::string popUp =
        R"(<window position="0 0" size="0 0"><background position="0 0" size="0 0">)" +
        FlatLayer("item_place", "item_place", "168 86", "64 64") +
        R"(<you_got_label type="text_label" font="inventory_item_name" position="20 150" size="360 30" text="''" alignment_h="center" alignment_v="center" text_color="0.2 0.12 0.05 1"/>)" +
        FlatLayer(
            "close_button", "button", "150 16", "100 40", " type=\"button\"",
            R"(<text type="text_label" font="menu_text" position="0 0" size="100 40" text="game_ui/close" alignment_h="center" alignment_v="center" text_color="1 1 1 1"/>)") +
        "</background></window>";
    return R"(<?xml version="1.0" encoding="utf-8"?>
<scene><layers>
<inventory position="0 0" size="0 0"><slots_parent position="232 6" size="0 0">)"
           R"(<slots_slide_parent position="0 0" size="0 0">)" +
           bar + "</slots_slide_parent></slots_parent></inventory>" +
           FlatLayer("give_item_pop_up", "pop_up", "312 1200", "400 200", {}, popUp) + R"(
</layers>
<animations>
  <show><window position="312 284"/><fade time="0.2" alpha="0 1"/></show>
  <hide><window position="312 1200"/><fade time="0.2" alpha="1 0"/></hide>
</animations>
<maps/>
<scripts><script file_name="inventory.lua"/></scripts>
</scene>
)";
}

std::string InventoryScript()
{
    return R"(-- The give-item pop-up: shown and hidden by the game, closed by its button.
function ON_OPEN_GIVE_ITEM_POPUP(p) p:play_animation_on_layer('show', 'give_item_pop_up') end
function ON_CLOSE_GIVE_ITEM_POPUP(p) p:play_animation_on_layer('hide', 'give_item_pop_up') end
function update(p)
  if p:is_button_pushed('give_item_pop_up/window/background/close_button') then
    p:set_var('_is_give_item_popup_window_close', '1')
  end
end
)";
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
    std::string text = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <gameplay><ui><inventory>
)";
    for (const char* name : {"strip", "lock", "pop_up", "item_place"})
        text += "    <shader name=\"" + std::string(name) + "\" texture_name=\"pictures\\" + name +
                "\" alpha_blend=\"1\"/>\n";
    for (const char* name : {"arrow_left", "arrow_right", "button"})
        text += ButtonShaderXml(name, std::string("pictures\\") + name);
    text += "    <shader name=\"slot_flash\" texture_name=\"pictures\\slot_flash\" net_size=\"" +
            std::to_string(kFlashFrames) + " 1\" frame_count=\"" + std::to_string(kFlashFrames) +
            "\" alpha_blend=\"1\"/>\n";
    for (const char* name : {"scroll_left", "scroll_right", "slide"})
        text += "    <model name=\"" + std::string(name) + "\" file_name=\"models\\" + name +
                ".zml\"/>\n";
    text += R"(    <particles name="item_fly" file_name="particles\item_fly.psf"/>
  </inventory>
)" + ItemsListResourcesXml() +
            R"(  </ui></gameplay>
  <inventory>
    <models><model name="default_animation" file_name="models\default_animation.zml"/></models>
)";
    for (const Item& item : kItems)
        for (const std::string suffix : {"", "_big"})
            text += "    <shader name=\"" + std::string(item.name) + suffix +
                    "\" texture_name=\"pictures\\" + item.name + suffix +
                    "\" alpha_blend=\"1\"/>\n";
    return text + "  </inventory>\n</resources>\n";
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
    std::string text =
        R"(    <comments><inventory_item_partially_collected t="Not all of it is here yet"/></comments>
    <inventory_items>
)";
    for (const Item& item : kItems)
        text += "      <" + std::string(item.name) + " t=\"" + item.title + "\"/>\n";
    return text + "    </inventory_items>\n" + ItemsListTexts();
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
