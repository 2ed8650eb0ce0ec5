/*
 * Fades a layer's sprite alpha between two values over a time, once or in a loop. Change reads the
 * parameters and computes the start time. The inline UpdateFrame interpolates each frame from that
 * start. SaveState and LoadState copy the same fields to and from a SceneFadeSubAnimationState,
 * after the base class's part.
 */
#include "scenes/SceneFadeSubAnimation.h"

#include "engine/core/Random.h"
#include "engine/core/Vector2.h"
#include "scenes/ParseSceneValue.h"
#include "scenes/SceneFadeSubAnimationState.h"
#include "scenes/SceneVariableManager.h"

namespace SceneTools
{

// Both ends start at the sprite's current alpha, so a change without "alpha" leaves the alpha
// where it is.
SceneFadeSubAnimation::SceneFadeSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context), m_alphaFrom(m_sprite->GetColor().a),
      m_alphaTo(m_sprite->GetColor().a)
{
}

void SceneFadeSubAnimation::Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                                   float startOffset)
{
    BeginChange();
    ReadSceneFloat(node, "time", *m_variables, m_time);
    // A new time invalidates the cached period product used by the loop wrap.
    m_periods.PeriodChanged();
    ZephraEngine::Vector2 alpha{m_alphaFrom, m_alphaTo};
    ReadSceneVec2(node, "alpha", *m_variables, alpha);
    m_alphaFrom = alpha.x;
    m_alphaTo = alpha.y;
    ReadSceneBool(node, "loop", *m_variables, m_loop);

    // Example: layer time 10, start time 2 and offset 0.5 give m_start 8.5, so the fade is 1.5
    // into its run at layer time 10.
    m_start = layerTime - startTime;
    // A negative offset starts the fade at a random point of its first period.
    if (startOffset < -kTolerance)
        m_start += ZephraEngine::RandomBetween(0.0f, m_time);
    else
        m_start += startOffset;
    m_playing = true;
}

void SceneFadeSubAnimation::SaveState(SceneSubAnimationState& state) const
{
    SceneSubAnimation::SaveState(state);
    // An initial state carries only the base flags.
    if (state.initial)
        return;
    auto& saved = static_cast<SceneFadeSubAnimationState&>(state);
    saved.time = m_time;
    saved.alphaFrom = m_alphaFrom;
    saved.alphaTo = m_alphaTo;
    saved.loop = m_loop;
    saved.start = m_start;
}

void SceneFadeSubAnimation::LoadState(const SceneSubAnimationState& state)
{
    SceneSubAnimation::LoadState(state);
    if (state.initial)
        return;
    const auto& saved = static_cast<const SceneFadeSubAnimationState&>(state);
    m_time = saved.time;
    // The loaded time replaces the one the period guess was built on.
    m_periods.PeriodChanged();
    m_alphaFrom = saved.alphaFrom;
    m_alphaTo = saved.alphaTo;
    m_loop = saved.loop;
    m_start = saved.start;
}

} // namespace SceneTools
