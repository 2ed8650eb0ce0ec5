#pragma once

// An engine's surroundings for tests: settings rooted in a temporary folder
// (the configuration, the XDG folders and the files all there), a desktop and
// an adapter of known modes, and the fake clock.

#include <memory>
#include <string>

#include "compat/d3d8/D3D8Control.h"
#include "compat/win32/WindowSystem.h"
#include "engine/runtime/EngineSettings.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

namespace ZephraEngine
{
class Engine;
}

namespace TestSupport
{

class EngineFixture
{
public:
    EngineFixture();
    ~EngineFixture();

    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    // 800 x 600 windowed, log without a file, no packs.
    ZephraEngine::EngineSettings settings;
    const TempDir& Folder() const { return m_folder; }
    FakeClock& Clock() { return m_clock; }

    ZephraEngine::Engine& Start();
    void Stop();
    ZephraEngine::Engine* Get() const { return m_engine.get(); }

    // The SDL id of the engine's window.
    std::uint32_t WindowId() const;
    // Frame lines of the log joined, each level in brackets first: "[3]text".
    std::wstring LogText() const;
    // One whole frame: the clock moves by milliseconds first.
    void Frame(std::uint32_t milliseconds = 20);

private:
    TempDir m_folder;
    FakeClock m_clock;
    ScopedEnvironment m_dataHome;
    ScopedEnvironment m_configHome;
    compat::DisplayDescription m_desktop;
    compat::D3D8DisplayDescription m_adapter;
    std::unique_ptr<ZephraEngine::Engine> m_engine;
};

} // namespace TestSupport
