#pragma once

#include "scenes/SceneButtonSubAnimation.h"

namespace SceneTools
{

// A check box is a button: "selection", then "checked".
class SceneCheckBoxSubAnimation : public SceneButtonSubAnimation
{
public:
    explicit SceneCheckBoxSubAnimation(const SubAnimationContext& context);

    void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                float startOffset) override;
};

} // namespace SceneTools
