#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

class SceneShaderSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneShaderSubAnimation(const SubAnimationContext& context);
};

} // namespace SceneTools
