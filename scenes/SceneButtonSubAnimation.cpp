/*
 * Gives a button layer's control its hover source from the "selection" attribute, a layer name
 * resolved through the layer container.
 */
#include "scenes/SceneButtonSubAnimation.h"

#include <string>

#include "engine/gui/GUIButton.h"
#include "scenes/FindLayerControl.h"
#include "scenes/ParseSceneValue.h"
#include "tools/Sprite2D.h"

namespace SceneTools
{

SceneButtonSubAnimation::SceneButtonSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context), m_container(context.container)
{
    // Only flags change from frame to frame.
    m_idleWhenSettled = true;
}

void SceneButtonSubAnimation::Change(GameTools::XMLNode<char>& node, float /*layerTime*/,
                                     float /*startTime*/, float /*startOffset*/)
{
    BeginChange();
    auto* button = dynamic_cast<ZephraEngine::GUIButton*>(m_sprite->GetControl());
    if (button == nullptr)
    {
        // Marked initial, the slot stays out of the active list at the next FindActiveSlots.
        m_initial = true;
        return;
    }
    // Without the attribute, the hover source stays as it was. The name goes through the scene
    // variables before the layer lookup.
    if (node.HasAttribute("selection"))
    {
        std::string name;
        ReadSceneString(node, "selection", *m_variables, name);
        button->SetHoverSource(FindLayerControl(m_container, *m_layer, name));
    }
}

} // namespace SceneTools
