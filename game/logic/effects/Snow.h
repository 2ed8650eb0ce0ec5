#pragma once

// Falling snow over a layer: flakes from a strip of five 32-pixel-wide
// pictures ("common_snow/snow_drops"), swaying together on a sine of the
// main timer, re-spawned in a strip above the window when they reach their
// die height.

#include "game/logic/effects/FallingDrops.h"

namespace TheGame
{

class Snow : public FallingDrops
{
public:
    static constexpr const char* kShader = "common_snow/snow_drops";
    static constexpr float kCellWidth = 32.0f;
    static constexpr float kCellHeight = 32.0f;
    // The strip above the window where flakes start again.
    static constexpr float kSpawnStrip = 64.0f;

    // A zero-sized window aborts; the shader comes from keeper, which the
    // snow needs only while it is built.
    Snow(SceneTools::SceneLayer& layer, GameTools::DataKeeper& keeper);

    // Shown while the window is effectively visible and its effective alpha
    // is above 0.0001; unless paused the flakes fall and sway.
    void Update(bool paused) override;

private:
    // The first spawn scatters the flake over the whole window; later ones
    // start it again above the top.
    void Spawn(FallingDrop& drop, bool first) const;

    float m_sinPeriod = 1.0f;
    float m_sinAmplitude = 10.0f;
};

} // namespace TheGame
