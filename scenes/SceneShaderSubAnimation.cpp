/*
 * Puts scene XML changes onto a sprite's shader and the shader's texture animation control, then
 * steps that control each frame through a CountedRepeat. Change sets the shader, frame range,
 * start time, speed and looping. Update advances completion and lets the repeat decide whether
 * play goes on. SaveState and LoadState copy the shader name, the control and the repeat counters.
 * Every step that touches the control skips it when the control is null.
 */
#include "scenes/SceneShaderSubAnimation.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/resources/AnimationControl.h"
#include "engine/resources/Shader.h"
#include "scenes/AnimationControlAttributes.h"
#include "scenes/ParseSceneValue.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneShaderSubAnimationState.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using ZephraEngine::AnimationControl;

namespace SceneTools
{

namespace
{

// The frame a "to_frame" run starts from: the control's time as an integer;
// a time no cast can hold starts from 0 or the last representable frame.
std::uint32_t TruncatedTime(float time)
{
    // Written as a negated test so that NaN and negative times both give 0.
    if (!(time >= 0.0f))
        return 0;
    // The float of UINT32_MAX rounds up to 4294967296, so anything at or above it clamps: 5e9
    // becomes 4294967295.
    if (time >= static_cast<float>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    // The fraction is dropped: a time of 12.8 starts from frame 12.
    return static_cast<std::uint32_t>(time);
}

} // namespace

SceneShaderSubAnimation::SceneShaderSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context), m_keeper(context.keeper)
{
}

AnimationControl* SceneShaderSubAnimation::GetDrivenControl() const
{
    return m_sprite->GetAnimation();
}

void SceneShaderSubAnimation::SetPaused(bool paused)
{
    if (AnimationControl* control = GetDrivenControl())
        control->paused = paused;
}

void SceneShaderSubAnimation::Change(GameTools::XMLNode<char>& node, float /*layerTime*/,
                                     float startTime, float startOffset)
{
    BeginChange();
    if (node.HasAttribute("shader"))
    {
        ReadSceneString(node, "shader", *m_variables, m_shaderName);
        // When the keeper has no such shader, the sprite keeps its current one, but m_shaderName
        // already holds the new name.
        if (const ZephraEngine::Shader* shader = m_keeper->GetShader(m_shaderName))
            m_sprite->SetShader(*shader);
    }

    // The control is read after the shader change, so it is the new shader's control.
    AnimationControl* control = GetDrivenControl();
    bool toFrameGiven = false;
    if (control != nullptr)
    {
        if (node.HasAttribute("to_frame"))
        {
            std::uint32_t toFrame = 0;
            ReadSceneUInt(node, "to_frame", *m_variables, toFrame);
            // Range 0 is set to run from the current frame to to_frame and is then selected: a
            // time of 12.8 with to_frame 30 gives 12 to 30, played once.
            control->SetRange(0, TruncatedTime(control->time), toFrame);
            control->rangeId = 0;
            control->time = 0.0f;
            control->loop = false;
            toFrameGiven = true;
        }
        if (node.HasAttribute("frames"))
        {
            // A to_frame range and a frames list cannot both be given.
            if (toFrameGiven)
                AbortScene(L"SceneShaderSubAnimation: both 'frames' and 'to_frame' attributes "
                           L"specified! Only one allowed!");
            ReadSceneFrames(node, *m_variables, *control);
        }
        // A negative offset picks a random start; otherwise the start time is startTime plus
        // startOffset, so 1.5 plus 0.5 gives 2.
        if (startOffset < 0.0f)
            control->SetRandomTime();
        else
            control->time = startTime + startOffset;
        control->playing = true;
        control->finished = false;
    }

    float speed = 0.0f;
    // The speed is applied only when the attribute was read and a control exists.
    if (ReadSceneSpeed(node, *m_variables, true, speed) && control != nullptr)
        control->speed = speed;

    if (node.HasAttribute("loop"))
    {
        // to_frame already turned looping off, so a loop attribute would contradict it.
        if (toFrameGiven)
            AbortScene(L"SceneShaderSubAnimation: both 'to_frame' and 'loop' attributes "
                       L"specified! Only one allowed!");
        bool loop = false;
        ReadSceneBool(node, "loop", *m_variables, loop);
        // The repeat settles looping from the loop flag and the written count; an empty result
        // leaves the control's loop flag untouched.
        const std::optional<bool> driven = m_repeat.ApplyLoop(loop, ReadWrittenCount(node));
        if (driven && control != nullptr)
            control->loop = *driven;
    }
}

void SceneShaderSubAnimation::Update(float layerTime)
{
    StepCompletion();
    AnimationControl* control = GetDrivenControl();
    if (control == nullptr)
    {
        // Without a control, the sub-animation counts as not playing.
        m_playing = false;
        return;
    }
    // The repeat returns the new playing flag from the layer time and the control.
    m_playing = m_repeat.StepControl(layerTime, m_playing, *control);
}

void SceneShaderSubAnimation::SaveState(SceneSubAnimationState& state) const
{
    SceneSubAnimation::SaveState(state);
    // An initial state holds only the base fields.
    if (state.initial)
        return;
    // The state must really be a SceneShaderSubAnimationState, because static_cast does no check.
    auto& saved = static_cast<SceneShaderSubAnimationState&>(state);
    saved.name = m_shaderName;
    if (const AnimationControl* control = GetDrivenControl())
        saved.SaveControl(*control);
    saved.counted = m_repeat.IsCounted();
    saved.count = m_repeat.GetCount();
    saved.done = m_repeat.GetDone();
}

void SceneShaderSubAnimation::LoadState(const SceneSubAnimationState& state)
{
    SceneSubAnimation::LoadState(state);
    if (state.initial)
        return;
    const auto& saved = static_cast<const SceneShaderSubAnimationState&>(state);
    // An empty saved name keeps the current shader.
    if (!saved.name.empty())
    {
        m_shaderName = saved.name;
        if (const ZephraEngine::Shader* shader = m_keeper->GetShader(m_shaderName))
            m_sprite->SetShader(*shader);
    }
    AnimationControl* control = GetDrivenControl();
    // Without a control, neither the control nor the repeat counters are restored.
    if (control == nullptr)
        return;
    saved.ApplyControl(*control);
    m_repeat.Restore(saved.counted, saved.count, saved.done);
}

} // namespace SceneTools
