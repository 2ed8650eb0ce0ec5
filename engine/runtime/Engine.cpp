/*
 * Creates the engine's services in dependency order, publishing each through its class's static
 * instance pointer so the rest of the program reaches it globally. Start publishes logging,
 * timers, files and configuration first. It then uses the loaded configuration to size the window
 * and render system, and goes on to the resource managers, input, optional sound and the GUI. A
 * failed start and the destructor both go through DestroyServices, which empties each pointer
 * before deleting its service. Per frame the caller runs BeginFrame, Update and EndFrame in that
 * order.
 */
#include "engine/runtime/Engine.h"

#include <cstdio>
#include <cwchar>
#include <utility>

#include "compat/win32/Win32Time.h"
#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "engine/core/SoundManager.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/platform/Controls_DI8.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/platform/SoundSystem_DS8.h"
#include "engine/platform/Window_WinOS.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/LightManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ParticleSystemManager.h"
#include "engine/resources/Resources_D3D8.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/SpriteGroup.h"
#include "engine/resources/SpriteGroupManager.h"
#include "engine/resources/TextureInfoBox.h"
#include "engine/runtime/Console.h"

namespace ZephraEngine
{
namespace
{

// Publishes a new service under Holder (its class or the base it is known by).
template <typename Holder, typename Service, typename... Arguments>
Service* Publish(Arguments&&... arguments)
{
    // A constructor that throws leaves the instance pointer unchanged; the optional services in
    // Start rely on this to stay unpublished.
    auto* service = new Service(std::forward<Arguments>(arguments)...);
    Holder::instance = service;
    return service;
}

template <typename Holder>
void Destroy()
{
    // Emptied first, so nothing reached from the destructor sees a dying service.
    auto* service = Holder::instance;
    Holder::instance = nullptr;
    // Deleting a null pointer does nothing, so a service that was never published is passed over.
    delete service;
}

// Stays null unless it is set before an Engine is made; Start reads it once.
Engine::RenderSystemMaker g_renderSystemMaker = nullptr;

} // namespace

void Engine::SetRenderSystemMaker(RenderSystemMaker maker)
{
    g_renderSystemMaker = maker;
}

Engine::Engine(const EngineSettings& settings)
    : m_settings(std::make_unique<EngineSettings>(settings))
{
    if (m_settings->applicationName.empty())
    {
        // Both fields are replaced together, so an unnamed engine takes the default name and the
        // default version, whatever version was given.
        m_settings->applicationName = kDefaultName;
        m_settings->version = kDefaultVersion;
    }
    try
    {
        Start();
    }
    catch (...)
    {
        // Services published before the throw are deleted and their pointers emptied; the same
        // exception then goes on to the caller.
        DestroyServices();
        throw;
    }
}

void Engine::Start()
{
    const EngineSettings& s = *m_settings;
    // The log is made first, so the services created after it can write messages.
    Publish<MessageManager, MessageManager>(s.applicationName, s.logName, s.logEnabled,
                                            s.logReopenPerLine, s.logFolder);
    Publish<TimerManager, TimerManager>();
    Publish<FileManager, FileManager>(s.rootFolder, s.usePacks);
    Config* config =
        Publish<Config, Config>(s.configFolder, s.configName, s.forceDefaultVideoMode,
                                s.defaultVideoMode, s.forceDefaultFullScreen, s.defaultFullScreen,
                                s.forceDefaultWideScreen, s.defaultWideScreen);
    // Loaded before the window and render system, which take their mode and full-screen flags from
    // it.
    config->Load();

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bits = 0;
    // v_mode is split into width, height and bit depth; the width and height size the window
    // below.
    ParseVideoMode(config->GetValue("v_mode"), &width, &height, &bits);

    try
    {
        Publish<TextureInfoBox, TextureInfoBox>();
    }
    catch (const Error&)
    {
        // The information box is optional: on an engine Error the engine carries on without it.
        TextureInfoBox::instance = nullptr;
    }

    Publish<Window, Window_WinOS>(GetTitleWithVersion(), s.centreWindow, s.parentWindow, s.iconId,
                                  width, height, config->GetBool("v_fullscreen"),
                                  config->GetBool("v_widescreen"), s.windowX, s.windowY,
                                  s.restoreMessage);
    RenderSystem* render = nullptr;
    if (g_renderSystemMaker != nullptr)
        render = RenderSystem::instance = g_renderSystemMaker(s);
    else
    {
        auto* device = Publish<RenderSystem, RenderSystem_D3D8>(s.stencilWanted, s.freeWindowSize);
        // The resources are built on the new device, so they can only be attached once the render
        // system exists.
        device->SetResources(std::make_unique<Resources_D3D8>(device->GetDevice()));
        render = device;
    }

    Publish<CameraManager, CameraManager>();
    Publish<LightManager, LightManager>();
    // The shader manager is bound to whichever render system was chosen above.
    Publish<ShaderManager, ShaderManager>(*render);
    Publish<ModelManager, ModelManager>();
    Publish<SpriteGroupManager, SpriteGroupManager>();
    Publish<ParticleSystemManager, ParticleSystemManager>();
    Publish<Controls, Controls_DI8>();

    try
    {
        Publish<SoundSystem, SoundSystem_DS8>(s.sound3D);
        Publish<SoundManager, SoundManager>();
    }
    catch (const Error&)
    {
        // The game runs silent; what was published before the throw stays.
    }

    Publish<GUIManager, GUIManager>();
    SetRandomSeed(GetTickCount() + 1);
}

Engine::~Engine()
{
    // The window is told that shutdown has begun before the settings are saved and the services
    // go.
    if (Window::instance != nullptr)
        Window::instance->SetShuttingDown();
    if (m_settings->saveConfigOnExit && Config::instance != nullptr)
        Config::instance->Save();
    DestroyServices();
}

void Engine::DestroyServices()
{
    // Console is not published by Start but is deleted here with the rest. The message manager
    // goes last, after every other service.
    Destroy<Console>();
    Destroy<GUIManager>();
    Destroy<SoundManager>();
    Destroy<SoundSystem>();
    Destroy<Controls>();
    Destroy<ParticleSystemManager>();
    Destroy<SpriteGroupManager>();
    Destroy<ModelManager>();
    Destroy<ShaderManager>();
    Destroy<LightManager>();
    Destroy<CameraManager>();
    Destroy<RenderSystem>();
    Destroy<Window>();
    Destroy<TextureInfoBox>();
    Destroy<Config>();
    Destroy<TimerManager>();
    Destroy<FileManager>();
    Destroy<MessageManager>();
}

void Engine::BeginFrame()
{
    // Configuration is updated first, ahead of the timers, window messages, input and GUI of the
    // new frame.
    Config::instance->Update();
    TimerManager::instance->Update();
    Window::instance->PumpMessages();
    Controls::instance->Update();
    GUIManager::instance->Update();
    if (Console::instance != nullptr)
        Console::instance->Update();
    MessageManager::instance->ClearFrameMessages();
}

void Engine::Update()
{
    RenderSystem::instance->Update();
    CameraManager::instance->Update();
    ParticleSystemManager::instance->Update();
    SpriteGroupManager::instance->Update();
    LightManager::instance->Update();
    ShaderManager::instance->Update();
    // The sound services are checked for null because Start lets them fail.
    if (SoundSystem::instance != nullptr)
        SoundSystem::instance->Refresh();
    if (SoundManager::instance != nullptr)
        SoundManager::instance->Update(true);
}

void Engine::EndFrame(bool present)
{
    if (present)
        RenderSystem::instance->SwapBuffers();
    // Print screen triggers the screenshot command by setting its flag false, the pending state
    // that Config uses for commands.
    if (Controls::instance->IsKeyPressedOnce("PRINTSCRN"))
        Config::instance->SetCommandFlag("sc_take_screenshot", false);
    Controls::instance->EndFrame();
    Config::instance->EndFrame();
    // exit reads false once triggered, so the notice is written on each EndFrame while the exit is
    // pending.
    if (!Config::instance->GetBool("exit"))
        MessageManager::instance->Write(L"\nExiting...\n", MESSAGE_INFORMATION);
}

void Engine::RequestExit()
{
    Config::instance->SetCommandFlag("exit", false);
}

std::wstring Engine::GetTitleWithVersion() const
{
    wchar_t number[32];
    // Version 74 gives L" v0.74" and 123 gives L" v1.23"; %02d keeps the minor part two digits
    // wide.
    std::swprintf(number, 32, L" v%d.%02d", m_settings->version / 100, m_settings->version % 100);
    return m_settings->applicationName + number;
}

} // namespace ZephraEngine
