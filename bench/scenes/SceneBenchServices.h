#pragma once

// The engine services the scene benchmarks play their scenes on: log,
// configuration, timers on a fake clock, the in-memory render system,
// cameras, shaders, models, the GUI and a data keeper, each the service
// instance while it lives. One shared set, so scenes of several benchmarks
// in one run play on the same services.

#include <memory>
#include <string>

#include "fuzz/MemoryRenderSystem.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SceneFiles.h"

namespace ZephraEngine
{
class CameraManager;
class Config;
class GUIManager;
class MessageManager;
class ModelManager;
class ShaderManager;
class TimerManager;
} // namespace ZephraEngine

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

    TestSupport::FakeClock& Clock() { return m_clock; }
    GameTools::DataKeeper& Keeper() { return *m_keeper; }
    // The file manager's root: every scene benchmark writes its files here.
    const TestSupport::SceneFiles& Files() const { return m_files; }

private:
    TestSupport::FakeClock m_clock{1000000000ull};
    std::unique_ptr<ZephraEngine::MessageManager> m_log;
    TestSupport::SceneFiles m_files;
    std::unique_ptr<ZephraEngine::Config> m_config;
    std::unique_ptr<ZephraEngine::TimerManager> m_timers;
    TestSupport::CameraRenderSystem m_render;
    std::unique_ptr<ZephraEngine::CameraManager> m_cameras;
    std::unique_ptr<ZephraEngine::ShaderManager> m_shaders;
    std::unique_ptr<ZephraEngine::ModelManager> m_models;
    std::unique_ptr<ZephraEngine::GUIManager> m_gui;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
};

} // namespace BenchSupport
