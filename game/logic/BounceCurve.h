#pragma once

#include <cmath>

namespace TheGame
{

// A parabola through (0, 0) and (1, offset) that overshoots 0 by
// `overshoot` on the way: a strip slides in from `offset` and settles at 0.
class BounceCurve
{
public:
    BounceCurve(float overshoot, float offset);
    virtual ~BounceCurve() = default;

    // position 1 = hidden (offset), 0 = in place.
    float At(float position) const { return m_a * position * position + m_b * position; }

    float GetA() const { return m_a; }
    float GetB() const { return m_b; }

private:
    float m_a;
    float m_b;
};

} // namespace TheGame
