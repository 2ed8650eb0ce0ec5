#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

class SceneModelSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneModelSubAnimation(const SubAnimationContext& context);
};

} // namespace SceneTools
