#pragma once

#include <string>

#include "engine/core/Vector2.h"

namespace VovizUrozez
{

// One circle of a hidden-object hint, in GUI coordinates.
struct HintPoint
{
    ZephraEngine::Vector2 position;
    float radius = 0.0f;
    // A layer's name as written, a point's coordinates as "x.xxxx y.yyyy",
    // or empty.
    std::string name;
};

} // namespace VovizUrozez
