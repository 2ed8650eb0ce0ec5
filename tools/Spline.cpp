/*
 * Builds a uniform Catmull-Rom curve through the added points, plus an arc-length table, so that
 * GetPoint can return the point a given distance along the curve. AddPoint only stores points.
 * Build must run afterwards to fill each segment's sample lengths and the total. Until it does,
 * the total is zero and GetPoint returns the first point. GetPoint walks the segments, then the
 * samples within one, and interpolates the parameter linearly inside the matching sample.
 */
#include "tools/Spline.h"

#include <cmath>

namespace GameTools
{

using ZephraEngine::Vector2;

namespace
{

// Below this a sample length or a path length counts as zero.
constexpr float kTolerance = 0.0001f;
// Keeps the sample count far inside int range and the table small.
constexpr float kMaxSamples = 1000000.0f;

// Counts the whole sample lengths that fit in the chord, plus one. Chord 10 with sampleLength 3
// gives 4, and a zero chord still gives 1.
int SampleCount(float chord, float sampleLength)
{
    // A tiny or non-finite input would divide by zero or convert an
    // out-of-range float to an integer.
    if (!(sampleLength > kTolerance) || !std::isfinite(sampleLength) || !std::isfinite(chord))
        return 1;
    const float samples = chord / sampleLength;
    if (!(samples < kMaxSamples))
        return static_cast<int>(kMaxSamples) + 1;
    return static_cast<int>(samples) + 1;
}

} // namespace

void Spline::AddPoint(const Vector2& point)
{
    m_points.push_back(point);
}

Vector2 Spline::CatmullRom(const Vector2& p0, const Vector2& p1, const Vector2& p2,
                           const Vector2& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    auto component = [&](float a, float b, float c, float d)
    {
        return 0.5f * (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                       (-a + 3.0f * b - 3.0f * c + d) * t3);
    };
    return {component(p0.x, p1.x, p2.x, p3.x), component(p0.y, p1.y, p2.y, p3.y)};
}

Vector2 Spline::SegmentPoint(std::size_t segment, float t) const
{
    // End points are repeated as outer neighbours: segment 0 uses points[0] twice and the last
    // segment uses the last point twice. Requires segment + 1 < point count.
    const std::size_t last = m_points.size() - 1;
    const Vector2& p0 = m_points[segment == 0 ? 0 : segment - 1];
    const Vector2& p1 = m_points[segment];
    const Vector2& p2 = m_points[segment + 1];
    const Vector2& p3 = m_points[segment + 1 == last ? last : segment + 2];
    return CatmullRom(p0, p1, p2, p3, t);
}

void Spline::Build(float sampleLength)
{
    m_segments.clear();
    m_totalLength = 0.0f;
    if (m_points.size() < 2)
        return;

    m_segments.reserve(m_points.size() - 1);
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i)
    {
        const int samples = SampleCount((m_points[i] - m_points[i + 1]).Length(), sampleLength);
        Segment segment;
        segment.step = 1.0f / static_cast<float>(samples);
        segment.sampleLengths.reserve(static_cast<std::size_t>(samples));
        // The curve passes through p1 at t = 0, so the segment's start point comes before the
        // first sample.
        Vector2 previous = m_points[i];
        for (int j = 1; j <= samples; ++j)
        {
            const Vector2 point = SegmentPoint(i, static_cast<float>(j) * segment.step);
            const float length = (point - previous).Length();
            segment.sampleLengths.push_back(length);
            segment.length += length;
            previous = point;
        }
        m_totalLength += segment.length;
        m_segments.push_back(std::move(segment));
    }
}

Vector2 Spline::GetPoint(float distance) const
{
    if (!(m_totalLength >= kTolerance))
        return m_points.empty() ? Vector2{} : m_points.front();

    // fmax returns 0 for a NaN distance, so NaN maps to the start of the path.
    const float s = std::fmin(std::fmax(distance, 0.0f), m_totalLength);
    float start = 0.0f;
    Vector2 result{};
    for (std::size_t i = 0; i < m_segments.size(); ++i)
    {
        const Segment& segment = m_segments[i];
        // A distance equal to the total matches no segment and leaves the loop holding the last
        // point.
        if (s < start + segment.length)
        {
            float partial = 0.0f;
            for (std::size_t j = 0; j < segment.sampleLengths.size(); ++j)
            {
                const float length = segment.sampleLengths[j];
                // A zero-length sample never matches, because the previous test already failed, so
                // the division below never divides by zero. Example: lengths {2, 3}, step 0.5 and
                // s − start = 3 give j = 1 and t = 0.5 + 0.5 × 1/3 ≈ 0.67.
                if (s < start + partial + length)
                {
                    const float t = segment.step * static_cast<float>(j) +
                                    segment.step * ((s - start - partial) / length);
                    return SegmentPoint(i, t);
                }
                partial += length;
            }
            return result;
        }
        start += segment.length;
        result = m_points[i + 1];
    }
    return result;
}

} // namespace GameTools
