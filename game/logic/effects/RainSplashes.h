#pragma once

// Rain splashes over a layer: sprites of the splash shader, children of the
// layer's window, each playing its animation once where it lands and then
// jumping to another random place.

#include <memory>
#include <vector>

#include "quests/EffectBase.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class DataKeeper;
class Sprite2D;
} // namespace GameTools

namespace SceneTools
{
class SceneLayer;
}

namespace TheGame
{

class RainSplashes : public VovizUrozez::EffectBase
{
public:
    static constexpr const char* kDefaultShader = "common_rain_splash/rain_splash";
    static constexpr std::uint32_t kMaxSplashes = 1024;
    static constexpr float kSplashSize = 32.0f;

    // The splashes' sprites copy the keeper's shader; the keeper is needed
    // only while they are made.
    RainSplashes(SceneTools::SceneLayer& layer, GameTools::DataKeeper& keeper);
    ~RainSplashes() override;

    // Unless paused, each splash whose animation has stopped starts again at
    // a random place of the layer.
    void Update(bool paused) override;

    const std::vector<std::unique_ptr<GameTools::Sprite2D>>& GetSplashes() const
    {
        return m_splashes;
    }

private:
    ZephraEngine::GUIWindow* m_window;
    std::vector<std::unique_ptr<GameTools::Sprite2D>> m_splashes;
};

} // namespace TheGame
