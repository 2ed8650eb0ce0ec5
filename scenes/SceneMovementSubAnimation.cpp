/*
 * Moves a layer's sprite along a polyline read from a "points" child. Change builds the segment
 * lengths and an open AnimationControl with one frame per point, then places the control on the
 * segment that start time, offset and speed reach. Each frame, UpdateRare runs the control's
 * general Update whenever the usual step is not allowed. ChangeSegment refreshes the cached ends
 * and speed whenever the control's current or next frame moves. Resetting the control's speed to
 * the current segment's frames per second gives every segment the same world speed.
 */
#include "scenes/SceneMovementSubAnimation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/AnimationControl.h"
#include "scenes/ParseSceneValue.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneMovementSubAnimationState.h"
#include "tools/Sprite2D.h"

using ZephraEngine::AnimationControl;
using ZephraEngine::Vector2;

namespace SceneTools
{
namespace
{

float Distance(const Vector2& a, const Vector2& b)
{
    return (b - a).Length();
}

// One number, or two separated by a blank for a fresh draw between them.
void ReadSpeed(SceneNode& node, const SceneVariableManager& variables, float& speed)
{
    // A missing attribute keeps the previous speed.
    if (!node.HasAttribute("speed"))
        return;
    std::string text;
    ReadSceneString(node, "speed", variables, text);
    ZephraEngine::TrimLeft(text);
    ZephraEngine::TrimRight(text);
    if (text.find(' ') == std::string::npos)
    {
        speed = static_cast<float>(std::atof(text.c_str()));
        return;
    }
    // Two values give one draw per Change between them; for example, "2 6" yields a speed from
    // RandomBetween(2, 6). Only the first two values are parsed.
    float range[2] = {};
    ZephraEngine::ParseFloats(text, range, 2);
    speed = ZephraEngine::RandomBetween(range[0], range[1]);
}

} // namespace

SceneMovementSubAnimation::SceneMovementSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context)
{
}

SceneMovementSubAnimation::~SceneMovementSubAnimation() = default;

void SceneMovementSubAnimation::Change(GameTools::XMLNode<char>& node, float /*layerTime*/,
                                       float startTime, float startOffset)
{
    BeginChange();
    // Change rebuilds the control, so the usual step waits until UpdateRare checks it again.
    m_usual = false;
    ReadSpeed(node, *m_variables, m_speed);
    ReadSceneBool(node, "loop", *m_variables, m_loop);
    // Without a "points" child, the earlier points are kept and the control is rebuilt on them.
    if (GameTools::XMLNode<char>* points = node.GetChild("points"))
        ReadPoints(*points);

    m_control.reset();
    const auto count = static_cast<std::uint32_t>(m_points.size());
    // Fewer than two points leave no control, so UpdateRare either holds the sprite on a single
    // point or does nothing.
    if (count < 2)
        return;
    m_lengths.resize(count - 1);
    for (std::uint32_t i = 0; i + 1 < count; ++i)
        m_lengths[i] = Distance(m_points[i], m_points[i + 1]);
    // Open: no segment leads from the last point back to the first.
    m_control.emplace(count, AnimationControl::kOpen);
    // Range 0 spans every frame, from point 0 to the last point.
    m_control->SetRange(0, 0, count - 1);
    m_control->rangeId = 0;
    m_control->time = 0.0f;
    m_control->loop = m_loop;

    // The starting segment lies (start time + offset) x speed along the path.
    double distance = (static_cast<double>(startTime) + startOffset) * m_speed;
    // A product that is infinite or NaN starts the path at its beginning.
    if (!std::isfinite(distance))
        distance = 0.0;
    std::uint32_t to = 1;
    float length = SegmentLength(to);
    // A first segment of zero length skips the walk and starts at the beginning of segment 1.
    if (length > 0.0f)
    {
        double total = 0.0;
        for (std::uint32_t i = 1; i < count; ++i)
            total += SegmentLength(i);
        // One remainder instead of a walk that grows with the start time;
        // without loop a start past the end waits on the last point.
        if (distance >= total && m_loop)
            distance = std::fmod(distance, total);
        // With lengths 3 and 4 (total 7), loop and distance 10, fmod gives 3. The walk then leaves
        // segment 1 with 0 and starts at the beginning of segment 2. Without loop, the sprite
        // waits at the end of the last segment.
        if (distance >= total)
        {
            to = count - 1;
            length = SegmentLength(to);
            distance = length;
        }
        else
        {
            // The length test ends the walk on a zero-length segment instead of repeating forever.
            while (distance >= length && length > 0.0f)
            {
                distance -= length;
                ++to;
                // Past the last point, a looping walk continues on the first segment; otherwise it
                // stays on the last.
                if (to == count)
                    to = m_loop ? 1 : count - 1;
                length = SegmentLength(to);
            }
        }
    }
    m_segmentFrom = to - 1;
    m_segmentTo = to;
    // Control time counts frames: the segment's first point plus the fraction covered. Two units
    // into a length-4 segment that starts at point 1 give 1.5.
    const float position =
        static_cast<float>(to - 1) + (length > 0.0f ? static_cast<float>(distance / length) : 0.0f);

    m_control->speed = ControlSpeed(length);
    CacheSegment();
    // A negative offset replaces the computed position with a random time, and the first frame's
    // ChangeSegment then updates the cache.
    if (startOffset < 0.0f)
        m_control->SetRandomTime();
    else
        m_control->time = position;
    m_control->playing = true;
    m_control->finished = false;
}

void SceneMovementSubAnimation::SetPaused(bool paused)
{
    // Pausing changes the control outside the frame, so the usual step waits until UpdateRare
    // checks it again.
    m_usual = false;
    if (m_control)
        m_control->paused = paused;
}

bool SceneMovementSubAnimation::UpdateRare()
{
    // A single point holds the sprite there and stops playing; no control exists for it.
    if (m_points.size() == 1)
    {
        m_sprite->SetPosition(m_points.front());
        m_playing = false;
        return false;
    }
    if (!m_control)
        return false;
    // The segment's speed is set before the general Update. Afterwards the usual step is allowed
    // only when PrepareUsual succeeds and that speed moves the control.
    m_control->speed = m_segmentSpeed;
    m_control->Update();
    m_usual = m_control->PrepareUsual() && AnimationControl::Moves(m_segmentSpeed);
    return true;
}

void SceneMovementSubAnimation::ChangeSegment(std::uint32_t from, std::uint32_t to)
{
    m_segmentFrom = from;
    m_segmentTo = to;
    CacheSegment();
    // A new segment never turns the usual step on; it only turns it off when the new segment's
    // speed does not move the control.
    m_usual = m_usual && AnimationControl::Moves(m_segmentSpeed);
}

void SceneMovementSubAnimation::ReadPoints(GameTools::XMLNode<char>& points)
{
    m_points.clear();
    for (const auto* record : points.GetChildren())
    {
        // A child without text reads as an empty value.
        const char* text = record->node->GetText();
        const Vector2 point =
            ZephraEngine::ParseVec2(ParseSceneValue(text != nullptr ? text : "", *m_variables));
        // Repeats would make segments of no length.
        if (m_points.empty() || ZephraEngine::Vec2NotEqual(point, m_points.back()))
            m_points.push_back(point);
    }
}

float SceneMovementSubAnimation::SegmentLength(std::uint32_t to) const
{
    // Expects to to lie from 1 to one below the point count.
    return m_lengths[to - 1];
}

float SceneMovementSubAnimation::ControlSpeed(float length) const
{
    // The absolute speed is used, so a negative speed still moves forward; speed 5 on a length-10
    // segment gives 0.5 frames per second.
    return length > kMinimumLength ? std::abs(m_speed) / length : 0.0f;
}

void SceneMovementSubAnimation::CacheSegment()
{
    m_segmentStart = m_points[m_segmentFrom];
    m_segmentEnd = m_points[m_segmentTo];
    // A control at the path's end names one point twice.
    const float length = m_segmentTo == m_segmentFrom + 1 ? m_lengths[m_segmentFrom]
                                                          : Distance(m_segmentStart, m_segmentEnd);
    // When both ends name the same point, the length is 0, so the speed is 0 and the sprite rests
    // there.
    m_segmentSpeed = ControlSpeed(length);
}

void SceneMovementSubAnimation::SaveState(SceneSubAnimationState& state) const
{
    SceneSubAnimation::SaveState(state);
    if (state.initial)
        return;
    auto& saved = static_cast<SceneMovementSubAnimationState&>(state);
    if (m_control)
    {
        // A range id missing from the map keeps the saved range fields as they were.
        saved.control.CopyFrom(*m_control);
        saved.rangeId = m_control->rangeId;
        const auto range = m_control->GetRanges().find(m_control->rangeId);
        if (range != m_control->GetRanges().end())
        {
            saved.rangeFirst = range->second.first;
            saved.rangeLast = range->second.second;
        }
    }
    saved.segmentFrom = m_segmentFrom;
    saved.segmentTo = m_segmentTo;
    saved.points = m_points;
    saved.speed = m_speed;
}

void SceneMovementSubAnimation::LoadState(const SceneSubAnimationState& state)
{
    SceneSubAnimation::LoadState(state);
    // Restoring changes state outside the frame, so the usual step waits for UpdateRare.
    m_usual = false;
    if (state.initial)
        return;
    const auto& saved = static_cast<const SceneMovementSubAnimationState&>(state);
    const std::size_t count = saved.points.size();
    if (!m_control && count >= 2)
    {
        // One frame per point, as Change makes it; the reader checked that
        // the range and frames lie inside the points.
        m_control.emplace(static_cast<std::uint32_t>(count), AnimationControl::kOpen);
        m_control->SetRange(saved.rangeId, saved.rangeFirst, saved.rangeLast);
        m_control->rangeId = saved.rangeId;
        m_control->time = 0.0f;
        saved.control.ApplyTo(*m_control);
    }
    else if (m_control && m_control->GetFrameCount() != count)
    {
        // Its frames would index past the saved points.
        if (ZephraEngine::MessageManager::instance != nullptr)
            ZephraEngine::MessageManager::instance->Error(
                L"Movement state of layer '" + ZephraEngine::NarrowToWide(m_layer->GetPath()) +
                L"' has " + std::to_wstring(count) + L" points for a control of " +
                std::to_wstring(m_control->GetFrameCount()) + L" frames; the movement is kept");
        return;
    }
    m_points = saved.points;
    // Lengths are recomputed from the saved points rather than stored.
    m_lengths.assign(count >= 2 ? count - 1 : 0, 0.0f);
    for (std::size_t i = 0; i < m_lengths.size(); ++i)
        m_lengths[i] = Distance(m_points[i], m_points[i + 1]);
    m_speed = saved.speed;
    // Without a control nothing indexes the points by segment.
    m_segmentFrom = count >= 2 ? saved.segmentFrom : 0;
    m_segmentTo = count >= 2 ? saved.segmentTo : 0;
    // With fewer than two points, the cached ends and segment speed keep their earlier values.
    if (count >= 2)
        CacheSegment();
}

} // namespace SceneTools
