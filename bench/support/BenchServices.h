#pragma once

// The engine's services as the engine object makes them, on an injected
// display, for benchmarks that draw: log, files and configuration in a
// folder of their own, window, render system with its resources, cameras,
// and on request timers, shaders and models. Each is the service instance
// while it lives; all are taken down in reverse order.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "compat/d3d8/D3D8Control.h"

namespace ZephraEngine
{
class CameraManager;
class Config;
class FileManager;
class MessageManager;
class ModelManager;
class RenderSystem_D3D8;
class ShaderManager;
class TimerManager;
class Window_WinOS;
} // namespace ZephraEngine

namespace BenchSupport
{

struct BenchServiceOptions
{
    // Below the application data folder; made when missing.
    std::wstring folderName = L"quillmora_bench";
    std::uint32_t width = 1024;
    std::uint32_t height = 768;
    // A timer manager after the configuration.
    bool timers = false;
    // Shader and model managers after the cameras.
    bool models = false;
    // Null: a plain window of the display's size.
    std::function<std::unique_ptr<ZephraEngine::Window_WinOS>()> makeWindow = nullptr;
};

class BenchServices
{
public:
    explicit BenchServices(const BenchServiceOptions& options);
    ~BenchServices();

    BenchServices(const BenchServices&) = delete;
    BenchServices& operator=(const BenchServices&) = delete;

    // Whether the render device is there (a benchmark skips without).
    bool Ok() const;
    const std::wstring& Folder() const { return m_folder; }
    ZephraEngine::Window_WinOS& Window() { return *m_window; }
    ZephraEngine::RenderSystem_D3D8& Render() { return *m_render; }
    ZephraEngine::CameraManager& Cameras() { return *m_cameras; }
    ZephraEngine::TimerManager& Timers() { return *m_timers; }

private:
    std::wstring m_folder;
    compat::D3D8DisplayDescription m_adapter;
    std::unique_ptr<ZephraEngine::MessageManager> m_log;
    std::unique_ptr<ZephraEngine::FileManager> m_files;
    std::unique_ptr<ZephraEngine::Config> m_config;
    std::unique_ptr<ZephraEngine::TimerManager> m_timers;
    std::unique_ptr<ZephraEngine::Window_WinOS> m_window;
    std::unique_ptr<ZephraEngine::RenderSystem_D3D8> m_render;
    std::unique_ptr<ZephraEngine::CameraManager> m_cameras;
    std::unique_ptr<ZephraEngine::ShaderManager> m_shaders;
    std::unique_ptr<ZephraEngine::ModelManager> m_models;
};

} // namespace BenchSupport
