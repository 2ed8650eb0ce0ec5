#pragma once

// The services particle systems and sprite groups run on, published in the
// engine's order and taken down in reverse, with the main timer on a clock
// the test drives.

#include <cstdint>
#include <memory>

#include "engine/core/TimerManager.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ParticleSystemManager.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/SpriteGroup.h"
#include "engine/resources/SpriteGroupManager.h"
#include "tests/support/FakeClock.h"
#include "tests/support/resources/ResourceTestSystem.h"

namespace TestSupport
{

class ParticleServices
{
public:
    ParticleServices()
    {
        ZephraEngine::TimerManager::instance = &m_timers;
        if (!m_system.Ok())
            return;
        m_shaders = std::make_unique<ZephraEngine::ShaderManager>(m_system.Render());
        ZephraEngine::ShaderManager::instance = m_shaders.get();
        ZephraEngine::ModelManager::instance = &m_models;
        ZephraEngine::SpriteGroupManager::instance = &m_groups;
        ZephraEngine::ParticleSystemManager::instance = &m_particles;
        m_system.Cameras().Update();
    }

    ~ParticleServices()
    {
        m_particles.GetPool().DeleteAll();
        ZephraEngine::ParticleSystemManager::instance = nullptr;
        m_groups.GetPool().DeleteAll();
        ZephraEngine::SpriteGroupManager::instance = nullptr;
        m_models.GetPool().DeleteAll();
        ZephraEngine::ModelManager::instance = nullptr;
        ZephraEngine::ShaderManager::instance = nullptr;
        m_shaders.reset();
        ZephraEngine::TimerManager::instance = nullptr;
    }

    ParticleServices(const ParticleServices&) = delete;
    ParticleServices& operator=(const ParticleServices&) = delete;

    bool Ok() const { return m_shaders != nullptr; }

    // Ends a frame of the given length, so the next updates step by it.
    void EndFrame(std::uint64_t milliseconds)
    {
        m_clock.AdvanceMilliseconds(milliseconds);
        m_timers.Update();
    }
    // One engine frame: the timer, the particle systems, then the groups.
    void Frame(std::uint64_t milliseconds)
    {
        EndFrame(milliseconds);
        m_particles.Update();
        m_groups.Update();
    }

    ResourceTestSystem& System() { return m_system; }
    ZephraEngine::ModelManager& Models() { return m_models; }
    ZephraEngine::SpriteGroupManager& Groups() { return m_groups; }
    ZephraEngine::ParticleSystemManager& Particles() { return m_particles; }
    std::size_t LogLines() { return m_system.Log().Log().GetFrameMessages().size(); }

private:
    FakeClock m_clock{1000 * 1000000000ull};
    ZephraEngine::TimerManager m_timers;
    ResourceTestSystem m_system;
    std::unique_ptr<ZephraEngine::ShaderManager> m_shaders;
    ZephraEngine::ModelManager m_models;
    ZephraEngine::SpriteGroupManager m_groups;
    ZephraEngine::ParticleSystemManager m_particles;
};

} // namespace TestSupport
