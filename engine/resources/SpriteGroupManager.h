#pragma once

#include "engine/core/GlobalPointerHolder.h"
#include "engine/core/ObjectManager.h"

namespace ZephraEngine
{

class SpriteGroup;

// The engine service that keeps the sprite groups drawn each frame.
class SpriteGroupManager : public GlobalPointerHolder<SpriteGroupManager>
{
public:
    SpriteGroupManager() = default;
    // Deletes every pooled object.
    virtual ~SpriteGroupManager();

    SpriteGroupManager(const SpriteGroupManager&) = delete;
    SpriteGroupManager& operator=(const SpriteGroupManager&) = delete;

    // Every pooled group in pool order; after the particle systems moved.
    void Update();

    ObjectManager<SpriteGroup>& GetPool() { return m_pool; }

private:
    ObjectManager<SpriteGroup> m_pool;
};

} // namespace ZephraEngine
