#pragma once

// A uniform Catmull-Rom path through 2D points with an arc-length table, so
// that points can be looked up by distance travelled (even-speed motion).

#include <vector>

#include "engine/core/Vector2.h"

namespace GameTools
{

class Spline
{
public:
    virtual ~Spline() = default;

    void AddPoint(const ZephraEngine::Vector2& point);
    // Rebuilds the arc-length table with samples about sampleLength long.
    void Build(float sampleLength);
    ZephraEngine::Vector2 GetPoint(float distance) const;

    float GetLength() const { return m_totalLength; }
    std::size_t GetSegmentCount() const { return m_segments.size(); }
    std::size_t GetSampleCount(std::size_t segment) const
    {
        return m_segments.at(segment).sampleLengths.size();
    }

    static ZephraEngine::Vector2 CatmullRom(const ZephraEngine::Vector2& p0,
                                            const ZephraEngine::Vector2& p1,
                                            const ZephraEngine::Vector2& p2,
                                            const ZephraEngine::Vector2& p3, float t);

private:
    struct Segment
    {
        float step = 1.0f;
        float length = 0.0f;
        std::vector<float> sampleLengths;
    };

    ZephraEngine::Vector2 SegmentPoint(std::size_t segment, float t) const;

    std::vector<ZephraEngine::Vector2> m_points;
    std::vector<Segment> m_segments;
    float m_totalLength = 0.0f;
};

} // namespace GameTools
