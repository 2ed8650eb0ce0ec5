#include "scenes/SceneTextLabelSubAnimation.h"

namespace SceneTools
{

SceneTextLabelSubAnimation::SceneTextLabelSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

} // namespace SceneTools
