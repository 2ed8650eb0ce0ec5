#pragma once

#include "scenes/SceneTextLabelSubAnimation.h"

namespace SceneTools
{

// An edit box is a text label: the label's settings, then the caret, the
// limits and the edited text.
class SceneEditBoxSubAnimation : public SceneTextLabelSubAnimation
{
public:
    explicit SceneEditBoxSubAnimation(const SubAnimationContext& context);

    void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                float startOffset) override;
};

} // namespace SceneTools
