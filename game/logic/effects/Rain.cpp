/*
 * Keeps the drops FallingDrops sizes and moves each one every unpaused frame by its own sideways
 * speed and the shared fall speed. A drop that reaches its die height is respawned, and each
 * drop's tilted quad is rewritten into the locked vertices.
 */
#include "game/logic/effects/Rain.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneLayer.h"

using namespace ZephraEngine;

namespace TheGame
{

Rain::Rain(SceneTools::SceneLayer& layer, GameTools::DataKeeper& keeper)
    : FallingDrops(layer, "Rain", "rain_")
{
    m_drops.resize(m_count);
    for (FallingDrop& drop : m_drops)
        Spawn(drop);
    BuildModel(keeper, kShader, kCellWidth);
}

void Rain::Spawn(FallingDrop& drop) const
{
    const Vector2& size = m_window->GetSize();
    // y starts in [64, height + 64) and decreases as the drop falls. Sideways speed is spread
    // evenly over shift ± deviation / 2; for deviation 40 and shift 10 it runs from -10 to 30.
    drop.y = RandomUnit() * size.y + 64.0f;
    drop.x = RandomUnit() * size.x;
    drop.colour = DropColour(RandomUnit());
    drop.speedX = -m_deviation / 2.0f + m_deviation * RandomUnit() + m_shift;
    // Leaning with its own drift, not the one before this spawn.
    drop.tilt = TiltOf(drop.speedX);
    drop.dieHeight = RandomUnit() * m_dieAreaHeight;
}

void Rain::Update(bool paused)
{
    if (!Show(m_window->GetEffectiveAlpha() > kMinAlpha) || paused)
        return;
    const float step = FrameTime();
    const float fall = m_speed * step;
    constexpr float hx = kCellWidth / 2.0f;
    constexpr float hy = kCellHeight / 2.0f;
    Centres centres;
    Vertex* out = LockVertices();
    for (FallingDrop& drop : m_drops)
    {
        drop.x += drop.speedX * step;
        drop.y -= fall;
        // A respawned drop is drawn at its new place on the same frame it reached its die height.
        if (drop.dieHeight >= drop.y)
            Spawn(drop);
        // A copy the vertex stores cannot alias.
        const FallingDrop placed = drop;
        WriteQuad(out, placed, hx, hy);
        out += 4;
        centres.Add(placed);
    }
    // Half the cell's diagonal holds the quad at any tilt.
    FinishVertices(centres, std::hypot(hx, hy));
}

} // namespace TheGame
