/*
 * Resolves an animation child's element name to a sub-animation type id when it is built and keeps
 * a pointer to that node, so its attributes can be read later.
 */
#include "scenes/SceneSubAnimationDescription.h"

#include "engine/core/StringUtils.h"
#include "scenes/SceneServices.h"
#include "scenes/SubAnimationTypeTable.h"

namespace SceneTools
{

SceneSubAnimationDescription::SceneSubAnimationDescription(GameTools::XMLNode<char>& node)
    : m_typeId(FindSubAnimationType(node.GetName())), m_node(&node)
{
    if (m_typeId == SUB_ANIMATION_UNRESOLVED)
        AbortScene(L"SceneSubAnimationDescription: Unknown '" +
                   ZephraEngine::NarrowToWide(node.GetName()) + L"' animation type");
}

} // namespace SceneTools
