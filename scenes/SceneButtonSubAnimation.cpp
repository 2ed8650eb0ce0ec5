#include "scenes/SceneButtonSubAnimation.h"

namespace SceneTools
{

SceneButtonSubAnimation::SceneButtonSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

} // namespace SceneTools
