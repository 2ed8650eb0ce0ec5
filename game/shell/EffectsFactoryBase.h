#pragma once

// What makes the scene effects a layer's attributes ask for. The game's
// effects implement it; the menu asks it for every layer with an "effect".

#include <memory>
#include <vector>

namespace SceneTools
{
class SceneLayer;
}

namespace VovizUrozez
{
class EffectBase;
}

namespace TheGame
{

class EffectsFactoryBase
{
public:
    virtual ~EffectsFactoryBase() = default;

    // The effects for that layer, in the order they are to run; none for an
    // effect the factory does not know.
    virtual std::vector<std::unique_ptr<VovizUrozez::EffectBase>>
    Create(SceneTools::SceneLayer& layer) = 0;
};

} // namespace TheGame
