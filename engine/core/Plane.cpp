/*
 * The division includes d together with the normal, so the equation still describes exactly the
 * same plane.
 */
#include "engine/core/Plane.h"

#include "engine/core/MathUtils.h"

namespace ZephraEngine
{

void Plane::Normalize()
{
    const float length = SquareRoot(a * a + b * b + c * c);
    if (Absolute(length) < kTolerance)
        return;
    a /= length;
    b /= length;
    c /= length;
    d /= length;
}

} // namespace ZephraEngine
