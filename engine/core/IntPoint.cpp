#include "engine/core/IntPoint.h"

#include <cmath>
#include <limits>

namespace ZephraEngine
{
namespace
{

// Truncation toward zero; values past the int32 range (and NaN) saturate
// instead of being undefined.
std::int32_t Truncate(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace

bool IntPoint::NotEqual(const IntPoint& a, const IntPoint& b)
{
    return a.x != b.x || a.y != b.y;
}

IntPoint TruncateToIntPoint(float x, float y)
{
    return {Truncate(x), Truncate(y)};
}

IntPoint Vector2ToIntPoint(const Vector2& v)
{
    return TruncateToIntPoint(v.x, v.y);
}

} // namespace ZephraEngine
