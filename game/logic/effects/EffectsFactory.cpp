/*
 * Picks and builds the effect object for a scene layer from its attributes. Make wraps the
 * constructor behind the base factory type. Create checks "sparkles" first, then the "effect"
 * string. The window-drawn effects are offered only when the layer has a control. Any layer that
 * matches nothing is logged and given null.
 */
#include "game/logic/effects/EffectsFactory.h"

#include <string>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "game/logic/effects/Eye.h"
#include "game/logic/effects/Pyro.h"
#include "game/logic/effects/Rain.h"
#include "game/logic/effects/RainSplashes.h"
#include "game/logic/effects/Snow.h"
#include "game/logic/effects/Sparkles.h"
#include "scenes/SceneLayer.h"

using namespace ZephraEngine;

namespace TheGame
{

// Holds references and pointers only; none of them is owned.
EffectsFactory::EffectsFactory(GameTools::DataKeeper* dataKeeper, GameTools::DataKeeper& resources,
                               const HintSkipTimings* timings,
                               SceneTools::SceneVariableManager& variables)
    : m_dataKeeper(dataKeeper), m_resources(resources), m_timings(timings), m_variables(variables)
{
}

std::unique_ptr<VovizUrozez::EffectsFactoryBase>
EffectsFactory::Make(GameTools::DataKeeper* dataKeeper, GameTools::DataKeeper& resources,
                     const HintSkipTimings* timings, SceneTools::SceneVariableManager& variables)
{
    return std::make_unique<EffectsFactory>(dataKeeper, resources, timings, variables);
}

std::unique_ptr<VovizUrozez::EffectBase> EffectsFactory::Create(SceneTools::SceneLayer& layer)
{
    GameTools::XMLNode<char>& node = layer.GetNode();
    // A layer that has both "sparkles" and "effect" becomes Sparkles whenever timings are present.
    if (m_timings != nullptr && node.HasAttribute("sparkles"))
        return std::make_unique<Sparkles>(*m_timings, layer, m_variables);

    std::string effect;
    node.ReadStringAttribute("effect", effect);
    // Pyro is built even for a layer without a control.
    if (effect == "pyro")
        return std::make_unique<Pyro>(layer, m_variables);
    // The hand-made effects draw in the layer's window.
    if (layer.GetControl() != nullptr)
    {
        if (effect == "rain")
            return std::make_unique<Rain>(layer, m_resources);
        if (effect == "eye")
            return std::make_unique<Eye>(layer);
        if (effect == "rain_splashes")
            return std::make_unique<RainSplashes>(layer, m_resources);
        if (effect == "snow")
            return std::make_unique<Snow>(layer, m_resources);
    }
    // This branch also catches rain, eye, rain_splashes and snow on a layer that has no control,
    // so those are reported as unknown too.
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(L"Layer '" + NarrowToWide(layer.GetPath()) +
                                        L"' defines unknown effect");
    return nullptr;
}

} // namespace TheGame
