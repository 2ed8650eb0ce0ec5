/*
 * Builds the glint suites' scene and glints file with the location XML builders. GlintRoomScene
 * chains Layer calls on a SceneXml, where slash-separated paths nest layers under earlier ones,
 * then attaches a two-point movement animation and maps an event to it. GlintsXml and GlintEntry
 * produce the glints text from LevelEntry items.
 */
#include "tests/support/GlintXml.h"

namespace TestSupport
{

namespace
{

// A quad starts with transparent black vertices: show the picture as it is.
XmlAttributes Flat(const std::string& position, XmlAttributes extra = {})
{
    XmlAttributes attributes = {
        {"shader", "flat"}, {"position", position}, {"size", "100 50"}, {"color", "1 1 1 1"}};
    // Extra attributes are appended after the four defaults, not merged, so a repeated name
    // appears twice.
    attributes.insert(attributes.end(), extra.begin(), extra.end());
    return attributes;
}

} // namespace

SceneXml GlintRoomScene()
{
    SceneXml scene("room");
    scene.Layer("back", {{"shader", "back"}, {"size", "800 600"}, {"color", "1 1 1 1"}})
        .Layer("frame", {{"position", "50 40"}})
        .Layer("frame/inner", {{"position", "30 20"}})
        .Layer("frame/inner/chest", Flat("100 60"))
        .Layer("cart", Flat("400 100", {{"maps", "carts"}}))
        .Layer("cupboard", {{"enabled", "0"}})
        .Layer("cupboard/shelf", Flat("600 300"))
        .Layer("lamp", Flat("300 400"));
    // At speed 100, the move from (400, 100) to (700, 100) covers 300 units in 3 seconds.
    XmlElement movement{"movement", {{"speed", "100"}}, {}, {}};
    XmlElement& points = movement.Add("points");
    points.Add("point").text = "400 100";
    points.Add("point").text = "700 100";
    scene.AnimationElements("roll", {movement});
    scene.Map("carts", {{"roll_cart", "roll"}});
    return scene;
}

std::string GlintsXml(const std::vector<LevelEntry>& glints)
{
    std::string text = "<glints>";
    for (const LevelEntry& glint : glints)
        text += glint.Text();
    return text + "</glints>";
}

LevelEntry GlintEntry(const std::string& name, const std::string& layer, const std::string& offset)
{
    LevelEntry entry{name, {{"layer", layer}}, {}};
    if (!offset.empty())
        entry.attributes.emplace_back("offset", offset);
    return entry;
}

} // namespace TestSupport
