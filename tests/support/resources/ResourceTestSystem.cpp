#include "tests/support/resources/ResourceTestSystem.h"

#include <string>

#include "engine/core/Config.h"
#include "engine/core/RenderSystem.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/LightManager.h"
#include "engine/resources/Resources_D3D8.h"

using namespace ZephraEngine;

namespace TestSupport
{

ResourceTestSystem::ResourceTestSystem(const ResourceTestOptions& options)
{
    m_files = std::make_unique<ScopedFileManager>(m_folder.EnginePath(), false);
    m_config = std::make_unique<Config>(m_folder.EnginePath(), L"test", false, "", false, false,
                                        false, false);
    // The config is published at once and cleared last in the destructor, so it outlives every
    // service made after it.
    Config::instance = m_config.get();
    // For example, a 640 x 480 request gives the mode string "640x480x32".
    m_config->SetValue("v_mode", std::to_string(options.width) + "x" +
                                     std::to_string(options.height) + "x32");
    m_config->SetValue("v_fullscreen", "0");
    m_config->SetValue("v_widescreen", options.wideScreen ? "1" : "0");

    m_desktop.width = static_cast<int>(options.desktopWidth);
    m_desktop.height = static_cast<int>(options.desktopHeight);
    m_desktop.workArea = RECT{0, 0, m_desktop.width, m_desktop.height};
    compat::SetDisplayDescription(&m_desktop);
    // The adapter offers the desktop mode plus exactly one display mode, the one asked for, both
    // at 60 Hz in X8R8G8B8.
    m_adapter.desktop = {options.desktopWidth, options.desktopHeight, 60, D3DFMT_X8R8G8B8};
    m_adapter.modes = {{options.width, options.height, 60, D3DFMT_X8R8G8B8}};
    m_adapter.textureUnits = options.textureUnits;
    // The stencil option makes D24S8 the only depth format, otherwise D24X8. The same flag is
    // passed to the render system below.
    m_adapter.depthFormats = options.stencil ? std::vector<D3DFORMAT>{D3DFMT_D24S8}
                                             : std::vector<D3DFORMAT>{D3DFMT_D24X8};
    compat::SetD3D8DisplayDescription(&m_adapter);

    m_hiddenWindow =
        std::make_unique<HiddenWindow>("resources test", options.width, options.height);
    // FakeWindow receives the hidden window's handle, which is null if SDL made no window. Ok()
    // then tells whether a device came about.
    m_window = std::make_unique<FakeWindow>(options.width, options.height, options.desktopWidth,
                                            options.desktopHeight, m_hiddenWindow->Handle());
    // The window size is free, so the tiny test modes are taken as asked.
    m_render = std::make_unique<RenderSystem_D3D8>(options.stencil, true);
    RenderSystem::instance = m_render.get();
    m_render->SetResources(std::make_unique<Resources_D3D8>(m_render->GetDevice()));
    m_cameras = std::make_unique<CameraManager>();
    CameraManager::instance = m_cameras.get();
    m_lights = std::make_unique<LightManager>();
    LightManager::instance = m_lights.get();
}

ResourceTestSystem::~ResourceTestSystem()
{
    // Each instance is cleared before its object is destroyed, so nothing can reach a destroyed
    // manager through it.
    LightManager::instance = nullptr;
    m_lights.reset();
    CameraManager::instance = nullptr;
    m_cameras.reset();
    RenderSystem::instance = nullptr;
    m_render.reset();
    m_window.reset();
    m_hiddenWindow.reset();
    // The descriptions point at this object's members, so they are withdrawn before those members
    // go away.
    compat::SetD3D8DisplayDescription(nullptr);
    compat::SetDisplayDescription(nullptr);
    compat::StopD3D8Recording();
    compat::ClearD3D8Failures();
    Config::instance = nullptr;
    m_config.reset();
}

bool ResourceTestSystem::Ok() const
{
    return m_render != nullptr && m_render->GetDevice() != nullptr;
}

IDirect3DDevice8* ResourceTestSystem::Device() const
{
    return m_render->GetDevice();
}

void ResourceTestSystem::ReadBack()
{
    compat::ReadD3D8BackBuffer(Device(), m_pixels, m_readWidth, m_readHeight);
}

Pixel ResourceTestSystem::At(std::uint32_t x, std::uint32_t y) const
{
    // The offset is computed from the size ReadBack reported, not from the options. For example,
    // (10, 2) in a 640-wide read starts at (2*640 + 10)*4 = 5160.
    const std::size_t offset = (static_cast<std::size_t>(y) * m_readWidth + x) * 4;
    // A point outside the read area, past the bytes read, or asked for before any ReadBack (size
    // 0) returns -1 in every channel, which no real byte can hold.
    if (x >= m_readWidth || y >= m_readHeight || offset + 4 > m_pixels.size())
    {
        return Pixel{-1, -1, -1, -1};
    }
    return Pixel{m_pixels[offset], m_pixels[offset + 1], m_pixels[offset + 2],
                 m_pixels[offset + 3]};
}

} // namespace TestSupport
