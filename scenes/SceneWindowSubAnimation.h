#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

class SceneWindowSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneWindowSubAnimation(const SubAnimationContext& context);
};

} // namespace SceneTools
