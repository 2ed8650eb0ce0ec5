/*
 * Holds one screen's effects in order and silently drops a null effect, such as one a factory
 * could not make.
 */
#include "quests/EffectsManager.h"

#include <utility>

namespace VovizUrozez
{

EffectsManager::~EffectsManager() = default;

void EffectsManager::AddEffect(std::unique_ptr<EffectBase> effect)
{
    if (effect != nullptr)
        m_effects.push_back(std::move(effect));
}

} // namespace VovizUrozez
