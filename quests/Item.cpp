#include "quests/Item.h"

#include "quests/ItemNode.h"

namespace VovizUrozez
{

Item::Item(const ItemNode& node) : m_name(node.name)
{
    if (node.layerFullName != nullptr)
        m_layerFullName = ItemNode::Text(node.layerFullName);
    if (node.silhouetteName != nullptr)
        m_silhouetteName = ItemNode::Text(node.silhouetteName);
    if (node.hintPosition != nullptr)
    {
        float position[2] = {0.0f, 0.0f};
        ItemNode::ReadFloats(ItemNode::Value(node.hintPosition), position, 2);
        m_hintPosition = {position[0], position[1]};
    }
}

} // namespace VovizUrozez
