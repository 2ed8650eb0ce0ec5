#include "scenes/SceneAnimationDescription.h"

namespace SceneTools
{

SceneAnimationDescription::SceneAnimationDescription(GameTools::XMLNode<char>& node)
    : m_name(node.GetName()), m_node(&node)
{
}

} // namespace SceneTools
