#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

class SceneSliderSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneSliderSubAnimation(const SubAnimationContext& context);
};

} // namespace SceneTools
