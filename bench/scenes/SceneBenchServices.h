#pragma once

// The engine services the scene benchmarks play their scenes on: the
// headless GUI (log, timers on a fake clock, the in-memory render system,
// cameras, shaders, models, the GUI), the files, a configuration and a data
// keeper, each the service instance while it lives. One shared set, so
// scenes of several benchmarks in one run play on the same services.

#include <memory>

#include "fuzz/HeadlessGui.h"
#include "tests/support/SceneFiles.h"

namespace ZephraEngine
{
class Config;
}

namespace GameTools
{
class DataKeeper;
}

namespace BenchSupport
{

class SceneBenchServices
{
public:
    SceneBenchServices();
    ~SceneBenchServices();

    SceneBenchServices(const SceneBenchServices&) = delete;
    SceneBenchServices& operator=(const SceneBenchServices&) = delete;

    // Made at first use, taken down after the scenes made since.
    static SceneBenchServices& Shared();

    TestSupport::FakeClock& Clock() { return m_gui.Clock(); }
    GameTools::DataKeeper& Keeper() { return *m_keeper; }
    // The file manager's root: every scene benchmark writes its files here.
    const TestSupport::SceneFiles& Files() const { return m_files; }

private:
    TestSupport::HeadlessGui m_gui;
    TestSupport::SceneFiles m_files;
    std::unique_ptr<ZephraEngine::Config> m_config;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
};

} // namespace BenchSupport
