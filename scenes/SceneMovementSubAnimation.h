#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/resources/AnimationControl.h"
#include "scenes/SceneSubAnimation.h"
#include "tools/Sprite2D.h"

namespace SceneTools
{

// Carries the layer along a polyline at a constant speed: one control frame
// per point, so the control crosses a segment in its length / speed seconds.
class SceneMovementSubAnimation final : public SceneSubAnimation
{
public:
    explicit SceneMovementSubAnimation(const SubAnimationContext& context);
    ~SceneMovementSubAnimation() override;

    void Update(float layerTime) override { UpdateFrame(layerTime); }
    // Update without the virtual call: the layer's animation calls it
    // directly, inline, for every moving layer and frame.
    void UpdateFrame(float layerTime);
    void SetPaused(bool paused) override;
    void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                float startOffset) override;

    float GetSpeed() const { return m_speed; }
    const std::vector<ZephraEngine::Vector2>& GetPoints() const { return m_points; }
    bool IsLooping() const { return m_loop; }
    // Null with fewer than two points.
    const ZephraEngine::AnimationControl* GetControl() const
    {
        return m_control ? &*m_control : nullptr;
    }
    std::uint32_t GetSegmentFrom() const { return m_segmentFrom; }
    std::uint32_t GetSegmentTo() const { return m_segmentTo; }

private:
    static constexpr float kMinimumLength = 0.0001f;

    void ReadPoints(GameTools::XMLNode<char>& points);
    // From point to - 1 to point to.
    float SegmentLength(std::uint32_t to) const;
    // One frame per segment: the frames per second that cross length at the
    // speed.
    float ControlSpeed(float length) const;
    // The cached ends and control speed of the segment from m_segmentFrom to
    // m_segmentTo; after every change of the points, lengths, speed or
    // segment.
    void CacheSegment();
    // The segment the control has moved onto: its cache, and whether the
    // usual step still holds at its speed.
    [[gnu::noinline]] void ChangeSegment(std::uint32_t from, std::uint32_t to);
    // The frame's control step outside the usual state: a single point, no
    // control, or the control's general Update; false when the frame has
    // nothing more to do. Finds whether the next frame may take the usual
    // step.
    [[gnu::noinline]] bool UpdateRare();

    // What a frame reads, beside the frame's own fields: the current
    // segment, its ends and the control's speed on it, so a frame reads
    // neither the points nor the lengths (each on a heap block of its own)
    // until the segment changes.
    std::uint32_t m_segmentFrom = 0;
    std::uint32_t m_segmentTo = 0;
    float m_segmentSpeed = 0.0f;
    // The control is in its usual state (AnimationControl::PrepareUsual)
    // and moves at the segment's speed: the frame takes the usual step.
    // Cleared by whatever changes the control besides the frame.
    bool m_usual = false;
    ZephraEngine::Vector2 m_segmentStart;
    ZephraEngine::Vector2 m_segmentEnd;
    // Held in place, right after the fields above: one pointer less to
    // follow per layer and frame, and its frame fields on the same lines.
    std::optional<ZephraEngine::AnimationControl> m_control;
    std::vector<ZephraEngine::Vector2> m_points;
    float m_speed = 0.0f;
    // The segments' lengths, as the control was built: the first from point
    // 0 to point 1.
    std::vector<float> m_lengths;
    bool m_loop = true;

public:
    // The saved state: the frame's flags, then this kind's fields.
    void SaveState(SceneSubAnimationState& state) const override;
    void LoadState(const SceneSubAnimationState& state) override;
};

inline void SceneMovementSubAnimation::UpdateFrame(float /*layerTime*/)
{
    StepCompletion();
    float fraction;
    std::uint32_t from;
    std::uint32_t to;
    if (m_usual)
    {
        m_control->speed = m_segmentSpeed;
        m_usual = m_control->UpdateUsual();
        // Just stored here, inline: read back without a wait. The usual
        // step's blend lies in [0, 1) already.
        from = m_control->currentFrame;
        to = m_control->nextFrame;
        fraction = m_control->blend;
    }
    else
    {
        if (!UpdateRare())
            return;
        // Two loads: the control has just stored the frames one by one, and
        // a paired load (as copying them to the adjacent fields invites)
        // would wait for both stores to retire.
        from = m_control->currentFrame;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        to = m_control->nextFrame;
        fraction = std::clamp(m_control->blend, 0.0f, 1.0f);
    }
    if (from != m_segmentFrom || to != m_segmentTo)
        ChangeSegment(from, to);
    const ZephraEngine::Vector2 position =
        ZephraEngine::Vector2::Lerp(m_segmentStart, m_segmentEnd, fraction);
    m_sprite->SetPosition(position);
    // Squared: no root per layer and frame.
    const float dx = m_segmentEnd.x - position.x;
    const float dy = m_segmentEnd.y - position.y;
    m_playing = dx * dx + dy * dy > kMinimumLength * kMinimumLength;
}

} // namespace SceneTools
