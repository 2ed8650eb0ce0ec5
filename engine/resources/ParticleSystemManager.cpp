/*
 * Copies templates into an object pool, ticks each non-null pooled system every frame, and deletes
 * a system only after the pool reports removing it.
 */
#include "engine/resources/ParticleSystemManager.h"

#include "engine/resources/ParticleSystem.h"

namespace ZephraEngine
{

ParticleSystemManager::~ParticleSystemManager() = default;

ParticleSystem* ParticleSystemManager::CreateParticleSystem(const ParticleSystem& source)
{
    auto* system = new ParticleSystem(source);
    m_pool.Add(system);
    return system;
}

void ParticleSystemManager::ReleaseParticleSystem(ParticleSystem* system)
{
    // A pointer that was never pooled, or is released twice, is not deleted.
    if (m_pool.Remove(system))
        delete system;
}

void ParticleSystemManager::Update()
{
    for (ParticleSystem* system : m_pool.GetList())
        if (system != nullptr)
            system->Update();
}

} // namespace ZephraEngine
