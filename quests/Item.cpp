/*
 * Parses the hint position's two floats; it stays (0, 0) when the node has none.
 */
#include "quests/Item.h"

namespace VovizUrozez
{

ZephraEngine::Vector2 Item::GetHintPosition() const
{
    float position[2] = {0.0f, 0.0f};
    ItemNode::ReadFloats(m_hintPosition, position, 2);
    return {position[0], position[1]};
}

} // namespace VovizUrozez
