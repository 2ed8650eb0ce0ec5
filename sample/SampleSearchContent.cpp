#include "sample/SampleSearchContent.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleFiles.h"
#include "sample/SampleScoreContent.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/video/TheoraVideoWriter.h"

namespace SampleContent
{

namespace
{

std::string Layer(const std::string& name, const std::string& shader, const std::string& position,
                  const std::string& size, const std::string& extra = "")
{
    return "<" + name + " shader=\"" + shader + "\" position=\"" + position + "\" size=\"" + size +
           "\" color=\"1 1 1 1\"" + extra + "/>";
}

// Where the shop's layers lie; those with a group are the objects to find,
// in the order of the list: the coins first, so their entry is the first.
struct ShopLayer
{
    const char* group;
    LayerPlace place;
};

constexpr ShopLayer kLayers[] = {
    {nullptr, {"back", "shop/wall", 0, 0, 1024, 768}},
    {nullptr, {"counter", "shop/counter", 0, 160, 1024, 60}},
    {"coins", {"coin_1", "shop/coin", 230, 330, 32, 32}},
    {"coins", {"coin_2", "shop/coin", 610, 530, 32, 32}},
    {"coins", {"coin_3", "shop/coin", 470, 250, 32, 32}},
    {"bell", {"bell", "shop/bell", 760, 420, 56, 64}},
    {"cup", {"cup", "shop/cup", 330, 470, 56, 48}},
    {"book", {"book", "shop/book", 120, 560, 72, 48}},
    // The extras-puzzle piece by the counter.
    {nullptr, {"shop_piece", "shop/piece", 880, 560, 40, 30}},
    {nullptr, {"door", "location/door", 900, 200, 90, 220}},
};

using Shape = std::function<bool(float x, float y)>;

// A picture of size x size: the shape in colour, clear around it. x and y
// run from -1 to 1, y upwards.
TestSupport::Picture Drawn(std::uint32_t size, std::uint8_t red, std::uint8_t green,
                           std::uint8_t blue, const Shape& inside)
{
    TestSupport::Picture picture;
    picture.width = picture.height = size;
    picture.rgba.assign(std::size_t(size) * size * 4, 0);
    for (std::uint32_t row = 0; row < size; ++row)
        for (std::uint32_t column = 0; column < size; ++column)
        {
            const float x = (float(column) + 0.5f) / float(size) * 2.0f - 1.0f;
            const float y = 1.0f - (float(row) + 0.5f) / float(size) * 2.0f;
            if (!inside(x, y))
                continue;
            std::uint8_t* pixel = picture.At(column, row);
            pixel[0] = red;
            pixel[1] = green;
            pixel[2] = blue;
            pixel[3] = 255;
        }
    return picture;
}

void WritePictures(const std::filesystem::path& shop)
{
    const auto save = [&shop](const char* name, const TestSupport::Picture& picture)
    { WriteBytes(shop / (std::string(name) + ".png"), TestSupport::MakePng(picture, 6)); };
    save("wall", Drawn(16, 70, 95, 80, [](float, float) { return true; }));
    save("counter", Drawn(16, 120, 80, 45, [](float, float) { return true; }));
    // A dome over a flared rim, a clapper below.
    save("bell", Drawn(32, 225, 185, 60,
                       [](float x, float y)
                       {
                           const float half = 0.35f + 0.45f * (0.6f - y) / 1.2f;
                           return (y > -0.6f && y < 0.6f && std::fabs(x) < half) ||
                                  (x * x + (y + 0.75f) * (y + 0.75f) < 0.03f);
                       }));
    // A bowl with a handle ring to the right.
    save("cup", Drawn(32, 235, 235, 225,
                      [](float x, float y)
                      {
                          const float ring = (x - 0.6f) * (x - 0.6f) + y * y;
                          return (std::fabs(x + 0.15f) < 0.55f && y > -0.6f && y < 0.5f) ||
                                 (ring < 0.12f && ring > 0.04f);
                      }));
    // A red cover.
    save("book",
         Drawn(32, 170, 40, 40,
               [](float x, float y) { return std::fabs(x) < 0.9f && std::fabs(y) < 0.6f; }));
    save("coin", Drawn(32, 240, 200, 50, [](float x, float y) { return x * x + y * y < 0.9f; }));
    save("piece", Drawn(32, 150, 120, 200,
                        [](float x, float y)
                        {
                            return (std::fabs(x) < 0.6f && std::fabs(y) < 0.6f) ||
                                   (x - 0.75f) * (x - 0.75f) + y * y < 0.06f;
                        }));
    save("plate", Drawn(16, 60, 40, 25, [](float, float) { return true; }));
    // The miss cross: two red bars.
    WriteBytes(shop.parent_path() / "common" / "wrong_click_cross.png",
               TestSupport::MakePng(Drawn(32, 210, 40, 30,
                                          [](float x, float y) {
                                              return std::fabs(x - y) < 0.25f ||
                                                     std::fabs(x + y) < 0.25f;
                                          }),
                                    6));
}

// One second of a red flash; the alpha clip fades it out over that second.
TestSupport::GeneratedVideo PenaltyClip(bool alpha)
{
    TestSupport::VideoSpec spec;
    spec.width = 128;
    spec.height = 96;
    spec.fps = 15;
    spec.frames = 15;
    spec.keyInterval = 15;
    spec.content = [alpha](std::uint32_t frame, TestSupport::YuvFrame& picture)
    {
        if (alpha)
        {
            picture.Fill(static_cast<std::uint8_t>(210 - frame * 14));
            return;
        }
        picture.Fill(static_cast<std::uint8_t>(70 + frame * 4), 100, 210);
        const std::uint32_t band = frame * (picture.height - 16) / 15;
        picture.FillRows(band, band + 16, 200);
    };
    return TestSupport::MakeTheoraVideo(spec);
}

// The objects to find, a row each: the list's entries with their hint
// points (their middles), or just the hints file's.
std::vector<ContentTemplate::Values> ItemRows(bool hints)
{
    std::vector<ContentTemplate::Values> rows;
    for (const ShopLayer& layer : kLayers)
    {
        if (layer.group == nullptr)
            continue;
        const LayerPlace& place = layer.place;
        ContentTemplate::Values& row = rows.emplace_back();
        row["name"] = place.name;
        row["path"] = std::string("shelf/") + place.name;
        if (hints)
            continue;
        row["group"] = layer.group;
        row["hint_position"] = std::to_string(place.x + place.width / 2) + " " +
                               std::to_string(place.y + place.height / 2);
    }
    return rows;
}

// The groups with their objects, for the script's bonuses.
std::vector<ContentTemplate::Values> GroupRows()
{
    std::vector<ContentTemplate::Values> rows;
    for (const ShopLayer& layer : kLayers)
    {
        if (layer.group == nullptr)
            continue;
        if (rows.empty() || rows.back()["name"] != layer.group)
            rows.push_back({{"name", layer.group}, {"items", ""}});
        rows.back()["items"] += "'" + std::string(layer.place.name) + "', ";
    }
    return rows;
}

} // namespace

std::string SearchStage()
{
    return ContentTemplate::Sample("shop/stage.xml").Fill();
}

std::string SearchNavigation()
{
    return ContentTemplate::Sample("shop/navigation.xml").Fill();
}

std::string SearchTexts()
{
    return ContentTemplate::Sample("shop/texts.xml").Fill();
}

std::string SearchDoorLayer()
{
    return Layer("shop_door", "location/door", "40 300", "80 160", " cursor=\"finger\"");
}

std::string SearchDoorScript()
{
    return R"(local harbour_update = update
function update(p)
  if p:is_clicked_on_layer('shop_door') then p:set_var('_go_to_place', 'shop') end
  harbour_update(p)
end
)";
}

std::string SearchCommonResourcesXml()
{
    return "<gameplay><main><ui><ho>\n"
           "  <shader name=\"wrong_click_cross\" texture_name=\"wrong_click_cross\" "
           "alpha_blend=\"1\"/>\n"
           "</ho></ui></main></gameplay>\n";
}

void WriteSearchContent(const std::filesystem::path& folder)
{
    const std::filesystem::path shop = folder / "data" / "scenes" / "shop";
    WritePictures(shop);
    WriteText(shop / "resources.xml", R"(<resources><shop>
  <shader name="wall" texture_name="wall"/>
  <shader name="counter" texture_name="counter"/>
  <shader name="bell" texture_name="bell" alpha_blend="1"/>
  <shader name="cup" texture_name="cup" alpha_blend="1"/>
  <shader name="book" texture_name="book" alpha_blend="1"/>
  <shader name="coin" texture_name="coin" alpha_blend="1"/>
  <shader name="piece" texture_name="piece" alpha_blend="1"/>
  <shader name="plate" texture_name="plate" alpha_blend="1"/>
</shop></resources>
)");
    ContentTemplate::Values layers;
    for (const ShopLayer& layer : kLayers)
        layer.place.AddTo(layers);
    WriteText(shop / "shop.xml", ContentTemplate::Sample("shop/shop.xml.in").Fill(layers));
    WriteText(shop / "shop.lua",
              ContentTemplate::Sample("shop/shop.lua.in")
                  .Fill({{"piece_script", ShopPieceScript()}}, {{"groups", GroupRows()}}));
    WriteText(shop / "items.xml",
              ContentTemplate::Sample("shop/items.xml.in").Fill({}, {{"items", ItemRows(false)}}));
    WriteText(shop / "hints.xml",
              ContentTemplate::Sample("shop/hints.xml.in").Fill({}, {{"items", ItemRows(true)}}));

    const std::filesystem::path video = folder / "data" / "ingame_ui" / "video";
    for (const bool alpha : {false, true})
    {
        const TestSupport::GeneratedVideo clip = PenaltyClip(alpha);
        const std::string stem = alpha ? "rapid_click_penalty_alpha" : "rapid_click_penalty";
        WriteBytes(video / (stem + ".ogv"), clip.file);
        WriteBytes(video / (stem + ".vkf"), TestSupport::MakeVideoIndex(clip.keyFrames));
    }
}

} // namespace SampleContent
