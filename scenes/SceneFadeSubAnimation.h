#pragma once

#include "scenes/SceneSubAnimation.h"

namespace SceneTools
{

// The layer's alpha from one value to another over a time, once or for ever.
class SceneFadeSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneFadeSubAnimation(const SubAnimationContext& context);

    void Update(float layerTime) override;
    void SetPaused(bool paused) override { m_paused = paused; }
    void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                float startOffset) override;

private:
    float m_time = 0.0f;
    float m_alphaFrom;
    float m_alphaTo;
    bool m_loop = false;
    bool m_paused = false;
    // The layer time at which the fade began.
    float m_start = 0.0f;
    // Whole periods of a loop at the last update: only a guess that spares
    // the next wrap a division, so it is neither saved nor reset.
    double m_periods = 0.0;

public:
    // The saved state: the frame's flags, then this kind's fields.
    void SaveState(SceneSubAnimationState& state) const override;
    void LoadState(const SceneSubAnimationState& state) override;
};

} // namespace SceneTools
