/*
 * Applies a layer node's "enabled" and "position" attributes to the layer's GUI control and
 * sprite; each one is changed only when the node has it.
 */
#include "scenes/SceneWindowSubAnimation.h"

#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/ParseSceneValue.h"
#include "tools/Sprite2D.h"

namespace SceneTools
{

SceneWindowSubAnimation::SceneWindowSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
    // Only flags change from frame to frame.
    m_idleWhenSettled = true;
}

void SceneWindowSubAnimation::Change(GameTools::XMLNode<char>& node, float /*layerTime*/,
                                     float /*startTime*/, float /*startOffset*/)
{
    BeginChange();
    ZephraEngine::GUIWindow* control = m_sprite->GetControl();
    if (control == nullptr)
    {
        // Without a GUI control neither attribute is read, position included, and the
        // sub-animation is marked initial.
        m_initial = true;
        return;
    }
    ReadEnabled(node, *m_variables, *control);
    if (node.HasAttribute("position"))
    {
        ZephraEngine::Vector2 position;
        ReadSceneVec2(node, "position", *m_variables, position);
        // The position is applied to the sprite, not to the control.
        m_sprite->SetPosition(position);
    }
}

void SceneWindowSubAnimation::ReadEnabled(GameTools::XMLNode<char>& node,
                                          const SceneVariableManager& variables,
                                          ZephraEngine::GUIWindow& control)
{
    if (!node.HasAttribute("enabled"))
        return;
    // This starts from the control's own flag, so that is the value SetEnabled gets if
    // ReadSceneBool leaves it as passed.
    bool enabled = control.IsOwnEnabled();
    ReadSceneBool(node, "enabled", variables, enabled);
    control.SetEnabled(enabled);
}

} // namespace SceneTools
