/*
 * Makes the shop's hidden-object scene from one table of layers. That table places every layer in
 * shop.xml, yields the rows for the items and hints lists, the groups the script gives bonuses
 * for, and the layers painted in order by ShopView. PenaltyClip generates two short videos for
 * rapid misclicks, one in colour and one as a grey alpha clip. The remaining functions return
 * fixed template fragments that the level, navigation, texts, harbour and common lists embed.
 */
#include "sample/SampleSearchContent.h"

#include <cstdint>
#include <vector>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleCanvas.h"
#include "sample/SampleFiles.h"
#include "sample/SampleScoreContent.h"
#include "sample/SampleShopArt.h"
#include "tests/support/video/TheoraVideoWriter.h"

namespace SampleContent
{

namespace
{

// Where the shop's layers lie; those with a group are the objects to find,
// in the order of the list: the coins first, so their entry is the first.
struct ShopLayer
{
    const char* group;
    LayerPlace place;
};

// Entries of one group must stay next to each other: GroupRows starts a new group whenever the
// group name changes, so split coins would make two coin groups.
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
    {nullptr, {"door", "shop/door", 900, 200, 90, 220}},
};

// One second of a red flash under a cross that grows; the alpha clip fades
// it all out over that second.
TestSupport::GeneratedVideo PenaltyClip(bool alpha)
{
    TestSupport::VideoSpec spec;
    spec.width = 128;
    spec.height = 96;
    spec.fps = 15;
    // Fifteen frames at 15 frames a second make the one-second clip; the key frame interval equals
    // the clip's length.
    spec.frames = 15;
    spec.keyInterval = 15;
    spec.content = [alpha](std::uint32_t frame, TestSupport::YuvFrame& picture)
    {
        SampleCanvas canvas(picture.width, picture.height);
        if (alpha)
        {
            // Grey levels whose studio-range luma falls from 210 by 14 a frame.
            const double luma = 210.0 - frame * 14.0;
            const double grey = (luma - 16.0) / 219.0;
            canvas.FillRectangle(0, 0, picture.width, picture.height, {grey, grey, grey});
            canvas.ToYuv(picture);
            return;
        }
        canvas.FillVerticalGradient(Bytes(230, 60, 50), Bytes(150, 20, 30));
        // The arms grow from 16 to 16 + 14 × 1.5 = 37 pixels by the last frame, around the middle
        // (64, 48) of the 128 x 96 frame.
        const double arm = 16.0 + frame * 1.5;
        cairo_t* context = canvas.Context();
        canvas.SetColour(Bytes(255, 235, 220));
        cairo_set_line_width(context, 9.0);
        cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(context, 64 - arm, 48 - arm);
        cairo_line_to(context, 64 + arm, 48 + arm);
        cairo_move_to(context, 64 + arm, 48 - arm);
        cairo_line_to(context, 64 - arm, 48 + arm);
        cairo_stroke(context);
        canvas.ToYuv(picture);
    };
    return TestSupport::MakeTheoraVideo(spec);
}

// The objects to find, a row each: the list's entries with their hint
// points (their middles), or just the hints file's.
std::vector<ContentTemplate::Values> ItemRows(bool hints)
{
    std::vector<ContentTemplate::Values> rows;
    // Only layers with a group are objects to find, and they keep the table's order.
    for (const ShopLayer& layer : kLayers)
    {
        if (layer.group == nullptr)
            continue;
        const LayerPlace& place = layer.place;
        ContentTemplate::Values& row = rows.emplace_back();
        row["name"] = place.name;
        row["path"] = std::string("shelf/") + place.name;
        // The hints list needs only name and path, so its rows stop here.
        if (hints)
            continue;
        row["group"] = layer.group;
        // The hint point is the layer's middle: coin_1 at 230, 330 and 32 x 32 gives "246 346".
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
        // Consecutive layers of the same group join one row; the coins give items "'coin_1',
        // 'coin_2', 'coin_3', " with a trailing comma and space, then bell, cup and book get a row
        // each.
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
    return ContentTemplate::Sample("shop/door_layer.xml").Fill();
}

std::string SearchDoorScript()
{
    return ContentTemplate::Sample("shop/door.lua").Fill();
}

std::string SearchCommonResourcesXml()
{
    return ContentTemplate::Sample("shop/common_resources.xml").Fill();
}

TestSupport::Picture ShopView(std::uint32_t width, std::uint32_t height)
{
    SampleCanvas canvas(width, height);
    const std::string group = "shop/";
    for (const ShopLayer& layer : kLayers)
    {
        const LayerPlace& place = layer.place;
        const std::string shader = place.shader;
        // The "shop/" prefix is stripped to choose the picture, so "shop/wall" paints the "wall"
        // picture.
        if (shader.starts_with(group))
            PaintAtPlace(canvas, ShopPicture(shader.substr(group.size())), place.x, place.y,
                         place.width, place.height);
    }
    return canvas.Picture();
}

void WriteSearchContent(const std::filesystem::path& folder)
{
    const std::filesystem::path shop = folder / "data" / "scenes" / "shop";
    WriteShopPictures(shop);
    WriteText(shop / "resources.xml", ContentTemplate::Sample("shop/resources.xml").Fill());
    ContentTemplate::Values layers;
    // Every layer, whether an object to find or not, adds its placement values for shop.xml.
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
    // The colour clip and its alpha clip share a stem; the alpha clip's name adds "_alpha", and
    // each gets its key frame index beside the video.
    for (const bool alpha : {false, true})
    {
        const TestSupport::GeneratedVideo clip = PenaltyClip(alpha);
        const std::string stem = alpha ? "rapid_click_penalty_alpha" : "rapid_click_penalty";
        WriteBytes(video / (stem + ".ogv"), clip.file);
        WriteBytes(video / (stem + ".vkf"), TestSupport::MakeVideoIndex(clip.keyFrames));
    }
}

} // namespace SampleContent
