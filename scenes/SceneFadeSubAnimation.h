#pragma once

#include <algorithm>
#include <cmath>

#include "scenes/SceneSubAnimation.h"
#include "scenes/WrapIntoPeriod.h"
#include "tools/Sprite2D.h"

namespace SceneTools
{

// The layer's alpha from one value to another over a time, once or for ever.
class SceneFadeSubAnimation final : public SceneSubAnimation
{
public:
    explicit SceneFadeSubAnimation(const SubAnimationContext& context);

    void Update(float layerTime) override { UpdateFrame(layerTime); }
    // Update without the virtual call: the layer's animation calls it
    // directly, inline, for every fading layer and frame.
    void UpdateFrame(float layerTime);
    void SetPaused(bool paused) override { m_paused = paused; }
    void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                float startOffset) override;

private:
    static constexpr float kTolerance = 0.0001f;

    float m_time = 0.0f;
    float m_alphaFrom;
    float m_alphaTo;
    bool m_loop = false;
    bool m_paused = false;
    // The layer time at which the fade began.
    float m_start = 0.0f;
    // Whole periods of a loop at the last update: only a guess that spares
    // the next wrap a division, so it is neither saved nor reset (a new
    // time forgets only its product).
    PeriodGuess m_periods;

public:
    // The saved state: the frame's flags, then this kind's fields.
    void SaveState(SceneSubAnimationState& state) const override;
    void LoadState(const SceneSubAnimationState& state) override;
};

inline void SceneFadeSubAnimation::UpdateFrame(float layerTime)
{
    StepCompletion();
    if (!m_playing || m_paused)
        return;

    float value = m_alphaTo;
    if (m_time > kTolerance)
    {
        float elapsed = layerTime - m_start;
        float e;
        if (elapsed > m_time && m_loop)
        {
            // The wrap lies in (0, m_time], so e needs no clamp.
            e = WrapIntoPeriod(elapsed, m_time, m_periods) / m_time;
        }
        else
        {
            if (elapsed > m_time)
            {
                m_playing = false;
                elapsed = m_time;
            }
            e = std::clamp(elapsed / m_time, 0.0f, 1.0f);
        }
        value = (1.0f - e) * m_alphaFrom + e * m_alphaTo;
    }
    else
    {
        m_playing = false;
    }

    if (std::fabs(m_sprite->GetColor().a - value) > kTolerance)
        m_sprite->SetAlpha(value);
}

} // namespace SceneTools
