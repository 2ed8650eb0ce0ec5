#include "scenes/SceneEditBoxSubAnimation.h"

namespace SceneTools
{

SceneEditBoxSubAnimation::SceneEditBoxSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

} // namespace SceneTools
