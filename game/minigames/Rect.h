#pragma once

// An axis-aligned rectangle kept with its centre, half size and size, so
// each is read without arithmetic.

#include "engine/core/Vector2.h"

namespace TheGame
{

struct Rect
{
    // half = (max - min) / 2, centre = min + half, size = max - min.
    void Set(const ZephraEngine::Vector2& minimum, const ZephraEngine::Vector2& maximum);

    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

} // namespace TheGame
