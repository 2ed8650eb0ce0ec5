#pragma once

#include <memory>
#include <vector>

#include "quests/EffectBase.h"

namespace VovizUrozez
{

// The effects of one screen, in the order they were added; the owner
// updates them in that order.
class EffectsManager
{
public:
    EffectsManager() = default;
    virtual ~EffectsManager();

    EffectsManager(const EffectsManager&) = delete;
    EffectsManager& operator=(const EffectsManager&) = delete;

    // The manager owns the effect from now on.
    void AddEffect(std::unique_ptr<EffectBase> effect);

    const std::vector<std::unique_ptr<EffectBase>>& GetEffects() const { return m_effects; }

private:
    std::vector<std::unique_ptr<EffectBase>> m_effects;
};

} // namespace VovizUrozez
