#include "scenes/SceneCheckBoxSubAnimation.h"

namespace SceneTools
{

SceneCheckBoxSubAnimation::SceneCheckBoxSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

} // namespace SceneTools
