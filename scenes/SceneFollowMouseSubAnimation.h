#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

class SceneFollowMouseSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneFollowMouseSubAnimation(const SubAnimationContext& context);
};

} // namespace SceneTools
