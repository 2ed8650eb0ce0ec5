#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

class SceneMovementSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneMovementSubAnimation(const SubAnimationContext& context);
};

} // namespace SceneTools
