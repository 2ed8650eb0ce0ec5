#include "sample/SampleSearchContent.h"

#include <cstdint>
#include <vector>

#include "sample/SampleFiles.h"
#include "sample/SampleScoreContent.h"
#include "sample/SampleShopArt.h"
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

struct ShopItem
{
    const char* name;
    const char* group;
    const char* shader;
    int x, y, width, height;
};

// In the order of the list: the coins first, so their entry is the first.
constexpr ShopItem kItems[] = {
    {"coin_1", "coins", "shop/coin", 230, 330, 32, 32},
    {"coin_2", "coins", "shop/coin", 610, 530, 32, 32},
    {"coin_3", "coins", "shop/coin", 470, 250, 32, 32},
    {"bell", "bell", "shop/bell", 760, 420, 56, 64},
    {"cup", "cup", "shop/cup", 330, 470, 56, 48},
    {"book", "book", "shop/book", 120, 560, 72, 48},
};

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

std::string ItemLayers()
{
    std::string layers;
    for (const ShopItem& item : kItems)
    {
        std::string layer =
            Layer(item.name, item.shader, std::to_string(item.x) + " " + std::to_string(item.y),
                  std::to_string(item.width) + " " + std::to_string(item.height));
        // The bell sparkles near its top, off the centre a click aims at;
        // the sparkles go with it when it is found.
        if (std::string(item.name) == "bell")
            layer.replace(layer.size() - 2, 2,
                          "><sparkles sparkles=\"1\" effect_file=\"sparks.pyro\" "
                          "manual_loop=\"1\" position=\"28 56\" size=\"1 1\"/></bell>");
        layers += layer;
    }
    return layers;
}

std::string ItemsXml()
{
    std::string text = "<items default_color=\"0.2 0.15 0.1 1\">\n";
    for (const ShopItem& item : kItems)
        text += "  <" + std::string(item.name) + " group=\"" + item.group +
                "\" layer_full_name=\"shelf/" + item.name + "\" hint_position=\"" +
                std::to_string(item.x + item.width / 2) + " " +
                std::to_string(item.y + item.height / 2) + "\"/>\n";
    return text + "</items>\n";
}

// The plate waits above the screen until a plate is handed out.
std::string PlateLayers()
{
    return "<plate shader=\"shop/plate\" position=\"312 2000\" size=\"400 110\" "
           "color=\"1 1 1 0.9\"><text type=\"text_label\" font=\"popup_points\" "
           "position=\"20 30\" size=\"360 50\" text=\"''\" alignment_h=\"center\" "
           "alignment_v=\"center\" text_color=\"1 0.9 0.5 1\"/></plate>";
}

std::string ShopAnimations()
{
    return "<animations><collect_item_ho_0/><collect_item_ho_1/>"
           "<plate_in><window position=\"312 330\"/></plate_in>"
           "<plate_out><window position=\"312 2000\"/></plate_out>"
           "<plate_text><text_label text=\"gameplay/shop/plate\"/></plate_text>"
           "</animations>";
}

// Each group finished earns a bonus at the cursor; all of them the plate.
// A plate handed out shows for a while and is put away, so the next one
// can come; once the shop's own has been shown (or a while has passed) the
// story ends.
std::string ProgressScript()
{
    std::string groups;
    std::string last;
    for (const ShopItem& item : kItems)
    {
        if (last != item.group)
        {
            if (!last.empty())
                groups += "} },\n";
            groups += "  {name = '" + std::string(item.group) + "', items = {";
            last = item.group;
        }
        groups += "'" + std::string(item.name) + "', ";
    }
    groups += "} },\n";
    return "local shop_groups = {\n" + groups + R"(}
local plate_showing = false
local farewell = false
local farewell_due = false
local over = false

local function group_done(p, group)
  for _, item in ipairs(group.items) do
    if p:get_var('_collected-shop-shelf/' .. item) == '' then return false end
  end
  return true
end

local function show_plates(p)
  if not plate_showing and p:get_var('_bonus_plate_name') ~= '' then
    plate_showing = true
    p:play_animation_on_layer('plate_in', 'plate')
    p:play_animation_on_layer('plate_text', 'plate/text')
    p:create_timer('plate_shown', 2.5)
  elseif plate_showing and p:is_timer('plate_shown') then
    plate_showing = false
    if p:get_var('_bonus_plate_name') == 'shop_keeper' then p:set_var('shop_plate_seen', '1') end
    p:set_var('_bonus_plate_name', '')
    p:play_animation_on_layer('plate_out', 'plate')
  end
end

local shop_door_update = update
function update(p)
  shop_door_update(p)
  local all = true
  for k, group in ipairs(shop_groups) do
    if group_done(p, group) then
      if p:get_var('shop_bonus_' .. group.name) == '' then
        p:set_var('shop_bonus_' .. group.name, '1')
        p:set_var('_add_bonus_' .. (k - 1), 'group_found')
        p:set_var('_add_bonus_' .. (k - 1) .. '_id', 'shop_' .. group.name)
      end
    else
      all = false
    end
  end
  if all and p:get_var('shop_plate') == '' then
    p:set_var('shop_plate', '1')
    p:set_var('_add_plate_bonus_0', 'shop_keeper')
    p:set_var('_add_plate_bonus_0_id', 'shop_keeper')
  end
  show_plates(p)
  if all and not farewell then
    farewell = true
    p:create_timer('shop_farewell', 8)
  end
  -- A timer reads run out for one update only.
  if p:is_timer('shop_farewell') then farewell_due = true end
  if farewell and not over and not plate_showing and
     (p:get_var('shop_plate_seen') == '1' or farewell_due) then
    over = true
    p:set_var('_game_is_over', '1')
  end
end
)";
}

} // namespace

std::string SearchStage()
{
    return R"(<stage place="shop" scene_folder="shop" scene_file="shop.xml" items_file="items.xml"
           hints_file="hints.xml" playlist="harbour_playlist">
      <resources>
        <list file_name="data\scenes\common\resources.xml"/>
        <list file_name="data\scenes\shop\resources.xml"/>
      </resources>
    </stage>
    )";
}

std::string SearchNavigation()
{
    return R"(  <shop map_location="shop"><yard layer="door"/></shop>
)";
}

std::string SearchTexts()
{
    return R"(    <ho_items>
      <shop>
        <coins><_1 t="Coin"/><_0 t="Coins found"/></coins>
        <bell><_1 t="Bell"/><_0 t="Bell found"/></bell>
        <cup><_1 t="Cup"/><_0 t="Cup found"/></cup>
        <book><_1 t="Book"/><_0 t="Book found"/></book>
      </shop>
    </ho_items>
    <shop>
      <plate t="The shopkeeper's friend: +#_bonus_plate_score#"/>
    </shop>
)";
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
    WriteShopPictures(shop);
    WriteText(shop / "resources.xml", R"(<resources><shop>
  <shader name="wall" texture_name="wall"/>
  <shader name="counter" texture_name="counter"/>
  <shader name="door" texture_name="door"/>
  <shader name="bell" texture_name="bell" alpha_blend="1"/>
  <shader name="cup" texture_name="cup" alpha_blend="1"/>
  <shader name="book" texture_name="book" alpha_blend="1"/>
  <shader name="coin" texture_name="coin" alpha_blend="1"/>
  <shader name="piece" texture_name="piece" alpha_blend="1"/>
  <shader name="plate" texture_name="plate" alpha_blend="1"/>
</shop></resources>
)");
    // The objects on the shelves, the piece by the counter; the door leads
    // back.
    WriteText(shop / "shop.xml",
              "<scene><layers>" + Layer("back", "shop/wall", "0 0", "1024 768") +
                  Layer("counter", "shop/counter", "0 160", "1024 60") +
                  "<shelf position=\"0 0\" size=\"0 0\">" + ItemLayers() + "</shelf>" +
                  ShopPieceLayer() +
                  Layer("door", "shop/door", "900 200", "90 220", " cursor=\"finger\"") +
                  PlateLayers() + "</layers>" + ShopAnimations() +
                  "<maps/><scripts><script file_name=\"shop.lua\"/></scripts></scene>");
    WriteText(shop / "shop.lua", R"(function update(p)
  if p:is_clicked_on_layer('door') then p:set_var('_go_to_place', 'yard') end
end
)" + ProgressScript() + ShopPieceScript());
    WriteText(shop / "items.xml", ItemsXml());
    // Its hints file comes with the sample's hints.

    const std::filesystem::path video = folder / "data" / "ingame_ui" / "video";
    for (const bool alpha : {false, true})
    {
        const TestSupport::GeneratedVideo clip = PenaltyClip(alpha);
        const std::string stem = alpha ? "rapid_click_penalty_alpha" : "rapid_click_penalty";
        WriteBytes(video / (stem + ".ogv"), clip.file);
        WriteBytes(video / (stem + ".vkf"), TestSupport::MakeVideoIndex(clip.keyFrames));
    }
}

std::vector<std::string> SearchItemPaths()
{
    std::vector<std::string> paths;
    for (const ShopItem& item : kItems)
        paths.push_back(std::string("shelf/") + item.name);
    return paths;
}

} // namespace SampleContent
