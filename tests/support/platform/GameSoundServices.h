#pragma once

// The services a game's sound code runs on, published for the life of the
// object: a fake clock, the log, a file manager on a temporary folder, the
// timers, the settings and (unless told otherwise) the real sound manager on a
// manual DirectSound device. Each Frame runs the engine's frame in its order.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/dsound/DirectSoundControl.h"
#include "engine/core/Config.h"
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

class GameSoundServices
{
public:
    explicit GameSoundServices(bool withSound = true)
        : m_clock(1000000000000ull), m_files(m_dir.EnginePath(), false)
    {
        ZephraEngine::TimerManager::instance = &m_timers;
        m_config = std::make_unique<ZephraEngine::Config>(
            m_dir.EnginePath() + L"\\settings", L"game", false, "", false, false, false, false);
        ZephraEngine::Config::instance = m_config.get();
        if (!withSound)
        {
            return;
        }
        compat::SetDirectSoundBackend(compat::DirectSoundBackend::Manual);
        m_system = std::make_unique<ZephraEngine::SoundSystem_DS8>(false);
        ZephraEngine::SoundSystem::instance = m_system.get();
        m_manager = std::make_unique<ZephraEngine::SoundManager>();
        ZephraEngine::SoundManager::instance = m_manager.get();
    }

    ~GameSoundServices()
    {
        m_manager.reset();
        ZephraEngine::SoundManager::instance = nullptr;
        m_system.reset();
        ZephraEngine::SoundSystem::instance = nullptr;
        compat::SetDirectSoundBackend(compat::DirectSoundBackend::Device);
        m_config.reset();
        ZephraEngine::Config::instance = nullptr;
        ZephraEngine::TimerManager::instance = nullptr;
    }

    GameSoundServices(const GameSoundServices&) = delete;
    GameSoundServices& operator=(const GameSoundServices&) = delete;

    // Writes a file below data/audio.
    void WriteAudio(const std::string& name, const std::string& bytes) const
    {
        m_dir.WriteFile("data/audio/" + name, bytes);
    }

    // Advances the clock (whole milliseconds keep frame times exact in binary
    // for steps such as 125 or 250), mixes that time, starts the frame, runs
    // the game's update, then the sound manager's.
    template <typename GameUpdate>
    void Frame(std::uint32_t milliseconds, GameUpdate&& gameUpdate)
    {
        m_clock.AdvanceMilliseconds(milliseconds);
        if (m_manager)
        {
            m_mixed.clear();
            compat::MixToClock(m_system->GetDevice(), m_mixed);
        }
        m_timers.Update();
        gameUpdate();
        if (m_manager)
        {
            m_manager->Update(true);
        }
    }

    // The device buffer's volume in hundredths of a decibel; none before the
    // buffer exists (a sound not preloaded gets it when first played).
    static std::optional<LONG> DeviceVolume(ZephraEngine::Sound* sound)
    {
        auto* buffer = static_cast<ZephraEngine::SoundBuffer_DS8*>(sound->GetBuffer());
        compat::DirectSoundBufferState state;
        if (!buffer || !compat::InspectDirectSoundBuffer(buffer->GetSecondaryBuffer(), state))
        {
            return std::nullopt;
        }
        return state.volume;
    }

    FakeClock& Clock() { return m_clock; }
    ScopedLog& Log() { return m_log; }
    const TempDir& Folder() const { return m_dir; }
    ZephraEngine::TimerManager& Timers() { return m_timers; }
    ZephraEngine::Config& Settings() { return *m_config; }
    ZephraEngine::SoundManager* Manager() const { return m_manager.get(); }

private:
    FakeClock m_clock;
    ScopedLog m_log;
    TempDir m_dir;
    ScopedFileManager m_files;
    ZephraEngine::TimerManager m_timers;
    std::unique_ptr<ZephraEngine::Config> m_config;
    std::unique_ptr<ZephraEngine::SoundSystem_DS8> m_system;
    std::unique_ptr<ZephraEngine::SoundManager> m_manager;
    std::vector<float> m_mixed;
};

} // namespace TestSupport
