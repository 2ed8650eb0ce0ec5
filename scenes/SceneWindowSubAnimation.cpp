#include "scenes/SceneWindowSubAnimation.h"

namespace SceneTools
{

SceneWindowSubAnimation::SceneWindowSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

} // namespace SceneTools
