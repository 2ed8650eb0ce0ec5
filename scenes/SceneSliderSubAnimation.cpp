/*
 * Applies a node's change to the slider control on this layer's sprite. The fields are applied in
 * this order: enabled, thumb and step buttons, step, the thumb's track ends, inversion, then tick
 * count and tick. Each numeric field is read into a copy of the slider's current value and then
 * written back. Button paths are read through the scene variables and resolved by FindLayerControl
 * against this layer, within the container kept from the context. If the control is not a slider,
 * the sub-animation is marked initial and nothing else changes.
 */
#include "scenes/SceneSliderSubAnimation.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/core/StringUtils.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUISlider.h"
#include "scenes/FindLayerControl.h"
#include "scenes/ParseSceneValue.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneWindowSubAnimation.h"
#include "tools/Sprite2D.h"

namespace SceneTools
{

// m_container is kept only for FindButton's lookups.
SceneSliderSubAnimation::SceneSliderSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context), m_container(context.container)
{
    // Only flags change from frame to frame.
    m_idleWhenSettled = true;
}

void SceneSliderSubAnimation::Change(GameTools::XMLNode<char>& node, float /*layerTime*/,
                                     float /*startTime*/, float /*startOffset*/)
{
    // BeginChange runs before the control check, so a control that is not a slider still goes
    // through it.
    BeginChange();
    auto* slider = dynamic_cast<ZephraEngine::GUISlider*>(m_sprite->GetControl());
    if (slider == nullptr)
    {
        m_initial = true;
        return;
    }
    SceneWindowSubAnimation::ReadEnabled(node, *m_variables, *slider);
    if (node.HasAttribute("toddler"))
        slider->SetToddler(FindButton(node, "toddler"));
    if (node.HasAttribute("increase_button"))
        slider->SetIncreaseButton(FindButton(node, "increase_button"));
    if (node.HasAttribute("decrease_button"))
        slider->SetDecreaseButton(FindButton(node, "decrease_button"));

    std::uint32_t step = slider->GetStep();
    ReadSceneUInt(node, "navigation_buttons_power", *m_variables, step);
    slider->SetStep(step);
    ZephraEngine::Vector2 position = slider->GetToddlerMinimum();
    ReadSceneVec2(node, "toddler_min_position", *m_variables, position);
    slider->SetToddlerMinimum(position);
    position = slider->GetToddlerMaximum();
    ReadSceneVec2(node, "toddler_max_position", *m_variables, position);
    slider->SetToddlerMaximum(position);
    bool inverted = slider->IsInverted();
    ReadSceneBool(node, "inverted", *m_variables, inverted);
    slider->SetInverted(inverted);

    // The count first, so a tick given with it is kept below the new count.
    ReadTickCount(node, *slider);
    if (node.HasAttribute("tick"))
    {
        std::uint32_t tick = 0;
        ReadSceneUInt(node, "tick", *m_variables, tick);
        // The tick is capped at the last index: with a count of 5, a tick of 9 becomes 4.
        slider->SetTick(std::min(tick, slider->GetTickCount() - 1));
    }
}

void SceneSliderSubAnimation::ReadTickCount(GameTools::XMLNode<char>& node,
                                            ZephraEngine::GUISlider& slider)
{
    if (!node.HasAttribute("tick_count"))
        return;
    std::string value;
    ReadSceneString(node, "tick_count", *m_variables, value);
    std::size_t first = 0;
    // Leading spaces and one plus sign are skipped before the first-digit check, so " +12" passes
    // while "-3", "x" and an empty value are logged.
    while (first < value.size() && std::isspace(static_cast<unsigned char>(value[first])) != 0)
        ++first;
    if (first < value.size() && value[first] == '+')
        ++first;
    if (first == value.size() || value[first] < '0' || value[first] > '9')
    {
        LogSceneError(
            L"SceneSliderSubAnimation: layer '" + ZephraEngine::NarrowToWide(m_layer->GetPath()) +
            L"': 'tick_count' is not a count: '" + ZephraEngine::NarrowToWide(value) + L"'");
        return;
    }
    // At least 2, and the tick follows when it falls past the count.
    slider.SetTickCount(ZephraEngine::StrToUInt32(value));
}

ZephraEngine::GUIButton* SceneSliderSubAnimation::FindButton(GameTools::XMLNode<char>& node,
                                                             const char* name)
{
    std::string path;
    ReadSceneString(node, name, *m_variables, path);
    // The cast gives null both for a path that finds nothing and for a control of another type.
    return dynamic_cast<ZephraEngine::GUIButton*>(FindLayerControl(m_container, *m_layer, path));
}

} // namespace SceneTools
