/*
 * Builds and tears down the engine services that a drawing benchmark needs. The constructor makes
 * each service and at once sets it as that class's instance, in the order later ones rely on:
 * display description, log, files, configuration, optional timers, window, render system with
 * resources, cameras, and optional shaders and models. The destructor clears each instance before
 * freeing its object, in reverse order, and removes the display description last. Ok reports
 * whether the render system is ready.
 */
#include "bench/support/BenchServices.h"

#include "compat/win32/FileSystem.h"
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/platform/Window_WinOS.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/Resources_D3D8.h"
#include "engine/resources/ShaderManager.h"

using namespace ZephraEngine;

namespace BenchSupport
{

BenchServices::BenchServices(const BenchServiceOptions& options)
    : m_folder(compat::AppDataFolder() + L"\\" + options.folderName)
{
    compat::MakeFolder(m_folder);
    // The injected display offers one mode, the requested size at 60 in X8R8G8B8, as both desktop
    // and only mode. m_adapter is a member, so the pointer handed over stays valid until the
    // destructor clears it.
    m_adapter.desktop = {options.width, options.height, 60, D3DFMT_X8R8G8B8};
    m_adapter.modes = {{options.width, options.height, 60, D3DFMT_X8R8G8B8}};
    compat::SetD3D8DisplayDescription(&m_adapter);
    m_log = std::make_unique<MessageManager>(L"Bench", L"", false, false, m_folder);
    MessageManager::instance = m_log.get();
    m_files = std::make_unique<FileManager>(m_folder, false);
    FileManager::instance = m_files.get();
    // With the default options this is "1024x768x32".
    const std::string mode =
        std::to_string(options.width) + "x" + std::to_string(options.height) + "x32";
    m_config = std::make_unique<Config>(m_folder, L"bench", true, mode, true, false, true, false);
    Config::instance = m_config.get();
    if (options.timers)
    {
        m_timers = std::make_unique<TimerManager>();
        TimerManager::instance = m_timers.get();
    }
    if (options.makeWindow)
        m_window = options.makeWindow();
    else
        m_window = std::make_unique<Window_WinOS>(L"Bench", true, nullptr, 0, options.width,
                                                  options.height, false, false, 0, 0, 0);
    Window::instance = m_window.get();
    m_render = std::make_unique<RenderSystem_D3D8>(false, true);
    RenderSystem::instance = m_render.get();
    // The resources are built on the device the render system has just made, so they must come
    // after it.
    m_render->SetResources(std::make_unique<Resources_D3D8>(m_render->GetDevice()));
    m_cameras = std::make_unique<CameraManager>();
    CameraManager::instance = m_cameras.get();
    if (options.models)
    {
        m_shaders = std::make_unique<ShaderManager>(*m_render);
        ShaderManager::instance = m_shaders.get();
        m_models = std::make_unique<ModelManager>();
        ModelManager::instance = m_models.get();
    }
}

BenchServices::~BenchServices()
{
    // m_models is set only when options.models is set, and that option also makes the shaders, so
    // one check covers both. The model pool is emptied while the shader, render and window
    // services still exist.
    if (m_models != nullptr)
    {
        m_models->GetPool().DeleteAll();
        ModelManager::instance = nullptr;
        m_models.reset();
        ShaderManager::instance = nullptr;
        m_shaders.reset();
    }
    CameraManager::instance = nullptr;
    m_cameras.reset();
    RenderSystem::instance = nullptr;
    m_render.reset();
    Window::instance = nullptr;
    m_window.reset();
    if (m_timers != nullptr)
    {
        TimerManager::instance = nullptr;
        m_timers.reset();
    }
    Config::instance = nullptr;
    m_config.reset();
    FileManager::instance = nullptr;
    m_files.reset();
    MessageManager::instance = nullptr;
    m_log.reset();
    compat::SetD3D8DisplayDescription(nullptr);
}

bool BenchServices::Ok() const
{
    return m_render->IsReady();
}

} // namespace BenchSupport
