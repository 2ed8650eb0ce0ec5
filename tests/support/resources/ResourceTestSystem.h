#pragma once

// What the resources suites draw with: the engine's services, a window
// without a system window of its own, the Direct3D 8 render system over an
// injected display description, its production resource half, and the camera
// and light managers, each published as its service and taken down in reverse
// order.

#include <cstdint>
#include <memory>
#include <vector>

#include "compat/d3d8/D3D8Control.h"
#include "compat/win32/WindowSystem.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/platform/FakeWindow.h"
#include "tests/support/render/D3D8TestDevice.h"
#include "tests/support/render/HiddenWindow.h"

namespace ZephraEngine
{
class CameraManager;
class Config;
class LightManager;
class RenderSystem_D3D8;
} // namespace ZephraEngine

namespace TestSupport
{

struct ResourceTestOptions
{
    // The back buffer and the window's client area; the render system offers
    // no mode below 640 x 480.
    std::uint32_t width = 640;
    std::uint32_t height = 480;
    // 0: what OpenGL offers.
    std::uint32_t textureUnits = 0;
    bool stencil = false;
    bool wideScreen = false;
    std::uint32_t desktopWidth = 1024;
    std::uint32_t desktopHeight = 768;
};

class ResourceTestSystem
{
public:
    explicit ResourceTestSystem(const ResourceTestOptions& options = {});
    ~ResourceTestSystem();

    ResourceTestSystem(const ResourceTestSystem&) = delete;
    ResourceTestSystem& operator=(const ResourceTestSystem&) = delete;

    // False when no device could be made.
    bool Ok() const;
    ZephraEngine::RenderSystem_D3D8& Render() { return *m_render; }
    IDirect3DDevice8* Device() const;
    FakeWindow& Window() { return *m_window; }
    ZephraEngine::CameraManager& Cameras() { return *m_cameras; }
    ZephraEngine::LightManager& Lights() { return *m_lights; }
    ScopedLog& Log() { return m_log; }
    ZephraEngine::Config& Settings() { return *m_config; }
    // The file manager's base folder.
    const TempDir& Folder() const { return m_folder; }

    // The back buffer as drawn so far, rows top first.
    void ReadBack();
    Pixel At(std::uint32_t x, std::uint32_t y) const;

private:
    TempDir m_folder;
    ScopedLog m_log;
    std::unique_ptr<ScopedFileManager> m_files;
    std::unique_ptr<ZephraEngine::Config> m_config;
    compat::DisplayDescription m_desktop;
    compat::D3D8DisplayDescription m_adapter;
    std::unique_ptr<HiddenWindow> m_hiddenWindow;
    std::unique_ptr<FakeWindow> m_window;
    std::unique_ptr<ZephraEngine::RenderSystem_D3D8> m_render;
    std::unique_ptr<ZephraEngine::CameraManager> m_cameras;
    std::unique_ptr<ZephraEngine::LightManager> m_lights;
    std::vector<BYTE> m_pixels;
    UINT m_readWidth = 0;
    UINT m_readHeight = 0;
};

} // namespace TestSupport
