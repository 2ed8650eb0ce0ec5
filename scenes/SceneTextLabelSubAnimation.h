#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

class SceneTextLabelSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneTextLabelSubAnimation(const SubAnimationContext& context);
};

} // namespace SceneTools
