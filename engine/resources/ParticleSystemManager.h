#pragma once

#include "engine/core/GlobalPointerHolder.h"
#include "engine/core/ObjectManager.h"

namespace ZephraEngine
{

class ParticleSystem;

// The engine service that keeps the live particle systems and moves them
// once per frame.
class ParticleSystemManager : public GlobalPointerHolder<ParticleSystemManager>
{
public:
    ParticleSystemManager() = default;
    // Deletes every pooled object.
    virtual ~ParticleSystemManager();

    ParticleSystemManager(const ParticleSystemManager&) = delete;
    ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

    // A pooled copy of a template; the pool owns it.
    ParticleSystem* CreateParticleSystem(const ParticleSystem& source);
    // Takes the system out of the pool and deletes it; one not in the pool
    // is ignored.
    void ReleaseParticleSystem(ParticleSystem* system);
    // Every pooled system in pool order; after the camera manager.
    void Update();

    ObjectManager<ParticleSystem>& GetPool() { return m_pool; }

private:
    ObjectManager<ParticleSystem> m_pool;
};

} // namespace ZephraEngine
