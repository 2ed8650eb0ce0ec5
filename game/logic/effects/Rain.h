#pragma once

// Falling rain over a layer: drops from a strip of five 8-pixel-wide
// pictures ("common_rain/rain_drops"), each a 8 x 64 quad tilted by its
// sideways speed, re-spawned above the window when they reach their die
// height.

#include "game/logic/effects/FallingDrops.h"

namespace TheGame
{

class Rain : public FallingDrops
{
public:
    static constexpr const char* kShader = "common_rain/rain_drops";
    static constexpr float kCellWidth = 8.0f;
    static constexpr float kCellHeight = 64.0f;

    // A zero-sized window aborts; the shader comes from keeper, which the
    // rain needs only while it is built.
    Rain(SceneTools::SceneLayer& layer, GameTools::DataKeeper& keeper);

    // Shown while the window's effective alpha is above 0.0001; unless
    // paused the drops fall by the frame time.
    void Update(bool paused) override;

private:
    // Five draws: y, x, alpha, sideways speed, die height.
    void Spawn(FallingDrop& drop) const;
};

} // namespace TheGame
