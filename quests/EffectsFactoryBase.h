#pragma once

// What makes the scene effect a layer's attributes ask for. The game's
// effects implement it; the menu and the game logic ask it for the layers
// that carry an effect.

#include <memory>

#include "quests/EffectBase.h"

namespace SceneTools
{
class SceneLayer;
}

namespace VovizUrozez
{

class EffectsFactoryBase
{
public:
    EffectsFactoryBase() = default;
    virtual ~EffectsFactoryBase() = default;

    EffectsFactoryBase(const EffectsFactoryBase&) = delete;
    EffectsFactoryBase& operator=(const EffectsFactoryBase&) = delete;

    // The layer's effect; null for an effect the factory does not know.
    virtual std::unique_ptr<EffectBase> Create(SceneTools::SceneLayer& layer) = 0;
};

} // namespace VovizUrozez
