/*
 * Supplies the inventory catalogue text the tests parse and the model the big item draws.
 * InventoryXml returns a fixed sample, InventoryXmlWith wraps one item in the root element, and
 * InventoryItemModel turns the static quad into a 31-frame morph model whose frames are all alike.
 */
#include "tests/support/InventoryFiles.h"

namespace TestSupport
{

std::string InventoryXml()
{
    return R"(<inventory>
  <key shader="key" sound="sounds/key" offset_point="4 6">
    <drop_zones>
      <lock condition="door='shut'" animated_application="1" sound="sounds/unlock"/>
      <chest/>
      <lock animated_application="0"/>
    </drop_zones>
  </key>
  <amulet shader="amulet">
    <drop_zones><altar/></drop_zones>
    <parts>
      <amulet_a shader="amulet_a"/>
      <amulet_b shader="amulet_b"/>
      <amulet_c shader="amulet_c"/>
    </parts>
    <icon>
      <one count="1" shader="amulet_1"/>
      <two count="2" shader="amulet_2"/>
      <three count="3" shader="amulet_3"/>
    </icon>
  </amulet>
  <lamp shader="lamp" icon_animation_speed="5" big_item_animation_speed="20" model="models/other">
    <icon_by_condition>
      <first condition="b='1'" shader="lamp_b"/>
      <second condition="a='1'" shader="lamp_a"/>
    </icon_by_condition>
  </lamp>
  <coin shader="coin"><parts/></coin>
</inventory>)";
}

std::string InventoryXmlWith(const std::string& item)
{
    // item is pasted as given, with no escaping or checks, so a test can hand in any text, well
    // formed or not.
    return "<inventory>" + item + "</inventory>";
}

ZemlfModel InventoryItemModel()
{
    constexpr std::uint32_t kFrames = 31;
    constexpr float kHalf = 32.0f;
    ZemlfModel model = StaticQuadZemlf();
    model.flags = kZemlfMorph | kZemlfList;
    model.frameCount = kFrames;
    // Indices 5 and 6 are position x and y; scaling the static quad's ±1 corners by 32 gives ±32,
    // a 64 x 64 quad, while texture and normal fields stay as they were.
    std::vector<ZemlfVertex> frame = model.vertices;
    for (ZemlfVertex& vertex : frame)
        for (std::size_t i = 5; i < 7; ++i)
            vertex[i] *= kHalf;
    model.vertices.clear();
    model.boxes.clear();
    // Each of the 31 frames repeats the same vertex block and box, since a morph model keeps one
    // box per frame; VertexCount then divides 124 records by 31 and states 4.
    for (std::uint32_t i = 0; i < kFrames; ++i)
    {
        model.vertices.insert(model.vertices.end(), frame.begin(), frame.end());
        model.boxes.push_back(ZemlfBox{{-kHalf, -kHalf, 0.0f}, {kHalf, kHalf, 0.0f}});
    }
    return model;
}

} // namespace TestSupport
