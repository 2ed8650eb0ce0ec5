/*
 * Implements Vector2's lengths, rescaling to a given length, a quadratic Bezier point and an
 * inequality test based on a tolerance, using MathUtils' square root, absolute value and
 * kTolerance.
 */
#include "engine/core/Vector2.h"

#include "engine/core/MathUtils.h"

namespace ZephraEngine
{

float Vector2::Length() const
{
    return SquareRoot(x * x + y * y);
}

float Vector2::LengthSquared() const
{
    return x * x + y * y;
}

void Vector2::Normalize(float length)
{
    // The ratio of the current length to the target, so dividing by it scales to the target;
    // length 5 with target 1 gives divisor 5.
    const float divisor = Length() / length;
    if (Absolute(divisor) < kTolerance)
        return;
    x = x / divisor;
    y = y / divisor;
}

Vector2 QuadraticBezier(const Vector2& start, const Vector2& control, const Vector2& end, float t)
{
    const float inverse = 1.0f - t;
    // The weights (1-t)^2, 2t(1-t) and t^2 sum to 1; t = 0.5 gives 0.25, 0.5 and 0.25.
    const float startWeight = inverse * inverse;
    const float controlWeight = 2.0f * t * inverse;
    const float endWeight = t * t;
    return {startWeight * start.x + controlWeight * control.x + endWeight * end.x,
            startWeight * start.y + controlWeight * control.y + endWeight * end.y};
}

bool Vec2NotEqual(const Vector2& a, const Vector2& b)
{
    return Absolute(a.x - b.x) >= kTolerance || Absolute(a.y - b.y) >= kTolerance;
}

} // namespace ZephraEngine
