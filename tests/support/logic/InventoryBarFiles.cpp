/*
 * Produces the inventory bar's test content: the bar scene from a fixed layer list with an
 * optional InventorySceneFault applied, and a Lua script whose pop-up handlers count their calls.
 * It also produces an item catalogue with its matching shader names, linear motion curves and a
 * hidden-object location scene. The layer list is built whole and then filtered. The filter drops
 * a left-out path with its descendants and removes any attribute whose value came out empty.
 */
#include "tests/support/logic/InventoryBarFiles.h"

namespace TestSupport
{

namespace
{

XmlAttributes FlatLayer(const std::string& position, const std::string& size,
                        const std::string& type = {})
{
    XmlAttributes attributes{
        {"shader", "flat"}, {"position", position}, {"size", size}, {"color", "1 1 1 1"}};
    if (!type.empty())
        attributes.emplace_back("type", type);
    return attributes;
}

// Linear interpolation across the given number of frames, both ends included. From (0, 0) to (536,
// 0) in 5 frames, t steps by 0.25, giving x = 0, 134, 268, 402, 536.
std::vector<std::array<float, 2>> Steps(std::array<float, 2> from, std::array<float, 2> to,
                                        std::uint32_t frames)
{
    std::vector<std::array<float, 2>> offsets;
    for (std::uint32_t i = 0; i < frames; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(frames - 1);
        offsets.push_back({from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t});
    }
    return offsets;
}

} // namespace

SceneXml InventorySceneXml(const InventorySceneFault& fault)
{
    // Returns the bad control type only for the layer named in wrongType; every other layer keeps
    // its good type.
    const auto typeOf =
        [&](const std::string& name, const std::string& good, const std::string& bad)
    { return fault.wrongType == name ? bad : good; };
    // Zero-sized layers without shaders only group and offset their children; slots_parent moves
    // every slot 100 units to the right.
    const std::vector<std::pair<std::string, XmlAttributes>> layers = {
        {"inventory", {{"position", "0 0"}, {"size", "0 0"}}},
        {"inventory/slots_parent", {{"position", "100 0"}, {"size", "0 0"}}},
        {"inventory/slots_parent/slots_slide_parent", {{"position", "0 0"}, {"size", "0 0"}}},
        {"inventory/slots_parent/slots_slide_parent/slots_scroll_parent",
         {{"position", "0 0"}, {"size", "0 0"}}},
        {"inventory/lock", FlatLayer("20 80", "20 20", typeOf("lock", "check_box", "button"))},
        {"inventory/scroll_left_button",
         FlatLayer("40 10", "30 40", typeOf("scroll_left_button", "button", "check_box"))},
        {"inventory/scroll_right_button",
         FlatLayer("700 10", "30 40", typeOf("scroll_right_button", "button", "check_box"))},
        {"give_item_pop_up", FlatLayer("200 200", "300 200")},
        {"give_item_pop_up/window", {{"position", "0 0"}, {"size", "0 0"}}},
        {"give_item_pop_up/window/background", {{"position", "0 0"}, {"size", "0 0"}}},
        {"give_item_pop_up/window/background/item_place", FlatLayer("40 30", "64 64")},
        {"give_item_pop_up/window/background/you_got_label",
         {{"position", "10 150"},
          {"size", "280 30"},
          {"type", fault.wrongType == "you_got_label" ? "" : "text_label"}}},
    };
    SceneXml scene;
    for (const auto& [path, attributes] : layers)
    {
        // The same prefix test as the interface scene: the trailing slash spares siblings whose
        // names merely start alike.
        if (!fault.leaveOut.empty() &&
            (path == fault.leaveOut || path.rfind(fault.leaveOut + "/", 0) == 0))
            continue;
        XmlAttributes kept;
        // Dropping empty values makes the you_got_label fault's empty type an absent attribute,
        // not type="", so the label becomes a plain window.
        for (const auto& attribute : attributes)
            if (!attribute.second.empty())
                kept.push_back(attribute);
        scene.Layer(path, kept);
    }
    scene.Script("inventory.lua");
    return scene;
}

std::string InventoryPopUpScript()
{
    std::string text;
    // Defines ON_OPEN_GIVE_ITEM_POPUP and ON_CLOSE_GIVE_ITEM_POPUP. Each appends "x" to its probe
    // variable, so the probe's length counts the calls.
    for (const char* name : {"open", "close"})
    {
        const std::string probe = std::string("probe_") + name;
        std::string function = std::string("ON_") + (name[0] == 'o' ? "OPEN" : "CLOSE");
        text += "function " + function + "_GIVE_ITEM_POPUP(p) p:set_var('" + probe +
                "', p:get_var('" + probe + "') .. 'x') end\n";
    }
    return text;
}

// item0 to item9 each use a shader of their own name. The amulet has three parts and one drop
// zone, and the key has two drop zones. BarItemShaders must list these same shader names.
std::string BarInventoryXml()
{
    std::string text = "<inventory>";
    for (int i = 0; i < 10; ++i)
    {
        const std::string name = "item" + std::to_string(i);
        text += "<" + name + " shader=\"" + name + "\"/>";
    }
    text += R"(<amulet shader="amulet"><drop_zones><altar/></drop_zones><parts>)"
            R"(<amulet_a shader="amulet"/><amulet_b shader="amulet"/><amulet_c shader="amulet"/>)"
            R"(</parts></amulet>)"
            R"(<key shader="key"><drop_zones><lock/><chest/></drop_zones></key>)";
    return text + "</inventory>";
}

// The list follows the catalogue's order, ten single items and then amulet and key, twelve names
// in all.
std::vector<std::string> BarItemShaders()
{
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i)
        names.push_back("item" + std::to_string(i));
    names.push_back("amulet");
    names.push_back("key");
    return names;
}

std::vector<std::pair<std::string, ZemlfModel>> BarCurveModels()
{
    // A scroll page moves 536 units horizontally in either direction. The slide rises from y =
    // -100 to 0 in ten steps of 10.
    return {
        {"gameplay/ui/inventory/scroll_left", CurveZemlf(Steps({0, 0}, {-536, 0}, 5))},
        {"gameplay/ui/inventory/scroll_right", CurveZemlf(Steps({0, 0}, {536, 0}, 5))},
        {"gameplay/ui/inventory/slide", CurveZemlf(Steps({0, -100}, {0, 0}, 11))},
    };
}

SceneXml HoLocationXml(const std::vector<std::pair<std::string, std::array<float, 2>>>& items)
{
    SceneXml scene;
    scene.Layer("room", {{"position", "0 0"}, {"size", "0 0"}});
    for (const auto& [name, place] : items)
        scene.Layer("room/" + name,
                    FlatLayer(std::to_string(place[0]) + " " + std::to_string(place[1]), "40 40"));
    scene.Animation("collect_item_ho_0").Animation("collect_item_ho_1");
    return scene;
}

} // namespace TestSupport
