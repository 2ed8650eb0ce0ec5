#include "scenes/SceneFollowMouseSubAnimation.h"

namespace SceneTools
{

SceneFollowMouseSubAnimation::SceneFollowMouseSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

} // namespace SceneTools
