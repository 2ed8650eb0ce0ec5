/*
 * Reads one location entry from its XML node: a required place name, an optional items path and
 * the list of named subscreens.
 */
#include "quests/LocationInfo.h"

#include "quests/QuestLog.h"

namespace VovizUrozez
{

LocationInfo::LocationInfo(GameTools::XMLNode<char>& node) : SceneInfoBase(node)
{
    if (!node.HasAttribute("place"))
        AbortMissingAttribute(node, "place");
    node.ReadStringAttribute("place", place);
    if (node.HasAttribute("items_file"))
    {
        std::string file;
        node.ReadStringAttribute("items_file", file);
        itemsPath = "data\\scenes\\" + sceneFolder;
        // A backslash is added only when neither side has one. Folder "forest" and file
        // "items.xml" give data\scenes\forest\items.xml.
        if (itemsPath.back() != '\\' && (file.empty() || file.front() != '\\'))
            itemsPath += '\\';
        itemsPath += file;
    }
    if (GameTools::XMLNode<char>* list = node.GetChild("subscreens"); list != nullptr)
    {
        for (const auto* child : list->GetChildren())
        {
            if (child->node->GetName()[0] != '\0')
                subscreens.push_back(std::make_unique<SubscreenInfo>(*child->node));
        }
    }
}

} // namespace VovizUrozez
