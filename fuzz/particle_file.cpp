// Reads the input as a particle system file over a render system that keeps
// its buffers in memory, then runs it for a few frames of very different
// lengths and checks what the reader promised: a bounded count, a cycle that
// wraps, and a pool whose free list and live particles add up.

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Error.h"
#include "engine/core/TimerManager.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/SpriteGroup.h"
#include "engine/resources/SpriteGroupManager.h"
#include "engine/resources/VertexBuffer.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/MemoryRenderSystem.h"
#include "tests/support/FakeClock.h"

using namespace ZephraEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseRootFileManager();
    static TestSupport::MemoryRenderSystem render;
    RenderSystem::instance = &render;
    // Frames of exact lengths that never wait. They stay above the timer's
    // 1 ms minimum: after many hours of accumulated time a frame of exactly
    // 1 ms can read a hair short, and this clock only moves when told.
    static TestSupport::FakeClock clock(1000000000ull);
    clock.ResetReadCount();
    static TimerManager timers;
    TimerManager::instance = &timers;
    static ModelManager models;
    ModelManager::instance = &models;
    static SpriteGroupManager groups;
    SpriteGroupManager::instance = &groups;

    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    try
    {
        ParticleSystem system(file.ContentName(), true);
        const ParticleParameters& parameters = system.GetParameters();
        if (system.GetParticleCount() > ParticleSystem::kMaxParticles ||
            !(parameters.cycleLength > 0.0f) || !std::isfinite(parameters.cycleLength))
            __builtin_trap();
        system.loop = true;
        system.emitting = true;
        system.points = {{0, 0, 0}, {1, 2, 3}, {-4, 5, 6}};
        system.alongLines = (size & 1) != 0;
        for (std::uint64_t milliseconds : {16u, 125u, 1000u, 3600000u, 2u})
        {
            clock.AdvanceMilliseconds(milliseconds);
            timers.Update();
            system.Update();
            system.GetSpriteGroup().Update();
            std::uint32_t alive = 0;
            for (const Particle& particle : system.GetParticles())
                alive += particle.dead ? 0 : 1;
            if (system.GetFreeList().size() + alive != system.GetParticleCount() ||
                system.GetLiveCount() > system.GetParticleCount() ||
                !(system.cycleTime < parameters.cycleLength || !system.emitting))
                __builtin_trap();
        }
    }
    catch (const Error&)
    {
    }
    return 0;
}
