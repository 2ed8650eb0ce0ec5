/*
 * Fills a Rect from two corners and works out half size, centre and size once, so readers take
 * them straight from the fields.
 */
#include "game/minigames/Rect.h"

namespace TheGame
{

void Rect::Set(const ZephraEngine::Vector2& minimum, const ZephraEngine::Vector2& maximum)
{
    minX = minimum.x;
    minY = minimum.y;
    maxX = maximum.x;
    maxY = maximum.y;
    halfWidth = (maxX - minX) * 0.5f;
    halfHeight = (maxY - minY) * 0.5f;
    centreX = minX + halfWidth;
    centreY = minY + halfHeight;
    width = maxX - minX;
    height = maxY - minY;
}

} // namespace TheGame
