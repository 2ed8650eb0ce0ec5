#pragma once

#include <string>

#include "scenes/SceneSubAnimation.h"

namespace ZephraEngine
{
class GUIButton;
class GUISlider;
} // namespace ZephraEngine

namespace SceneTools
{

// The slider's parts (thumb and step buttons by layer name), its track and
// its ticks.
class SceneSliderSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneSliderSubAnimation(const SubAnimationContext& context);

    // A control that is no slider leaves the kind initial.
    void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                float startOffset) override;

private:
    // "tick_count" must be a count: a minus sign or no digits is logged and
    // leaves the ticks as they are, where strtoul would make "-1" into
    // 4294967295 ticks and "many" into 2.
    void ReadTickCount(GameTools::XMLNode<char>& node, ZephraEngine::GUISlider& slider);
    ZephraEngine::GUIButton* FindButton(GameTools::XMLNode<char>& node, const char* name);

    SceneLayerContainer* m_container;
};

} // namespace SceneTools
