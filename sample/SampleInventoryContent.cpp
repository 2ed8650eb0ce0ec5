#include "sample/SampleInventoryContent.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleButtons.h"
#include "sample/SampleCanvas.h"
#include "sample/SampleClicksContent.h"
#include "sample/SampleFiles.h"
#include "sample/SampleItemsListContent.h"
#include "sample/SampleOptionsContent.h"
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

Colour Of(Rgba colour)
{
    return Bytes(colour.red, colour.green, colour.blue, colour.alpha);
}

constexpr Colour kOutline = Bytes(50, 35, 25);

// A box of the fill colour inside a border of the given width.
TestSupport::Picture Box(std::uint32_t width, std::uint32_t height, Rgba fill, Rgba border,
                         std::uint32_t edge)
{
    SampleCanvas canvas(width, height);
    canvas.FramedPanel(0, 0, width, height, edge, edge, Of(fill), Of(border));
    return canvas.Picture();
}

// An item drawn in its colour with a dark outline on a clear square, laid
// out on 64 units whatever the size.
TestSupport::Picture ItemPicture(const Item& item, std::uint32_t size)
{
    SampleCanvas canvas(size, size);
    cairo_t* context = canvas.Context();
    cairo_scale(context, size / 64.0, size / 64.0);
    const Colour colour = Of(item.colour);
    const std::string_view name = item.name;
    if (name == "rope")
    {
        // A coil seen from above.
        cairo_set_line_width(context, 7.0);
        for (const double radius : {24.0, 15.0, 6.0})
        {
            cairo_new_sub_path(context);
            cairo_arc(context, 32, 32, radius, 0.0, 6.283185307179586);
        }
        canvas.SetColour(kOutline);
        cairo_stroke_preserve(context);
        cairo_set_line_width(context, 4.5);
        canvas.SetColour(colour);
        cairo_stroke(context);
    }
    else if (name == "lantern")
    {
        canvas.Glow(32, 36, 26, {1.0, 0.85, 0.4, 0.5});
        cairo_set_line_width(context, 3.0);
        canvas.SetColour(kOutline);
        cairo_new_sub_path(context);
        cairo_arc(context, 32, 10, 6, 3.14159, 0.0);
        cairo_stroke(context);
        canvas.FillPolygon({{18, 20}, {46, 20}, {38, 11}, {26, 11}}, colour, 2.0, kOutline);
        canvas.FramedPanel(20, 20, 24, 30, 4, 3, Bytes(255, 235, 170), kOutline);
        canvas.FillPolygon({{32, 27}, {37, 37}, {32, 44}, {27, 37}}, Bytes(250, 140, 40));
        canvas.FillPolygon({{16, 50}, {48, 50}, {48, 57}, {16, 57}}, colour, 2.0, kOutline);
    }
    else if (name == "shell")
    {
        // A scallop: a fan of ribs over a small hinge.
        canvas.FillPolygon({{26, 56}, {38, 56}, {36, 48}, {28, 48}}, colour, 2.0, kOutline);
        cairo_new_path(context);
        cairo_move_to(context, 32, 52);
        cairo_arc(context, 32, 52, 26, 3.5, 5.93);
        cairo_close_path(context);
        canvas.SetColour(colour);
        cairo_fill_preserve(context);
        canvas.SetColour(kOutline);
        cairo_set_line_width(context, 2.0);
        cairo_stroke(context);
        cairo_set_line_width(context, 1.5);
        for (double angle = 3.75; angle < 5.8; angle += 0.35)
        {
            cairo_move_to(context, 32, 52);
            cairo_line_to(context, 32 + 24 * std::cos(angle), 52 + 24 * std::sin(angle));
        }
        cairo_stroke(context);
    }
    else if (name == "chart")
    {
        // A sheet with a coast, a dashed course and a cross.
        canvas.FramedPanel(6, 12, 52, 40, 3, 2, Bytes(240, 225, 185), kOutline);
        canvas.FillPolygon({{8, 14}, {30, 14}, {24, 26}, {28, 38}, {8, 46}}, colour);
        canvas.SetColour(Bytes(170, 60, 40));
        cairo_set_line_width(context, 1.5);
        const double dashes[] = {3.0, 2.0};
        cairo_set_dash(context, dashes, 2, 0.0);
        cairo_move_to(context, 22, 30);
        cairo_curve_to(context, 34, 20, 40, 40, 48, 28);
        cairo_stroke(context);
        cairo_set_dash(context, nullptr, 0, 0.0);
        cairo_set_line_width(context, 2.5);
        cairo_move_to(context, 45, 25);
        cairo_line_to(context, 51, 31);
        cairo_move_to(context, 51, 25);
        cairo_line_to(context, 45, 31);
        cairo_stroke(context);
    }
    else
    {
        // A key: a ring, a shaft and two teeth.
        canvas.FillPolygon({{26, 29}, {56, 29}, {56, 35}, {26, 35}}, colour, 2.0, kOutline);
        canvas.FillPolygon({{46, 35}, {51, 35}, {51, 43}, {46, 43}}, colour, 2.0, kOutline);
        canvas.FillPolygon({{38, 35}, {42, 35}, {42, 41}, {38, 41}}, colour, 2.0, kOutline);
        cairo_new_path(context);
        cairo_arc(context, 18, 32, 11, 0.0, 6.283185307179586);
        cairo_new_sub_path(context);
        cairo_arc_negative(context, 18, 32, 5, 6.283185307179586, 0.0);
        canvas.SetColour(colour);
        cairo_fill_preserve(context);
        canvas.SetColour(kOutline);
        cairo_set_line_width(context, 2.0);
        cairo_stroke(context);
    }
    return canvas.Picture();
}

// The slot flash's frames in a row: a bright glow fading out.
TestSupport::Picture FlashNet()
{
    constexpr std::uint32_t kCell = 64;
    SampleCanvas canvas(kCell * kFlashFrames, kCell);
    for (std::uint32_t frame = 0; frame < kFlashFrames; ++frame)
    {
        const double strength = static_cast<double>(kFlashFrames - frame) / kFlashFrames;
        canvas.Glow(frame * kCell + 32.0, 32.0, 32.0,
                    {1.0, 245 / 255.0, 200 / 255.0, 230 / 255.0 * strength});
    }
    return canvas.Picture();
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

// Where the bar's and the pop-up's layers lie, each in its parent. The lock
// sits at the bar's right end, clear of the HUD's panels: under their
// buttons it would be hidden and take their clicks (the map's would unpin
// the bar).
constexpr LayerPlace kLayers[] = {
    {"strip", "gameplay/ui/inventory/strip", -64, -6, 664, 78},
    {"lock", "gameplay/ui/inventory/check_box", 584, 24, 24, 24},
    {"scroll_left_button", "gameplay/ui/inventory/arrow_left", -56, 14, 40, 44},
    {"scroll_right_button", "gameplay/ui/inventory/arrow_right", 540, 14, 40, 44},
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
// lowers it out of sight. The pop-up waits above the screen until shown; it
// is to be answered, so its extra height sets it in front of the windows the
// game logic lays over this scene (the map, the diary, the hint arrows, the
// film: up to layer 610 of their container).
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
    // The chart comes in parts; the key has its drop zones.
    std::string items;
    for (const Item& item : kItems)
    {
        const std::string name = item.name;
        if (name == "chart")
            items += ContentTemplate::Sample("inventory/catalogue_chart.xml").Fill();
        else if (name == "key")
            items += ContentTemplate::Sample("inventory/catalogue_key.xml.in")
                         .Fill({{"drop_zones", KeyDropZones()}});
        else
            items +=
                ContentTemplate::Sample("inventory/catalogue_item.xml.in").Fill({{"name", name}});
    }
    return ContentTemplate::Sample("inventory/catalogue.xml.in").Fill({{"items", items}});
}

std::string ResourcesXml()
{
    std::string buttons;
    for (const char* name : {"arrow_left", "arrow_right", "button"})
        buttons += ButtonShaderXml(name, std::string("pictures\\") + name);
    buttons += CheckBoxShaderXml();
    std::vector<ContentTemplate::Values> items;
    for (const Item& item : kItems)
        items.push_back({{"name", item.name}});
    return ContentTemplate::Sample("inventory/resources.xml.in")
        .Fill({{"flash_frames", std::to_string(kFlashFrames)},
               {"buttons", buttons},
               {"items_list", ItemsListResourcesXml()}},
              {{"pictures", Rows({"strip", "pop_up", "item_place"})},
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
    png("check_box", CheckBoxNet(32, 32));
    png("arrow_left", ButtonNet(32, 32, ArrowButtonFace(ButtonShape::ArrowLeft)));
    png("arrow_right", ButtonNet(32, 32, ArrowButtonFace(ButtonShape::ArrowRight)));
    png("pop_up", Box(128, 64, {235, 215, 170, 245}, {120, 80, 40, 255}, 3));
    png("item_place", Box(32, 32, {0, 0, 0, 40}, {120, 80, 40, 120}, 1));
    png("button", ButtonNet(64, 32, MenuButtonFace()));
    png("slot_flash", FlashNet());
    for (const Item& item : kItems)
    {
        png(item.name, ItemPicture(item, 64));
        png(std::string(item.name) + "_big", ItemPicture(item, 128));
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
