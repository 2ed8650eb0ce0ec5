#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

class SceneCheckBoxSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneCheckBoxSubAnimation(const SubAnimationContext& context);
};

} // namespace SceneTools
