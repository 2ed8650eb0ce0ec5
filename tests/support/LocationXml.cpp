/*
 * Builds the scene and level-list text that location tests load. RecordingScript yields Lua
 * handlers that log their own calls, SubscreenScene and MapScene lay out SceneXml trees,
 * LevelEntry::Text turns a nested element tree into text, MapNamesXml writes the location list and
 * OnePlaceHintFiles produces the hint files a profile reset reads. Attribute values pass through
 * XmlEscaped, while element names and attribute keys are inserted as given.
 */
#include "tests/support/LocationXml.h"

#include "tests/support/QuestFiles.h"

namespace TestSupport
{

std::string RecordingScript(const std::string& tag, const std::vector<std::string>& functions)
{
    std::string text;
    for (const std::string& function : functions)
        text += "function " + function + "(p) Write('" + tag + " " + function + "') end\n";
    return text;
}

namespace
{

// A quad starts with transparent black vertices: show the picture as it is.
XmlAttributes Flat(const std::string& position, const std::string& size)
{
    return {{"shader", "flat"}, {"position", position}, {"size", size}, {"color", "1 1 1 1"}};
}

} // namespace

SceneXml SubscreenScene(const std::string& script, SubscreenFault fault,
                        const std::string& rootName)
{
    SceneXml scene(rootName);
    // Each fault alters one part only: NoDarkening drops the vorlenik layer, CloseButtonNotButton
    // keeps the close button without a type, NoCloseButton drops it; None keeps all three layers.
    if (fault != SubscreenFault::NoDarkening)
        scene.Layer("vorlenik", Flat("0 0", "800 600"));
    scene.Layer("picture", Flat("200 150", "400 300"));
    XmlAttributes button = Flat("650 500", "100 50");
    if (fault != SubscreenFault::CloseButtonNotButton)
        button.emplace_back("type", "button");
    if (fault != SubscreenFault::NoCloseButton)
        scene.Layer("close_button", button);
    // An empty script adds no Script entry at all.
    if (!script.empty())
        scene.Script(script);
    return scene;
}

std::string LevelEntry::Text() const
{
    std::string text = "<" + name;
    for (const auto& [key, value] : attributes)
        text += " " + key + "=\"" + XmlEscaped(value) + "\"";
    // An element without children closes itself, so name "a" with attribute k=v gives <a k="v"/>;
    // with children their texts are joined recursively with no whitespace between them.
    if (children.empty())
        return text + "/>";
    text += ">";
    for (const LevelEntry& child : children)
        text += child.Text();
    return text + "</" + name + ">";
}

LevelEntry SubscreenEntry(const std::string& name, const std::string& folder,
                          std::vector<LevelEntry> children)
{
    // The file name repeats the folder: folder "cellar" gives scene_folder="cellar" and
    // scene_file="cellar.xml".
    return {name, {{"scene_folder", folder}, {"scene_file", folder + ".xml"}}, std::move(children)};
}

SceneXml MapScene(const std::vector<std::string>& keys, const std::string& script,
                  const std::string& skipLabel)
{
    SceneXml scene;
    scene.Layer("root_container", {{"position", "0 0"}, {"size", "800 600"}});
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const std::string slot = "root_container/" + keys[i] + "/slot";
        // Slots lie 150 apart from x 100, so keys 0, 1 and 2 sit at 100, 250 and 400; the label
        // shares its picture's position.
        const std::string x = std::to_string(100 + 150 * i);
        scene.Layer(slot + "/opened_picture", Flat(x + " 300", "100 100"));
        // Only the label of skipLabel's key is dropped; its opened_picture stays.
        if (keys[i] != skipLabel)
            scene.Layer(slot + "/scene_name_label", {{"position", x + " 300"}, {"size", "100 20"}});
    }
    if (!script.empty())
        scene.Script(script);
    return scene;
}

std::string MapNamesXml(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string text = "<map_scenes>";
    for (const auto& [key, name] : entries)
        text += "<" + key + " name=\"" + XmlEscaped(name) + "\"/>";
    return text + "</map_scenes>";
}

std::vector<std::pair<std::string, std::string>> OnePlaceHintFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    // Both gameplays get the same pair, so four files result: a navigation and a quest file each
    // for "se" and "mn".
    for (const char* gameplay : {"se", "mn"})
    {
        const std::string folder = "data/hint_system/";
        files.emplace_back(folder + "navigation_" + gameplay + ".xml",
                           NavigationFile("<street map_location=\"street\"/>"));
        files.emplace_back(folder + "quest_" + gameplay + ".xml",
                           QuestFile("q", "<street><q type=\"dialog\" dialog=\"d\"/></street>"));
    }
    return files;
}

} // namespace TestSupport
