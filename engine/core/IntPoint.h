#pragma once

#include <cstdint>

#include "engine/core/Vector2.h"

namespace ZephraEngine
{

struct IntPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    // True when the points differ in either component.
    static bool NotEqual(const IntPoint& a, const IntPoint& b);
};

// Each component truncated toward zero.
IntPoint TruncateToIntPoint(float x, float y);
IntPoint Vector2ToIntPoint(const Vector2& v);

} // namespace ZephraEngine
