#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

class SceneVideoSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneVideoSubAnimation(const SubAnimationContext& context);
};

} // namespace SceneTools
