#pragma once

// Turns a layer's effect attributes into its effect, for one pass of an
// owner over its layers. Effects keep nothing of the factory or its keeper:
// the menu's keeper is gone once the pass ends.

#include <memory>

#include "quests/EffectsFactoryBase.h"

namespace GameTools
{
class DataKeeper;
}

namespace SceneTools
{
class SceneVariableManager;
}

namespace TheGame
{

struct HintSkipTimings;

class EffectsFactory : public VovizUrozez::EffectsFactoryBase
{
public:
    // Shaders come from resources. Without timings (the menu) "sparkles" is
    // ignored and "effect" decides.
    EffectsFactory(GameTools::DataKeeper* dataKeeper, GameTools::DataKeeper& resources,
                   const HintSkipTimings* timings, SceneTools::SceneVariableManager& variables);

    // The program's effects maker.
    static std::unique_ptr<VovizUrozez::EffectsFactoryBase>
    Make(GameTools::DataKeeper* dataKeeper, GameTools::DataKeeper& resources,
         const HintSkipTimings* timings, SceneTools::SceneVariableManager& variables);

    // Sparkles first, then the value of "effect" (case matters); anything
    // else is logged as an error and gives null.
    std::unique_ptr<VovizUrozez::EffectBase> Create(SceneTools::SceneLayer& layer) override;

    GameTools::DataKeeper* GetDataKeeper() const { return m_dataKeeper; }
    GameTools::DataKeeper& GetResources() const { return m_resources; }
    const HintSkipTimings* GetTimings() const { return m_timings; }

private:
    GameTools::DataKeeper* m_dataKeeper;
    GameTools::DataKeeper& m_resources;
    const HintSkipTimings* m_timings;
    SceneTools::SceneVariableManager& m_variables;
};

} // namespace TheGame
