/*
 * Applies a scene animation step to a check-box layer: the button's part of the change runs first,
 * then the "checked" attribute, if present, sets the check box's state.
 */
#include "scenes/SceneCheckBoxSubAnimation.h"

#include "engine/gui/GUICheckBox.h"
#include "scenes/ParseSceneValue.h"
#include "tools/Sprite2D.h"

namespace SceneTools
{

SceneCheckBoxSubAnimation::SceneCheckBoxSubAnimation(const SubAnimationContext& context)
    : SceneButtonSubAnimation(context)
{
}

void SceneCheckBoxSubAnimation::Change(GameTools::XMLNode<char>& node, float layerTime,
                                       float startTime, float startOffset)
{
    SceneButtonSubAnimation::Change(node, layerTime, startTime, startOffset);
    // A control that is not a check box ends the change after the button part, with m_initial set.
    auto* checkBox = dynamic_cast<ZephraEngine::GUICheckBox*>(m_sprite->GetControl());
    if (checkBox == nullptr)
    {
        m_initial = true;
        return;
    }
    if (node.HasAttribute("checked"))
    {
        // The current state is the default, so if ReadSceneBool leaves it unchanged, SetChecked
        // writes the same value back.
        bool checked = checkBox->IsChecked();
        ReadSceneBool(node, "checked", *m_variables, checked);
        checkBox->SetChecked(checked);
    }
}

} // namespace SceneTools
