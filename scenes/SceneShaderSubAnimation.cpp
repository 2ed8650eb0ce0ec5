#include "scenes/SceneShaderSubAnimation.h"

namespace SceneTools
{

SceneShaderSubAnimation::SceneShaderSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

} // namespace SceneTools
