#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

// "selection": the layer whose control hovers for the button.
class SceneButtonSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneButtonSubAnimation(const SubAnimationContext& context);

    // A control that is no button leaves the kind initial.
    void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                float startOffset) override;

private:
    SceneLayerContainer* m_container;
};

} // namespace SceneTools
