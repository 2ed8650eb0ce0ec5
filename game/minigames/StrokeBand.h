#pragma once

// A straight band drawn between two points of a parent control: a quad
// sprite whose control draws and hit-tests through a matrix of its own, so
// the unit quad is stretched to the segment's length, turned to its angle
// and given a fixed thickness. The texture repeats along the band.

#include <memory>

#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"

namespace GameTools
{
class Sprite2D;
}

namespace ZephraEngine
{
class GUIWindow;
class Shader;
} // namespace ZephraEngine

namespace TheGame
{

class StrokeBand
{
public:
    struct Style
    {
        // The sprite's own size and drawing layer before the matrix applies.
        ZephraEngine::Vector2 size{128.0f, 16.0f};
        std::int32_t layer = 0;
        float thickness = 8.0f;
        // Units of length per whole texture, and the most of it shown.
        float texturePeriod = 610.0f;
        float maxSpan = 0.5957f;
    };

    // origin + T(mid) x R(angle) x T(-length / 2, -thickness / 2) x
    // S(length, thickness, 0): the unit quad as a band from `from` to `to`,
    // both relative to origin.
    static ZephraEngine::Matrix4 BandMatrix(const ZephraEngine::Vector2& origin,
                                            const ZephraEngine::Vector2& from,
                                            const ZephraEngine::Vector2& to, float thickness);
    // The share of the texture shown along a band of this length.
    static float TextureSpan(float length, const Style& style);

    // Both points start at (0, 0); the sprite is visible at alpha 1.
    StrokeBand(ZephraEngine::Shader* shader, ZephraEngine::GUIWindow* parent, const Style& style);
    ~StrokeBand();
    StrokeBand(const StrokeBand&) = delete;
    StrokeBand& operator=(const StrokeBand&) = delete;

    // Each re-lays the band.
    void SetFrom(const ZephraEngine::Vector2& point);
    void SetTo(const ZephraEngine::Vector2& point);
    void Layout();

    const ZephraEngine::Vector2& GetFrom() const { return m_from; }
    const ZephraEngine::Vector2& GetTo() const { return m_to; }
    GameTools::Sprite2D& GetSprite() const { return *m_sprite; }

private:
    Style m_style;
    ZephraEngine::GUIWindow* m_parent;
    std::unique_ptr<GameTools::Sprite2D> m_sprite;
    ZephraEngine::Vector2 m_from;
    ZephraEngine::Vector2 m_to;
};

} // namespace TheGame
