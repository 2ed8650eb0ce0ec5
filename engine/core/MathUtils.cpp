/*
 * Wraps cmath's double functions, rounding each result back to float; FloatMin and Clamp01 compare
 * directly.
 */
#include "engine/core/MathUtils.h"

#include <cmath>

namespace ZephraEngine
{

float SquareRoot(float x)
{
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

float Sine(float radians)
{
    return static_cast<float>(std::sin(static_cast<double>(radians)));
}

float Cosine(float radians)
{
    return static_cast<float>(std::cos(static_cast<double>(radians)));
}

float ArcTangent2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float Absolute(float x)
{
    return static_cast<float>(std::fabs(static_cast<double>(x)));
}

float FloatMin(float a, float b)
{
    // Equal values, or a NaN in either, give b, since those comparisons are false.
    return b > a ? a : b;
}

float Clamp01(float x)
{
    // NaN fails both tests and is returned unchanged.
    if (x < 0.0f)
        return 0.0f;
    if (x > 1.0f)
        return 1.0f;
    return x;
}

} // namespace ZephraEngine
