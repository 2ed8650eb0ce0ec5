/*
 * Wraps a named XML node and makes one sub-animation description for each child element. The node
 * pointer is kept for later reads.
 */
#include "scenes/SceneAnimationDescription.h"

namespace SceneTools
{

SceneAnimationDescription::SceneAnimationDescription(GameTools::XMLNode<char>& node)
    : m_name(node.GetName()), m_node(&node)
{
    for (const auto* child : node.GetChildren())
    {
        // Text between elements has no name.
        if (child->name[0] == '\0')
            continue;
        m_subAnimations.push_back(std::make_unique<SceneSubAnimationDescription>(*child->node));
    }
}

} // namespace SceneTools
