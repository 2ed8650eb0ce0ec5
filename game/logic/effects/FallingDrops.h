#pragma once

// What rain and snow share: drops spawned over the layer's window and drawn
// as one batch of rotated, coloured quads in a pooled model at the window's
// depth, rewritten every frame.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "quests/EffectBase.h"

namespace ZephraEngine
{
class GUIWindow;
class Model;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
}

namespace SceneTools
{
class SceneLayer;
}

namespace TheGame
{

// One rain drop or snow flake, in the layer's frame.
struct FallingDrop
{
    float x = 0.0f;
    float y = 0.0f;           // falling decreases it
    std::uint32_t colour = 0; // 0xAARRGGBB
    float tilt = 0.0f;        // radians
    float speedX = 0.0f;      // units per second
    float dieHeight = 0.0f;   // spawned again at or below it
};

class FallingDrops : public VovizUrozez::EffectBase
{
public:
    // A coloured triangle list whose depth is ours, transparent, with
    // dynamic vertices.
    static constexpr std::uint32_t kModelFlags = 0x200C29;
    // Four vertices each must stay countable by 16-bit indices.
    static constexpr std::uint32_t kMaxDrops = 16383;
    static constexpr float kMinAlpha = 0.0001f;
    // Pictures in the texture's strip.
    static constexpr std::uint32_t kStripPictures = 5;

    // The engine's coloured vertex.
    struct Vertex
    {
        float x, y, z;
        float nx, ny, nz;
        std::uint32_t colour;
        float u, v;
    };

    // Takes the model out of the model manager.
    ~FallingDrops() override;

    ZephraEngine::Model& GetModel() const { return *m_model; }
    const std::vector<FallingDrop>& GetDrops() const { return m_drops; }
    float GetSpeed() const { return m_speed; }

protected:
    // A zero-sized window aborts with "<kind> layer has zero size (<name>)".
    // Reads <prefix>deviation, shift, speed, scale, die_area_height, color and
    // density; the drops are counted but not yet spawned.
    FallingDrops(SceneTools::SceneLayer& layer, const char* kind, const std::string& prefix);

    // After the drops are spawned: the model from the keeper's shader, its
    // indices and each drop's picture of the strip (cells cellWidth pixels
    // wide), then its bounds and placement.
    void BuildModel(GameTools::DataKeeper& keeper, const std::string& shaderName, float cellWidth);

    // Sets or clears the model's visible flag; returns shown.
    bool Show(bool shown);
    // The frame time of the timer manager.
    static float FrameTime();
    // The box of the drops' centres.
    struct Centres
    {
        float minX = INFINITY;
        float minY = INFINITY;
        float maxX = -INFINITY;
        float maxY = -INFINITY;

        void Add(const FallingDrop& drop)
        {
            // Plain comparisons: fmin and fmax are library calls here.
            minX = drop.x < minX ? drop.x : minX;
            maxX = drop.x > maxX ? drop.x : maxX;
            minY = drop.y < minY ? drop.y : minY;
            maxY = drop.y > maxY ? drop.y : maxY;
        }
    };

    Vertex* LockVertices();
    // Unlocks; the bounds take the drops' centres widened by reach on every
    // side, and the model moves with the window.
    void FinishVertices(const Centres& centres, float reach);

    // The quad of one drop: half sizes (hx, hy) turned by its tilt, at its
    // place, in its colour; corners (-hx, -hy), (-hx, hy), (hx, -hy), (hx, hy).
    static void WriteQuad(Vertex* out, const FallingDrop& drop, float hx, float hy)
    {
        const float c = std::cos(drop.tilt);
        const float s = std::sin(drop.tilt);
        // Each corner is drop + x' (c, s) + y' (-s, c).
        const float ax = hx * c;
        const float ay = hx * s;
        const float bx = -hy * s;
        const float by = hy * c;
        out[0].x = drop.x - ax - bx;
        out[0].y = drop.y - ay - by;
        out[1].x = drop.x - ax + bx;
        out[1].y = drop.y - ay + by;
        out[2].x = drop.x + ax - bx;
        out[2].y = drop.y + ay - by;
        out[3].x = drop.x + ax + bx;
        out[3].y = drop.y + ay + by;
        out[0].colour = drop.colour;
        out[1].colour = drop.colour;
        out[2].colour = drop.colour;
        out[3].colour = drop.colour;
    }

    // 0.3 + 0.5 r as alpha over the effect's colour.
    std::uint32_t DropColour(float r) const
    {
        return ZephraEngine::Color{m_color.r, m_color.g, m_color.b, 0.3f + 0.5f * r}.ToARGB();
    }
    // The drift over the fall speed; 0 at rest.
    float TiltOf(float speedX) const { return m_speed != 0.0f ? speedX / m_speed : 0.0f; }

    ZephraEngine::GUIWindow* m_window;
    std::string m_layerPath;
    float m_deviation = 0.0f;
    float m_shift = 0.0f;
    float m_speed = 500.0f;
    float m_scale = 1.0f;
    float m_dieAreaHeight = 0.0f;
    ZephraEngine::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t m_count = 0;
    std::vector<FallingDrop> m_drops;
    ZephraEngine::Model* m_model = nullptr;
};

} // namespace TheGame
