#pragma once

#include "scenes/CountedRepeat.h"
#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

// Starts, pauses and stops the layer's video and follows its player.
class SceneVideoSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneVideoSubAnimation(const SubAnimationContext& context);

    void Update(float layerTime) override;
    void SetPaused(bool paused) override;
    // A layer without a video ends the program (FatalError).
    void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                float startOffset) override;

    const CountedRepeat& GetRepeat() const { return m_repeat; }

private:
    CountedRepeat m_repeat;

public:
    // The saved state: the frame's flags, then this kind's fields.
    void SaveState(SceneSubAnimationState& state) const override;
    void LoadState(const SceneSubAnimationState& state) override;
};

} // namespace SceneTools
