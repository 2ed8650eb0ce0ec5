#pragma once

// The sound back end on a manual DirectSound device driven by a fake clock:
// each Frame advances the clock, mixes the elapsed time and runs the sound
// manager's update, as the engine's frame does.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/dsound/DirectSoundControl.h"
#include "engine/core/Sound.h"
#include "engine/core/SoundManager.h"
#include "engine/core/TimerManager.h"
#include "engine/platform/SoundBuffer_DS8.h"
#include "engine/platform/SoundSystem_DS8.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

namespace TestSupport
{

class SoundBackEndTest : public testing::Test
{
protected:
    static constexpr std::uint32_t kMixRate = 44100;

    explicit SoundBackEndTest(bool sound3D = false)
        : m_clock(1000000000000ull), m_files(m_dir.EnginePath(), false)
    {
        compat::SetDirectSoundBackend(compat::DirectSoundBackend::Manual);
        compat::SetManualMixRate(kMixRate);
        ZephraEngine::TimerManager::instance = &m_timers;
        m_system = std::make_unique<ZephraEngine::SoundSystem_DS8>(sound3D);
        ZephraEngine::SoundSystem::instance = m_system.get();
        m_manager = std::make_unique<ZephraEngine::SoundManager>();
        ZephraEngine::SoundManager::instance = m_manager.get();
    }

    ~SoundBackEndTest() override
    {
        m_manager.reset();
        ZephraEngine::SoundManager::instance = nullptr;
        m_system.reset();
        ZephraEngine::SoundSystem::instance = nullptr;
        ZephraEngine::TimerManager::instance = nullptr;
        compat::SetDirectSoundBackend(compat::DirectSoundBackend::Device);
        compat::SetManualMixRate(44100);
        compat::SetDirectSoundCreateFailure(false);
    }

    IDirectSound8* Device() const { return m_system->GetDevice(); }

    // Advances the clock, appends the mixed frames of that time to m_output
    // and runs the sound manager's update.
    void Frame(std::uint32_t milliseconds = 20)
    {
        m_clock.AdvanceMilliseconds(milliseconds);
        compat::MixToClock(Device(), m_output);
        m_manager->Update(true);
    }

    static ZephraEngine::SoundBuffer_DS8* BufferOf(ZephraEngine::Sound* sound)
    {
        return static_cast<ZephraEngine::SoundBuffer_DS8*>(sound->GetBuffer());
    }

    static compat::DirectSoundBufferState DeviceState(ZephraEngine::Sound* sound)
    {
        compat::DirectSoundBufferState state;
        EXPECT_TRUE(compat::InspectDirectSoundBuffer(BufferOf(sound)->GetSecondaryBuffer(), state));
        return state;
    }

    FakeClock m_clock;
    ScopedLog m_log;
    TempDir m_dir;
    ScopedFileManager m_files;
    ZephraEngine::TimerManager m_timers;
    std::unique_ptr<ZephraEngine::SoundSystem_DS8> m_system;
    std::unique_ptr<ZephraEngine::SoundManager> m_manager;
    // Interleaved stereo floats mixed so far.
    std::vector<float> m_output;
};

} // namespace TestSupport
