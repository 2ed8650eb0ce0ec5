#include "quests/Item.h"

#include "quests/ItemNode.h"

namespace VovizUrozez
{

Item::Item(const ItemNode& node)
    : m_name(node.name), m_hintPosition(ItemNode::Value(node.hintPosition))
{
    if (node.layerFullName != nullptr)
        m_layerFullName = ItemNode::Text(node.layerFullName);
    if (node.silhouetteName != nullptr)
        m_silhouetteName = ItemNode::Text(node.silhouetteName);
}

ZephraEngine::Vector2 Item::GetHintPosition() const
{
    float position[2] = {0.0f, 0.0f};
    ItemNode::ReadFloats(m_hintPosition, position, 2);
    return {position[0], position[1]};
}

} // namespace VovizUrozez
