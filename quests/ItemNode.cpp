#include "quests/ItemNode.h"

#include <cstring>

namespace VovizUrozez
{

ItemNode::ItemNode(const GameTools::XMLNode<char>& node) : name(node.GetName())
{
    const struct
    {
        const char* name;
        const Attribute* ItemNode::*slot;
    } known[] = {
        {"group", &ItemNode::group},
        {"layer_full_name", &ItemNode::layerFullName},
        {"silhouette_name", &ItemNode::silhouetteName},
        {"hint_position", &ItemNode::hintPosition},
        {"group_font", &ItemNode::groupFont},
        {"color", &ItemNode::color},
        {"revert_color_condition", &ItemNode::revertColorCondition},
    };
    for (const Attribute* attribute : node.GetAttributes())
    {
        for (const auto& entry : known)
        {
            if (std::strcmp(attribute->name, entry.name) == 0)
            {
                if (this->*entry.slot == nullptr)
                    this->*entry.slot = attribute;
                break;
            }
        }
    }
}

std::string ItemNode::Text(const Attribute* attribute, const std::string& fallback)
{
    if (attribute == nullptr)
        return fallback;
    return attribute->value != nullptr ? attribute->value : std::string();
}

} // namespace VovizUrozez
