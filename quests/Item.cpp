#include "quests/Item.h"

#include "engine/core/StringUtils.h"

namespace VovizUrozez
{

Item::Item(GameTools::XMLNode<char>& node) : m_name(node.GetName())
{
    node.ReadStringAttribute("layer_full_name", m_layerFullName);
    if (const char* position = node.GetAttribute("hint_position"); position != nullptr)
    {
        float values[2] = {0.0f, 0.0f};
        ZephraEngine::ParseFloats(position, values, 2);
        m_hintPosition = {values[0], values[1]};
    }
    node.ReadStringAttribute("silhouette_name", m_silhouetteName);
}

} // namespace VovizUrozez
