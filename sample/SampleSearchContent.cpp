#include "sample/SampleSearchContent.h"

#include "sample/SampleFiles.h"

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

} // namespace

std::string SearchStage()
{
    return R"(<stage place="shop" scene_folder="shop" scene_file="shop.xml" items_file="items.xml"
           hints_file="hints.xml" playlist="harbour_playlist">
      <resources><list file_name="data\scenes\common\resources.xml"/></resources>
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
        <cups><_1 t="Cup"/><_0 t="Cups found"/></cups>
        <shell><_1 t="Shell"/><_0 t="Shell found"/></shell>
      </shop>
    </ho_items>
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

void WriteSearchContent(const std::filesystem::path& folder)
{
    const std::filesystem::path shop = folder / "data" / "scenes" / "shop";
    // Three cups and a shell on the shelves; the door leads back.
    WriteText(shop / "shop.xml",
              "<scene><layers>" + Layer("back", "location/back", "0 0", "1024 768") +
                  "<shelf position=\"0 0\" size=\"0 0\">" +
                  Layer("cup_a", "location/lock", "180 420", "50 50") +
                  Layer("cup_b", "location/lock", "520 250", "50 50") +
                  Layer("cup_c", "location/lock", "760 470", "50 50") +
                  Layer("shell", "location/lid", "340 300", "60 40") + "</shelf>" +
                  Layer("door", "location/door", "900 200", "90 220", " cursor=\"finger\"") +
                  "</layers><animations><collect_item_ho_0/><collect_item_ho_1/></animations>"
                  "<maps/><scripts><script file_name=\"shop.lua\"/></scripts></scene>");
    WriteText(shop / "shop.lua", R"(function update(p)
  if p:is_clicked_on_layer('door') then p:set_var('_go_to_place', 'yard') end
end
)");
    WriteText(shop / "items.xml", R"(<items default_color="0.2 0.15 0.1 1">
  <cup_a group="cups" layer_full_name="shelf/cup_a" hint_position="205 445"/>
  <cup_b group="cups" layer_full_name="shelf/cup_b" hint_position="545 275"/>
  <cup_c group="cups" layer_full_name="shelf/cup_c" hint_position="785 495"/>
  <shell group="shell" layer_full_name="shelf/shell" hint_position="370 320"/>
</items>
)");
    // Its hints file comes with the sample's hints.
}

} // namespace SampleContent
