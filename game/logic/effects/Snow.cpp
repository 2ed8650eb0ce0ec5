#include "game/logic/effects/Snow.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/logic/effects/EffectAttributes.h"
#include "scenes/SceneLayer.h"

using namespace ZephraEngine;

namespace TheGame
{

Snow::Snow(SceneTools::SceneLayer& layer, GameTools::DataKeeper& keeper)
    : FallingDrops(layer, "Snow", "snow_")
{
    m_sinPeriod = static_cast<float>(ReadEffectNumber(layer.GetNode(), "sin_period", 1.0));
    m_sinAmplitude = static_cast<float>(ReadEffectNumber(layer.GetNode(), "sin_amplitude", 10.0));
    m_drops.resize(m_count);
    for (FallingDrop& drop : m_drops)
        Spawn(drop, true);
    BuildModel(keeper, kShader, kCellWidth);
}

void Snow::Spawn(FallingDrop& drop, bool first) const
{
    const Vector2& size = m_window->GetSize();
    const float top = size.y + kSpawnStrip;
    if (first)
        drop.y = RandomUnit() * top;
    else
    {
        // The way fallen past the die height carries on from the top, so a
        // long frame does not send every flake it ended back in one row; a
        // random lift keeps flakes that die together from falling in step.
        const float cycle = top - drop.dieHeight;
        const float past = drop.dieHeight - drop.y;
        drop.y = top + RandomUnit() * kSpawnStrip;
        if (cycle > 0.0f && past > 0.0f)
            drop.y -= std::fmod(past, cycle);
    }
    drop.x = RandomUnit() * (size.x + 200.0f) - 100.0f;
    drop.colour = DropColour(RandomUnit());
    drop.speedX = -m_deviation / 2.0f + m_deviation * RandomUnit() + m_shift;
    // Leaning with its own drift, not the one before this spawn.
    drop.tilt = TiltOf(drop.speedX);
    drop.dieHeight = RandomUnit() * m_dieAreaHeight;
}

void Snow::Update(bool paused)
{
    if (!Show(m_window->IsVisible() && m_window->GetEffectiveAlpha() > kMinAlpha) || paused)
        return;
    const float step = FrameTime();
    const float time =
        TimerManager::instance != nullptr ? TimerManager::instance->GetMainTimer().GetTime() : 0.0f;
    const float sway = std::sin(m_sinPeriod * time) * m_sinAmplitude;
    const float fall = m_speed * step;
    const float half = 16.0f * m_scale;
    Centres centres;
    Vertex* out = LockVertices();
    for (FallingDrop& drop : m_drops)
    {
        drop.x += (drop.speedX + sway) * step;
        drop.y -= fall;
        if (drop.dieHeight >= drop.y)
            Spawn(drop, false);
        // A copy the vertex stores cannot alias.
        const FallingDrop placed = drop;
        WriteQuad(out, placed, half, half);
        out += 4;
        centres.Add(placed);
    }
    FinishVertices(centres, std::fabs(half) * std::sqrt(2.0f));
}

} // namespace TheGame
