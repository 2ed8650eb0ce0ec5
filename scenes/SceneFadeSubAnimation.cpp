#include "scenes/SceneFadeSubAnimation.h"

namespace SceneTools
{

SceneFadeSubAnimation::SceneFadeSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

} // namespace SceneTools
