#include "game/logic/BounceCurve.h"

namespace TheGame
{

// The vertex of a x^2 + b x, at -b / 2a, reaches the overshoot, and a + b is
// the offset; the root taken keeps the vertex inside 0..1.
BounceCurve::BounceCurve(float overshoot, float offset)
    : m_a(offset - 2.0f * overshoot - 2.0f * std::sqrt(overshoot * overshoot - overshoot * offset)),
      m_b(offset - m_a)
{
}

} // namespace TheGame
