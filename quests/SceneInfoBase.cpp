#include "quests/SceneInfoBase.h"

#include "quests/QuestLog.h"

namespace VovizUrozez
{

namespace
{

// Built as the level list's content expects: the separator after the scenes
// folder is doubled, which the file manager reads as one.
std::string ScenePath(const std::string& folder, const std::string& file)
{
    return "data\\scenes\\\\" + folder + "\\" + file;
}

} // namespace

void SceneInfoBase::AbortMissingAttribute(GameTools::XMLNode<char>& node, const char* attribute)
{
    QuestAbort(L"levels.xml: '" + Wide(node.GetName()) + L"' has no '" + Wide(attribute) +
               L"' attribute");
}

SceneInfoBase::SceneInfoBase(GameTools::XMLNode<char>& node)
{
    for (const char* required : {"scene_folder", "scene_file"})
    {
        if (!node.HasAttribute(required))
            AbortMissingAttribute(node, required);
    }
    node.ReadStringAttribute("scene_folder", sceneFolder);
    std::string file;
    node.ReadStringAttribute("scene_file", file);
    scenePath = ScenePath(sceneFolder, file);
    if (node.HasAttribute("glints_file"))
    {
        node.ReadStringAttribute("glints_file", file);
        glintsPath = ScenePath(sceneFolder, file);
    }
    if (node.HasAttribute("hints_file"))
    {
        node.ReadStringAttribute("hints_file", file);
        hintsPath = ScenePath(sceneFolder, file);
    }
}

} // namespace VovizUrozez
