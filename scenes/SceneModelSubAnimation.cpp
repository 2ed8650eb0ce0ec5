#include "scenes/SceneModelSubAnimation.h"

namespace SceneTools
{

SceneModelSubAnimation::SceneModelSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

} // namespace SceneTools
