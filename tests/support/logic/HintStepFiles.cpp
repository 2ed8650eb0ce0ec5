/*
 * Builds the porch, nook and attic content as text and writes it over the harness's copy of the
 * sample. It then patches three sample files in place: the quests, the navigation graph and the
 * texts. Scene geometry comes from the header's constant tables, so tests and content read the
 * same numbers. Each patch finds a known fragment of the sample and splices text around it,
 * throwing when the fragment is absent, so WriteHintPlaces must run on unchanged sample files
 * before Start.
 */
#include "tests/support/logic/HintStepFiles.h"

#include <stdexcept>

#include "tests/support/SceneXml.h"
#include "tests/support/TempDir.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tests/support/logic/SearchFiles.h"

namespace TestSupport
{

namespace
{

// Truncates toward zero instead of formatting the float: 200.0f gives "200", and 12.7f would give
// "12".
std::string Number(float value)
{
    return std::to_string(static_cast<int>(value));
}

// Every hint layer gets the "location/crate" shader and opaque white; only position, size and the
// optional cursor differ. For example, "gate" gives position "600 100", size "120 160" and cursor
// "arrow_back".
XmlAttributes LayerAttributes(const HintLayer& layer)
{
    XmlAttributes attributes = {{"shader", "location/crate"},
                                {"position", Number(layer.x) + " " + Number(layer.y)},
                                {"size", Number(layer.width) + " " + Number(layer.height)},
                                {"color", "1 1 1 1"}};
    if (layer.cursor != nullptr)
        attributes.emplace_back("cursor", layer.cursor);
    return attributes;
}

// Filler and control layers use the "location/lid" shader, not the hint layers' "location/crate".
XmlAttributes Flat(const std::string& position, const std::string& size)
{
    return {
        {"shader", "location/lid"}, {"position", position}, {"size", size}, {"color", "1 1 1 1"}};
}

std::string PorchXml()
{
    SceneXml scene;
    scene.Layer("back", Flat("0 0", "1024 768"));
    for (const HintLayer& layer : kPorchLayers)
        scene.Layer(layer.name, LayerAttributes(layer));
    // The "subscreen" attribute ties this 60 x 60 spot at (900, 600) to the nook close-up declared
    // in the porch stage's subscreens.
    XmlAttributes nook = Flat("900 600", "60 60");
    nook.emplace_back("subscreen", "nook");
    scene.Layer("nook_spot", nook);
    XmlAttributes lever = Flat("20 20", "60 60");
    lever.emplace_back("mini_game_name", "crank");
    // Written disabled, so the crank minigame cannot start until a test enables the lever layer.
    lever.emplace_back("enabled", "0");
    scene.Layer("lever", lever);
    return scene.Text();
}

std::string NookXml()
{
    SceneXml scene("nook");
    scene.Layer("vorlenik", Flat("0 0", "1024 768"));
    // The layer is named "box" to match the click_layer of the nook's hint_box quest written by
    // PorchQuests.
    scene.Layer(kNookBox.name, LayerAttributes(kNookBox));
    XmlAttributes close = Flat("900 700", "100 50");
    close.emplace_back("type", "button");
    // The navigation graph leads from the nook back to the porch through this layer.
    scene.Layer("close_button", close);
    return scene.Text();
}

// Writes one click quest per kPorchQuests entry inside <porch>. For example, {"hint_rope",
// "bench", "rope"} gives <hint_rope type="click" click_layer="bench"
// highlight_inventory_item="rope"/>, and a null item drops that attribute.
std::string PorchQuests()
{
    std::string text = "  <porch>\n";
    for (const HintQuest& quest : kPorchQuests)
    {
        text += "    <" + std::string(quest.name) + " type=\"click\" click_layer=\"" + quest.layer +
                "\"";
        if (quest.item != nullptr)
            text += " highlight_inventory_item=\"" + std::string(quest.item) + "\"";
        text += "/>\n";
    }
    return text + "  </porch>\n  <nook><hint_box type=\"click\" click_layer=\"box\"/></nook>\n";
}

// The whole points group carries the condition attic_hint='1', so any other value leaves the file
// without points. Each circle becomes one point, e.g. position "100 200" with radius "90".
std::string AtticHints()
{
    std::string text = "<hints><points condition=\"attic_hint='1'\">";
    for (const HintCircle& point : kAtticPoints)
        text += "<point position=\"" + Number(point.x) + " " + Number(point.y) + "\" radius=\"" +
                Number(point.radius) + "\"/>";
    return text + "</points></hints>";
}

// Only the first occurrence is replaced. A missing fragment throws, so a changed sample stops the
// test.
void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        throw std::runtime_error("not found: " + from);
    text.replace(at, from.size(), to);
}

} // namespace

// The elements go just before the closing </quests> tag, so they become the last children and the
// sample's own quests stay.
void AddQuests(const GameLogicHarness& harness, const std::string& elements)
{
    std::string text = ReadWholeFile(harness.Install() / "data" / "hint_system" / "quest_se.xml");
    Replace(text, "</quests>", elements + "</quests>");
    harness.Write("data/hint_system/quest_se.xml", text);
}

void WriteHintPlaces(GameLogicHarness& harness)
{
    harness.AddStages({
        R"(<stage place="porch" scene_folder="porch" scene_file="porch.xml">
             <subscreens><nook scene_folder="nook" scene_file="nook.xml"/></subscreens>
             <mini_games>
               <crank type="script_stub" complete_mini_game_variable="crank_done"/>
             </mini_games>
           </stage>)",
        SearchStage("attic"),
    });
    harness.Write("data/scenes/porch/porch.xml", PorchXml());
    harness.Write("data/scenes/nook/nook.xml", NookXml());
    WriteSearchLocation(harness, "attic");
    harness.Write("data/scenes/attic/hints.xml", AtticHints());
    AddQuests(harness, PorchQuests());

    const std::filesystem::path navigation =
        harness.Install() / "data" / "hint_system" / "navigation_se.xml";
    std::string graph = ReadWholeFile(navigation);
    // The porch's empty node becomes one with an edge to the harbour through "bench", and a new
    // nook node leads back to the porch through "close_button". This throws unless the sample
    // writes the porch node exactly so.
    Replace(graph, "<porch map_location=\"porch\"/>",
            "<porch map_location=\"porch\"><harbour layer=\"bench\"/></porch>"
            "<nook><porch layer=\"close_button\"/></nook>");
    harness.Write("data/hint_system/navigation_se.xml", graph);

    const std::filesystem::path texts = harness.Install() / "data" / "texts" / "texts.xml";
    std::string text = ReadWholeFile(texts);
    // First in the file: a key's first text wins.
    Replace(text, "<gameplay>",
            std::string("<gameplay><ui><hint_unavailable t=\"") + kHintUnavailable +
                "\"/><skip_unavailable t=\"" + kSkipUnavailable + "\"/></ui>");
    harness.Write("data/texts/texts.xml", text);
}

} // namespace TestSupport
