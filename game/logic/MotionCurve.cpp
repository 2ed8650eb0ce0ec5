/*
 * Uses a private copy of a model as a motion curve. The constructor leaves the animation stopped
 * at time 0; Restart plays it once from 0, Advance steps it while it plays, and SetFrame parks it
 * at a given time. Every change ends in animation.Update, so currentFrame, nextFrame and blend are
 * current when GetOffset blends the first two key values of the first bone between those frames.
 */
#include "game/logic/MotionCurve.h"

#include "engine/resources/AnimationControl.h"
#include "engine/resources/Model.h"
#include "engine/resources/Skeleton.h"

using ZephraEngine::Vector2;

namespace TheGame
{

// A null source leaves m_model null, and every method checks for that before touching the model.
MotionCurve::MotionCurve(const ZephraEngine::Model* source, float framesPerSecond)
{
    if (source == nullptr)
        return;
    m_model = std::make_unique<ZephraEngine::Model>(*source, nullptr, 0);
    ZephraEngine::AnimationControl& animation = m_model->GetAnimation();
    animation.speed = framesPerSecond;
    animation.loop = false;
    animation.playing = false;
    animation.finished = true;
    animation.time = 0.0f;
    // Updating here means GetOffset reads frame 0 straight away, before any Restart.
    animation.Update();
}

MotionCurve::~MotionCurve() = default;

void MotionCurve::Restart()
{
    if (m_model == nullptr)
        return;
    ZephraEngine::AnimationControl& animation = m_model->GetAnimation();
    animation.time = 0.0f;
    animation.playing = true;
    animation.finished = false;
    animation.Update();
}

// IsPlaying also covers a null model.
void MotionCurve::Advance()
{
    // Stopped, the step would only work out the same frame again.
    if (IsPlaying())
        m_model->GetAnimation().Update();
}

void MotionCurve::SetFrame(float frame)
{
    if (m_model == nullptr)
        return;
    ZephraEngine::AnimationControl& animation = m_model->GetAnimation();
    // Every change ends in an update, so a stopped curve at that time is
    // already there.
    if (!animation.playing && animation.time == frame)
        return;
    animation.playing = false;
    animation.time = frame;
    animation.Update();
}

bool MotionCurve::IsPlaying() const
{
    return m_model != nullptr && m_model->GetAnimation().playing;
}

std::uint32_t MotionCurve::GetFrameCount() const
{
    return m_model != nullptr ? m_model->GetAnimation().GetFrameCount() : 0;
}

// Each frame holds bones * kKeySize floats. Example: with 2 bones, frame 3 starts at 3 * 2 *
// kKeySize. With blend 0.25 and x keys of 10 and 30, the x offset is 10 + 20 * 0.25 = 15.
Vector2 MotionCurve::GetOffset() const
{
    if (m_model == nullptr || m_model->GetSkeleton() == nullptr)
        return {};
    const std::size_t bones = m_model->GetSkeleton()->GetBoneCount();
    const std::vector<float>& keys = m_model->GetBoneKeys();
    const ZephraEngine::AnimationControl& animation = m_model->GetAnimation();
    const std::size_t stride = bones * ZephraEngine::Skeleton::kKeySize;
    const std::size_t current = animation.currentFrame * stride;
    const std::size_t next = animation.nextFrame * stride;
    // Both index + 1 values have to fall inside the key array; otherwise, or with no bones, the
    // offset is (0, 0).
    if (bones == 0 || current + 1 >= keys.size() || next + 1 >= keys.size())
        return {};
    const float t = animation.blend;
    return {keys[current] + (keys[next] - keys[current]) * t,
            keys[current + 1] + (keys[next + 1] - keys[current + 1]) * t};
}

} // namespace TheGame
