#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

class SceneEditBoxSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneEditBoxSubAnimation(const SubAnimationContext& context);
};

} // namespace SceneTools
