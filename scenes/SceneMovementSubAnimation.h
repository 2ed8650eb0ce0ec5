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

    // What a frame reads, beside the frame's own fields: the current
    // segment, its ends and the control's speed on it, so a frame reads
    // neither the points nor the lengths (each on a heap block of its own)
    // until the segment changes.
    std::uint32_t m_segmentFrom = 0;
    std::uint32_t m_segmentTo = 0;
    float m_segmentSpeed = 0.0f;
    ZephraEngine::Vector2 m_segmentStart;
    ZephraEngine::Vector2 m_segmentEnd;
    std::vector<ZephraEngine::Vector2> m_points;
    // Held in place: one pointer less to follow per layer and frame.
    std::optional<ZephraEngine::AnimationControl> m_control;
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
    if (m_points.size() == 1)
    {
        m_sprite->SetPosition(m_points.front());
        m_playing = false;
        return;
    }
    if (!m_control)
        return;

    m_control->speed = m_segmentSpeed;
    m_control->Update();
    // Two loads: the control has just stored the frames one by one, and a
    // paired load (as copying them to the adjacent fields invites) would
    // wait for both stores to retire.
    const std::uint32_t from = m_control->currentFrame;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const std::uint32_t to = m_control->nextFrame;
    if (from != m_segmentFrom || to != m_segmentTo)
    {
        m_segmentFrom = from;
        m_segmentTo = to;
        CacheSegment();
    }
    const float fraction = std::clamp(m_control->blend, 0.0f, 1.0f);
    const ZephraEngine::Vector2 position =
        ZephraEngine::Vector2::Lerp(m_segmentStart, m_segmentEnd, fraction);
    m_sprite->SetPosition(position);
    // Squared: no root per layer and frame.
    const float dx = m_segmentEnd.x - position.x;
    const float dy = m_segmentEnd.y - position.y;
    m_playing = dx * dx + dy * dy > kMinimumLength * kMinimumLength;
}

} // namespace SceneTools
