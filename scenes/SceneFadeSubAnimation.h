#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

class SceneFadeSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneFadeSubAnimation(const SubAnimationContext& context);
};

} // namespace SceneTools
