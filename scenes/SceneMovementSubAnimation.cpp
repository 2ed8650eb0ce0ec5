#include "scenes/SceneMovementSubAnimation.h"

namespace SceneTools
{

SceneMovementSubAnimation::SceneMovementSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

} // namespace SceneTools
