/*
 * Provides the base of a game: it builds the engine from the game's identity, adds the game-wide
 * text, font, sprite and sound tools, configuration variables and a statistics label, and runs one
 * frame per Tick. The level and profile managers come from CreateLevelManager and
 * CreateProfileManager, and resources from LoadGameResources. Initialize must run before Tick. It
 * creates the engine first, because the tools and the label use services the engine publishes.
 * Tick decides whether a frame runs at all (termination signal, suspension, lost focus), applies
 * video-mode and device-reset requests, and then calls the engine and game updates, rendering and
 * EndFrame in a fixed order.
 */
#include "framework/GameBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "compat/win32/TerminationSignals.h"
#include "compat/win32/Win32Window.h"
#include "engine/core/Config.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/SoundManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/platform/Controls.h"
#include "engine/platform/Window.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureManager.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/DebugCommands.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineSettings.h"
#include "framework/GameHandlerBase.h"
#include "framework/GameLogicBase.h"
#include "framework/LevelManagerBase.h"
#include "framework/ProfileManagerBase.h"
#include "tools/GUIFontTool.h"
#include "tools/GUITextTool.h"
#include "tools/SoundCatalogue.h"
#include "tools/SpriteManager.h"

using namespace ZephraEngine;

namespace GameFramework
{
namespace
{

constexpr std::uint32_t kStatisticsAlignment = 0x14;
constexpr std::int32_t kStatisticsLayer = 10000;

} // namespace

GameBase::GameBase(const GameIdentity& identity) : m_identity(identity)
{
    // The folder is the application-data folder plus maker and title; Initialize later appends the
    // distributor.
    m_userFolder = GetAppDataFolder() + L"\\" + m_identity.maker + L"\\" + m_identity.title;
}

GameBase::~GameBase()
{
    // The label is destroyed only while the GUI manager still exists. Handlers, managers and tools
    // go next, and the engine goes last.
    if (m_statisticsLabel != nullptr && GUIManager::instance != nullptr)
        GUIManager::instance->DestroyGUITextLabel(m_statisticsLabel);
    m_statisticsLabel = nullptr;
    for (GameHandlerBase* handler : m_handlers)
        delete handler;
    m_handlers.clear();
    m_profileManager.reset();
    m_levelManager.reset();
    // The sprite manager is owned through its static instance pointer, so it is deleted and the
    // pointer emptied here.
    delete GameTools::SpriteManager::instance;
    GameTools::SpriteManager::instance = nullptr;
    m_textTool.reset();
    m_fontTool.reset();
    m_soundCatalogue.reset();
    // The engine saves the settings while the bound fields still live.
    m_engine.reset();
}

void GameBase::Initialize()
{
    EngineSettings settings;
    FillEngineSettings(settings);
    // The engine opens its log in the user folder first thing, before
    // anything else would have made the folder on a first run.
    CreateFolderChain(m_userFolder + L"\\");
    m_engine = std::make_unique<Engine>(settings);
    // Taken only after the engine exists, since the engine publishes the shader and GUI managers.
    m_textureManager = &ShaderManager::instance->GetTextureManager();
    m_guiSoundManager = &GUIManager::instance->GetSoundManager();
    // The engine's copy of the settings keeps the log and config folders without the distributor;
    // from here on m_userFolder also carries the distributor's subfolder.
    m_userFolder += L"\\" + NarrowToWide(m_identity.distributor);
    // Binds the statistics, pause and script flags of this object to configuration variables
    // before the tools are made.
    RegisterConsoleVariables();
    m_textTool = std::make_unique<GUITools::GUITextTool>();
    m_fontTool = std::make_unique<GUITools::GUIFontTool>();
    GameTools::SpriteManager::instance = new GameTools::SpriteManager();
    // The text tool's title replaces the versioned title that the engine gave the window.
    Window::instance->SetTitle(m_textTool->GetText("game_title"));
    SetGUIVirtualScreen();
    m_soundCatalogue = std::make_unique<GameTools::SoundCatalogue>(
        GetDefaultMusicVolume(), GetDefaultSoundVolume(), GetDefaultVoiceVolume(),
        GetDefaultEnvironmentVolume());
    m_levelManager.reset(CreateLevelManager());
    m_profileManager.reset(CreateProfileManager());
    LoadGameResources();

    GUIManager& gui = *GUIManager::instance;
    const float width = gui.GetVirtualWidth();
    const float height = gui.GetVirtualHeight();
    // Placed 10 units in from the left and bottom of the virtual screen, with the width less 10
    // and a height of 0.
    m_statisticsLabel = gui.CreateGUITextLabel(Vector2{10.0f, height - 10.0f},
                                               Vector2{width - 10.0f, 0.0f}, gui.GetRootWindow());
    m_statisticsLabel->SetVisible(false);
    m_statisticsLabel->SetFont("console", nullptr);
    m_statisticsLabel->SetAlignment(kStatisticsAlignment);
    m_statisticsLabel->SetMultilined(true);
    m_statisticsLabel->SetLayer(kStatisticsLayer);
}

void GameBase::FillEngineSettings(EngineSettings& settings)
{
    settings.applicationName = m_identity.title;
    settings.version = m_identity.version;
    settings.rootFolder = m_identity.installFolder;
    // With this set, the engine's destructor saves the configuration.
    settings.saveConfigOnExit = true;
    settings.configName = m_identity.title;
    settings.logEnabled = true;
    settings.logReopenPerLine = false;
    // The log and the configuration use the user folder as it is before the distributor is
    // appended.
    settings.logFolder = m_userFolder;
    settings.logName = m_identity.title;
    settings.configFolder = m_userFolder;
    settings.usePacks = true;
    settings.parentWindow = nullptr;
    settings.iconId = 0;
    settings.forceDefaultVideoMode = false;
    settings.defaultVideoMode = "1024x768x32";
    settings.forceDefaultFullScreen = false;
    settings.defaultFullScreen = true;
    settings.forceDefaultWideScreen = false;
    settings.defaultWideScreen = true;
    settings.freeWindowSize = false;
    settings.stencilWanted = false;
    settings.centreWindow = true;
    settings.windowX = 0;
    settings.windowY = 0;
    settings.restoreMessage = m_identity.restoreMessage;
    settings.sound3D = false;
}

void GameBase::SetGUIVirtualScreen()
{
    // The GUI lays out in an 800 by 600 virtual space, and Initialize places the statistics label
    // from these sizes.
    GUIManager::instance->SetVirtualScreen(800.0f, 600.0f);
}

void GameBase::RegisterConsoleVariables()
{
    Config& config = *Config::instance;
    RegisterDebugCommands();
    config.AddVariable("d_show_statistics", CONFIG_TYPE_BOOL, true, &m_showStatistics, "0");
    config.AddVariable("d_pause_on_no_focus", CONFIG_TYPE_BOOL, true, &m_pauseOnNoFocus, "1");
    config.AddVariable("g_update_video_mode", CONFIG_TYPE_COMMAND, false, nullptr, "");
    config.AddVariable("d_print_frame_scripts_memory", CONFIG_TYPE_BOOL, false,
                       &m_printFrameScriptsMemory, "0");
    // Off unless a developer turns it on: compiled scripts are not verified.
    config.AddVariable("d_allow_lua_bytecode", CONFIG_TYPE_BOOL, false, &m_allowLuaBytecode, "0");
}

void GameBase::CreateConsole()
{
    ShaderDescriptor background;
    background.AddTexture("data\\console\\console", false, false);
    // The console is published here rather than by the engine, but the engine deletes it with its
    // services.
    Console::instance = new Console(&background, "console", m_engine->GetTitleWithVersion(), 0.95f,
                                    308.0f, 1000.0f);
}

void GameBase::LoadGameResources() {}

void GameBase::ProcessDebugCommands()
{
    ZephraEngine::ProcessDebugCommands(*m_textureManager);
}

void GameBase::FrameHookA() {}

void GameBase::FrameHookB() {}

void GameBase::Update()
{
    m_soundCatalogue->Update();
    for (std::size_t i = 0; i < m_handlers.size(); ++i)
    {
        if (m_handlers[i] != nullptr)
            m_handlers[i]->Update();
    }
    // Read back from the configuration value rather than the bound field; any non-zero integer
    // shows the label.
    if (std::atoi(Config::instance->GetValue("d_show_statistics").c_str()) != 0)
    {
        m_statisticsLabel->SetVisible(true);
        const ModelManager::Statistics& statistics = ModelManager::instance->GetStatistics();
        m_statisticsLabel->SetText(
            L"FPS: " + IntToWString(TimerManager::instance->GetFramesPerSecond()) +
            L"\nModel count: " + UIntToWString(statistics.visibleModelCount) +
            L"\nTriangle count: " + UIntToWString(statistics.visiblePrimitives) + L"\n");
    }
    else
    {
        m_statisticsLabel->SetVisible(false);
    }
}

float GameBase::GetDefaultMusicVolume()
{
    return 1.0f;
}

float GameBase::GetDefaultEnvironmentVolume()
{
    return 1.0f;
}

float GameBase::GetDefaultSoundVolume()
{
    return 1.0f;
}

float GameBase::GetDefaultVoiceVolume()
{
    return 1.0f;
}

void GameBase::OnDeviceReset()
{
    RenderSystem::instance->Reset(1);
}

bool GameBase::IsFrameDrawn()
{
    return true;
}

bool GameBase::IsScreenPending()
{
    return false;
}

void GameBase::Tick()
{
    // A termination signal ends the game in every state, as Quit does; the
    // inactive and suspended waits below come back here within their wait.
    if (compat::TerminationSignals::Requested() != 0)
    {
        // exit reads true while no exit is pending, so the notice and the request happen once, not
        // on each later Tick.
        if (Config::instance->GetBool("exit"))
        {
            MessageManager::instance->Write(L"\nA termination signal ends the game.\nExiting...\n",
                                            MESSAGE_INFORMATION);
            m_engine->RequestExit();
        }
        // No other part of the frame runs while a signal is pending.
        return;
    }

    Window& window = *Window::instance;
    RenderSystem& render = *RenderSystem::instance;

    if (window.IsSuspended())
    {
        // The post-increment lets the first suspended Tick run a full frame. Each later one blocks
        // in WaitMessage, handles the window's messages and returns.
        if (m_suspendedFrames++ > 0)
        {
            ::WaitMessage();
            window.PumpMessages();
            return;
        }
    }
    else
    {
        m_suspendedFrames = 0;
    }

    // A device that is lost and not ready counts as inactive, just like a window without focus, a
    // minimized window or a suspended one.
    const bool inactive = !window.IsActive() || window.IsMinimized() || window.IsSuspended() ||
                          (!render.IsReady() && render.IsLost());
    if (m_pauseOnNoFocus && inactive)
    {
        // Only a running game is paused, and the pause is not undone here when focus returns.
        if (m_currentGameLogic != nullptr &&
            m_currentGameLogic->GetStatus() == GameLogicBase::kRunning)
            m_currentGameLogic->SetStatus(GameLogicBase::kPaused);
        // The pause just made opens its screen over a frame or two; the wait
        // starts once that is drawn.
        if (m_inactiveLastFrame && !IsScreenPending())
        {
            const bool wasMinimized = window.IsMinimized();
            window.PumpMessages();
            // If pumping just restored a minimized window, the frame runs at once. Otherwise
            // timers and sound keep updating without drawing, and the Tick sleeps until a message
            // arrives.
            if (!(wasMinimized && !window.IsMinimized()))
            {
                TimerManager::instance->Update();
                if (SoundManager::instance != nullptr)
                    SoundManager::instance->Update(false);
                ::WaitMessage();
                return;
            }
        }
        m_inactiveLastFrame = true;
    }
    else
    {
        m_inactiveLastFrame = false;
    }

    // Triggered by the window-mode countdown at the end of Tick or by the command itself, and
    // applied before the frame starts.
    if (TakeCommand("g_update_video_mode"))
        render.ApplyVideoMode();
    if (render.IsResetRequested())
    {
        OnDeviceReset();
        // After a device reset the controls are set to ignore input.
        Controls::instance->SetIgnoreInput(true);
    }

    // BeginFrame runs first, so configuration, timers and input are current for the hooks, debug
    // commands and updates that follow.
    m_engine->BeginFrame();
    FrameHookA();
    FrameHookB();
    ProcessDebugCommands();
    GameTools::SpriteManager::instance->Update();
    Update();
    m_engine->Update();
    GameTools::SpriteManager::instance->Render();
    GUIManager::instance->Render();
    // Render lists are built even on a frame that is not drawn; only the model render and the
    // presentation depend on IsFrameDrawn.
    ModelManager::instance->BuildRenderLists();
    m_frameDrawn = IsFrameDrawn();
    if (m_frameDrawn)
        ModelManager::instance->Render();
    m_engine->EndFrame(m_frameDrawn);

    // v_window_change_mode is pending while it reads false. Ticks are counted while it stays
    // pending, and on the second one the flag is reset and g_update_video_mode is triggered, which
    // the next Tick applies before its frame. For example, if it is triggered before the end of
    // Tick N, the count reaches 2 at Tick N+1.
    if (!Config::instance->GetBool("v_window_change_mode"))
    {
        if (++m_windowModeFrames >= 2)
        {
            m_windowModeFrames = 0;
            Config::instance->SetCommandFlag("v_window_change_mode", true);
            Config::instance->SetCommandFlag("g_update_video_mode", false);
        }
    }
}

} // namespace GameFramework
