#pragma once

// The sparkles over a hidden object: the layer's particle effect, run only
// while the layer's control is enabled and the player's difficulty choice
// has sparkles on hidden objects.

#include <memory>

#include "quests/EffectBase.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace SceneTools
{
class SceneLayer;
class SceneVariableManager;
} // namespace SceneTools

namespace TheGame
{

struct HintSkipTimings;
class Pyro;

class Sparkles : public VovizUrozez::EffectBase
{
public:
    // The timings are read every frame: they follow the profile's choice.
    Sparkles(const HintSkipTimings& timings, SceneTools::SceneLayer& layer,
             SceneTools::SceneVariableManager& variables);
    ~Sparkles() override;

    void Update(bool paused) override;

    Pyro& GetPyro() const { return *m_pyro; }

private:
    const HintSkipTimings& m_timings;
    ZephraEngine::GUIWindow* m_window;
    std::unique_ptr<Pyro> m_pyro;
};

} // namespace TheGame
