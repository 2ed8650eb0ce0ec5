#include "scenes/SceneSliderSubAnimation.h"

namespace SceneTools
{

SceneSliderSubAnimation::SceneSliderSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

} // namespace SceneTools
