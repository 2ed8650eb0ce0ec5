#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

class SceneButtonSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneButtonSubAnimation(const SubAnimationContext& context);
};

} // namespace SceneTools
