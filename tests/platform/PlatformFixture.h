#pragma once

// Services the window and input tests run against: a quiet log, the timers on
// a test clock, the configuration, and an injected 16:9 desktop. Everything
// runs on SDL's offscreen video driver, so no display is needed.

#include <memory>
#include <string>

#include "compat/win32/WindowSystem.h"
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempDir.h"
#include "tests/support/platform/SdlEvents.h"

namespace TestSupport
{

class PlatformServices
{
public:
    // A desktop of desktopWidth x desktopHeight with a task bar of 40 pixels.
    explicit PlatformServices(int desktopWidth = 1920, int desktopHeight = 1080,
                              bool fullScreen = false);
    ~PlatformServices();

    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    ZephraEngine::Config& GetConfig() { return *m_config; }
    ZephraEngine::MessageManager& GetLog() { return *m_log; }
    FakeClock& GetClock() { return m_clock; }
    // The settings file as saved, empty when it was never saved.
    std::string SavedSettings() const;
    // Log lines of the frame so far, one per line.
    std::wstring LogText() const;
    bool IsCommandTriggered(const std::string& name) const;

private:
    TempDir m_folder;
    FakeClock m_clock;
    std::unique_ptr<ZephraEngine::MessageManager> m_log;
    std::unique_ptr<ZephraEngine::TimerManager> m_timers;
    std::unique_ptr<ZephraEngine::FileManager> m_files;
    std::unique_ptr<ZephraEngine::Config> m_config;
};

} // namespace TestSupport
