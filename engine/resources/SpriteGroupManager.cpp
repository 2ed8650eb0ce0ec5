/*
 * Runs each pooled sprite group's per-frame Update in pool order, skipping empty pool entries.
 */
#include "engine/resources/SpriteGroupManager.h"

#include "engine/resources/SpriteGroup.h"

namespace ZephraEngine
{

SpriteGroupManager::~SpriteGroupManager() = default;

void SpriteGroupManager::Update()
{
    for (SpriteGroup* group : m_pool.GetList())
        if (group != nullptr)
            group->Update();
}

} // namespace ZephraEngine
