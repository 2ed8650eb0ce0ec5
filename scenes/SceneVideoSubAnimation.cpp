#include "scenes/SceneVideoSubAnimation.h"

namespace SceneTools
{

SceneVideoSubAnimation::SceneVideoSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

} // namespace SceneTools
