/*
 * Writes the click-test content into a harness's install copy. This covers three stages, their
 * scene XML built from layer helpers, Lua scripts that count calls, an item list, the inventory
 * catalogue and gameplay texts. Spots are placed from the same ClickSpot tables that Spot reads,
 * so layer positions and test clicks come from one source. WriteClickPlaces edits files the game
 * reads, so it belongs before Start.
 */
#include "tests/support/logic/ClickFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/logic/GameLogicHarness.h"

namespace TestSupport
{
namespace
{

// Attributes are spliced in verbatim before the closing slash, so an empty string leaves only an
// extra space.
std::string Layer(const std::string& name, const std::string& position, const std::string& size,
                  const std::string& attributes = "", const std::string& shader = "location/crate")
{
    return "<" + name + " position=\"" + position + "\" size=\"" + size + "\" shader=\"" + shader +
           "\" color=\"1 1 1 1\" " + attributes + "/>";
}

// A 60 x 60 layer centred on the spot.
std::string SpotLayer(const std::string& name, const std::string& attributes = "")
{
    // The position is the lower-left corner. The rope spot (50, 600) gives "20 570", so the 60 x
    // 60 layer spans x 20 to 80 and y 570 to 630 around the spot.
    const ClickSpot spot = Spot(name);
    return Layer(name, std::to_string(spot.x - 30) + " " + std::to_string(spot.y - 30), "60 60",
                 attributes);
}

// parent/child: the child is the spot, under a one-unit parent at the origin.
std::string NestedSpot(const std::string& path, const std::string& attributes = "")
{
    // The spot is looked up by the whole path, such as "a/b" at (610, 600). The child gets
    // SpotLayer's 60 x 60 placement inside a 1 x 1 parent element at the origin.
    const std::size_t slash = path.find('/');
    const std::string parent = path.substr(0, slash);
    const std::string child = path.substr(slash + 1);
    const ClickSpot spot = Spot(path);
    return "<" + parent + " position=\"0 0\" size=\"1 1\" shader=\"location/crate\">" +
           Layer(child, std::to_string(spot.x - 30) + " " + std::to_string(spot.y - 30), "60 60",
                 attributes) +
           "</" + parent + ">";
}

std::string Counter(const std::string& function, const std::string& variable)
{
    // Each call appends one "x" to the variable, so two calls of the bell function leave
    // "clicks_bell" as "xx".
    return "function " + function + "(p) p:set_var('" + variable + "', p:get_var('" + variable +
           "') .. 'x') end\n";
}

std::string YardXml()
{
    // The background fills 1024 x 768, and the drop zones follow the spots in a fixed order.
    // Several zones overlap. lock_b (x 60 to 160, y 260 to 360) lies inside shed (x 0 to 400, y
    // 200 to 500). hay runs from x 120 to 540, past the shed's edge. trough (x 650 to 850) and
    // pump (from x 760) share x 760 to 850 and y 300 to 380.
    return "<scene><layers>" + Layer("back", "0 0", "1024 768", "", "location/back") +
           SpotLayer("rope") + SpotLayer("sack", "inventory_item=\"shell\"") +
           SpotLayer("barrel", "inventory_item=\"lantern\" go_to=\"pier\"") +
           SpotLayer("ghost", "inventory_item=\"nothing\"") +
           SpotLayer("sign", "comment=\"sign\"") + SpotLayer("shed_door", "subscreen=\"loft\"") +
           SpotLayer("gate", "go_to=\"pier\" go_to_sound=\"sounds/ui/book_close\"") +
           NestedSpot("a/b") + SpotLayer("bell", "always_allow_clicks=\"1\"") +
           SpotLayer("bench", "do_not_discard_item=\"1\"") +
           // The drop zones, each registered after the one before.
           Layer("shed", "0 200", "400 300", "accepts_items=\"key|rope\"", "location/lid") +
           Layer("lock_b", "60 260", "100 100", "accepts_items=\"key\"") +
           Layer("hay", "120 320", "420 60", "accepts_items=\"rope\"", "location/lid") +
           Layer("trough", "650 200", "200 180", "accepts_items=\"lantern\"", "location/lid") +
           Layer("pump", "760 300", "264 200", "accepts_items=\"rope\"") +
           "</layers><maps/><scripts><script file_name=\"court.lua\"/></scripts></scene>";
}

std::string LoftXml()
{
    // The loft is the close-up that shed_door opens, and its close_button layer is typed as a
    // button.
    return "<loft><layers>" + Layer("vorlenik", "0 0", "1024 768", "", "location/darkening") +
           Layer("close_button", "900 700", "100 50", "type=\"button\"", "location/close") +
           "</layers><maps/><scripts><script file_name=\"loft.lua\"/></scripts></loft>";
}

std::string ShopXml()
{
    // g0_2 and g2_0 are placed directly rather than through a spot, so Spot cannot find them.
    return "<scene><layers>" + SpotLayer("g0_0") + SpotLayer("g0_1") + SpotLayer("g1_0") +
           Layer("g0_2", "100 600", "60 60") + Layer("g2_0", "200 600", "60 60") +
           NestedSpot("frame/vorlenik") + NestedSpot("close_button/selection") +
           SpotLayer("shelf", "no_rapid_clicks=\"1\"") + SpotLayer("hand", "cursor=\"finger\"") +
           "</layers><animations><collect_item_ho_0/><collect_item_ho_1/></animations>"
           "<maps/><scripts/></scene>";
}

std::string ItemsXml(bool singleGroup)
{
    std::string text = "<items default_color=\"0.5 0.5 0.5 1\"";
    if (singleGroup)
        text += " single_group_mode=\"1\"";
    text += ">";
    for (const char* item : {"g0_0", "g0_1", "g0_2", "g1_0", "g2_0"})
        text += "<" + std::string(item) + " group=\"" + std::string(item, 2) +
                "\" hint_position=\"1 1\"/>";
    return text + "</items>";
}

// Only the key has drop zones. lock_b plays its own sound animated, and shed applies only under
// its condition.
constexpr const char* kCatalogue = R"(<inventory>
  <rope shader="inventory/rope"/>
  <lantern shader="inventory/lantern"/>
  <shell shader="inventory/shell"/>
  <key shader="inventory/key" sound="sounds/ui/book_open">
    <drop_zones>
      <lock_b sound="sounds/key_turn" animated_application="1"/>
      <shed condition="shed_open='1'"/>
    </drop_zones>
  </key>
</inventory>
)";

constexpr const char* kTexts = R"(<comments>
      <scenes><court><sign t="An old sign"/></court></scenes>
      <item_misuse><key>
        <shed><c1 t="The shed is shut tight"/></shed>
        <pump><c1 t="Not a pump key"/></pump>
        <trough><c1 t="The trough has no lock"/></trough>
      </key></item_misuse>
    </comments>
)";

void AddGameplayTexts(const GameLogicHarness& harness, const std::string& elements)
{
    // The elements go right after the opening gameplay tag, ahead of the sample's texts. A missing
    // or unreadable file reads as empty and so throws as well.
    const std::filesystem::path file = harness.Install() / "data" / "texts" / "texts.xml";
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t at = text.find("<gameplay>");
    if (at == std::string::npos)
        throw std::runtime_error("the sample's texts have no gameplay element");
    text.insert(at + std::string("<gameplay>").size(), elements);
    harness.Write("data/texts/texts.xml", text);
}

} // namespace

ClickSpot Spot(const std::string& name)
{
    for (const ClickSpot& spot : kYardSpots)
        if (name == spot.name)
            return spot;
    for (const ClickSpot& spot : kShopSpots)
        if (name == spot.name)
            return spot;
    throw std::invalid_argument("no spot " + name);
}

void WriteClickPlaces(const GameLogicHarness& harness, bool singleGroup)
{
    // AddStages puts these stages ahead of the sample's lighthouse stage. The court declares its
    // loft subscreen, and the stall names the items and hints files that are written below.
    harness.AddStages({
        R"(<stage place="court" scene_folder="court" scene_file="court.xml">
             <resources><list file_name="data\scenes\common\resources.xml"/></resources>
             <subscreens><loft scene_folder="loft" scene_file="loft.xml"/></subscreens>
           </stage>)",
        R"(<stage place="stall" scene_folder="stall" scene_file="stall.xml" items_file="items.xml"
                  hints_file="hints.xml">
             <resources><list file_name="data\scenes\common\resources.xml"/></resources>
           </stage>)",
        R"(<stage place="pier" scene_folder="pier" scene_file="pier.xml"/>)",
    });
    harness.Write("data/scenes/court/court.xml", YardXml());
    // The loft script defines the same key-on-lock function with its own variable, so the variable
    // that grows shows which script handled the use.
    harness.Write("data/scenes/court/court.lua",
                  Counter("ON_CLICK_a___b", "clicks_a_b") +
                      Counter("ON_CLICK_bell", "clicks_bell") +
                      Counter("ON_USE_key_ON_lock_b", "used_key_yard"));
    harness.Write("data/scenes/loft/loft.xml", LoftXml());
    harness.Write("data/scenes/loft/loft.lua", Counter("ON_USE_key_ON_lock_b", "used_key_loft"));
    harness.Write("data/scenes/stall/stall.xml", ShopXml());
    harness.Write("data/scenes/stall/items.xml", ItemsXml(singleGroup));
    harness.Write("data/scenes/stall/hints.xml", "<hints/>");
    harness.Write("data/scenes/pier/pier.xml",
                  "<scene><layers>" + Layer("back", "0 0", "1024 768", "", "location/back") +
                      "</layers><maps/><scripts/></scene>");
    harness.Write("data/inventory/inventory.xml", kCatalogue);
    // Texts go last, because this rewrites the texts file already copied from the sample.
    AddGameplayTexts(harness, kTexts);
}

} // namespace TestSupport
