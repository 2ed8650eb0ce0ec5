#include "quests/Item.h"

#include "engine/core/StringUtils.h"
#include "quests/ItemNode.h"

namespace VovizUrozez
{

Item::Item(const ItemNode& node)
    : m_name(node.name), m_layerFullName(ItemNode::Text(node.layerFullName)),
      m_silhouetteName(ItemNode::Text(node.silhouetteName))
{
    if (const char* position = ItemNode::Value(node.hintPosition); position != nullptr)
        m_hintPosition = ZephraEngine::ParseVec2(position);
}

} // namespace VovizUrozez
