/*
 * Plays the screen saver's single scene on the engine. The constructor calls Initialize, which
 * builds the engine from settings rooted at the program's folder. It then sets a fixed random
 * seed, registers console variables, creates the sprite manager singleton and the text, font and
 * sound tools, loads the game data in one go with the alley and common resource lists, and creates
 * the console. TearDown releases everything, the engine last, both when Initialize throws and at
 * destruction. Tick is one frame: it idles while the window is suspended, handles video mode and
 * device resets, then updates and renders in a fixed order. The scene's GameLogic is created on
 * the first tick rather than in Initialize.
 */
#include "saver/Game.h"

#include <algorithm>
#include <cstdio>

#include "compat/win32/Win32Window.h"
#include "engine/core/Config.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/SoundManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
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
#include "saver/GameData.h"
#include "saver/GameLogic.h"
#include "tools/GUIFontTool.h"
#include "tools/GUITextTool.h"
#include "tools/SoundCatalogue.h"
#include "tools/SpriteManager.h"

using namespace ZephraEngine;

namespace ScenePlayer
{
namespace
{

constexpr const char* kSceneResources = "data\\scenes\\alley\\resources.xml";
constexpr const char* kCommonResources = "data\\scenes\\common\\resources.xml";

} // namespace

Game::Game() : m_dataFolder(WideToNarrow(GetExecutableFolder()))
{
    // A destructor never runs for a constructor that throws, so a failure partway through
    // Initialize must release what was already made here before the exception is rethrown.
    try
    {
        Initialize();
    }
    catch (...)
    {
        TearDown();
        throw;
    }
}

Game::~Game()
{
    TearDown();
}

void Game::TearDown()
{
    // The game logic and data go before the tools and the engine, and the engine goes last. A
    // second call does nothing, because reset on an empty pointer and delete of the nulled
    // instance are both no-ops.
    m_gameLogic.reset();
    m_gameData.reset();
    delete GameTools::SpriteManager::instance;
    GameTools::SpriteManager::instance = nullptr;
    m_textTool.reset();
    m_fontTool.reset();
    m_soundCatalogue.reset();
    m_engine.reset();
}

void Game::Initialize()
{
    EngineSettings settings;
    FillEngineSettings(settings);
    m_engine = std::make_unique<Engine>(settings);
    // These two lines read ShaderManager::instance and GUIManager::instance, so they must come
    // after the engine is created.
    m_textureManager = &ShaderManager::instance->GetTextureManager();
    m_guiSoundManager = &GUIManager::instance->GetSoundManager();
    // Every run draws the same random numbers.
    SetRandomSeed(kRandomSeed);
    RegisterConsoleVariables();
    GameTools::SpriteManager::instance = new GameTools::SpriteManager();
    m_textTool = std::make_unique<GUITools::GUITextTool>();
    m_fontTool = std::make_unique<GUITools::GUIFontTool>();
    m_soundCatalogue = std::make_unique<GameTools::SoundCatalogue>(1.0f, 1.0f, 1.0f, 1.0f);

    m_gameData = std::make_unique<GameData>();
    // All loading steps are loaded and finished at once, and progress is set to complete, so no
    // loading screen is stepped through.
    m_gameData->LoadResources(GameTools::DataKeeper::kAllSteps, 0.0f);
    m_gameData->FinishLoading(GameTools::DataKeeper::kAllSteps);
    m_gameData->SetProgress(1.0f);
    m_gameData->SetStep(m_gameData->GetFinishingSteps() + 102);

    // The alley's and the common resource lists are added only once the data has finished loading.
    m_gameData->AddResourceFile(kSceneResources, true);
    m_gameData->AddResourceFile(kCommonResources, true);
    m_scenePath = kScenePath;
    // The virtual screen is 1024 × 768, matching the coordinates the alley scene is laid out in.
    GUIManager::instance->SetVirtualScreen(1024.0f, 768.0f);
    // Leaving the logic empty makes the first UpdateGameLogic build it from m_scenePath.
    m_gameLogic.reset();
    CreateConsole();
}

void Game::FillEngineSettings(EngineSettings& settings)
{
    // The configuration and log folders are the program's folder; configuration is never saved,
    // logging is off, and full screen and wide screen are forced on.
    const std::wstring folder = NarrowToWide(m_dataFolder);
    settings.applicationName = L"ScreenSaver";
    settings.version = 100;
    settings.rootFolder = folder;
    settings.saveConfigOnExit = false;
    settings.configName = L"ScreenSaver";
    settings.logEnabled = false;
    settings.logReopenPerLine = false;
    settings.logFolder = folder;
    settings.logName = L"ScreenSaver";
    settings.configFolder = folder;
    settings.usePacks = true;
    settings.parentWindow = nullptr;
    settings.iconId = 101;
    settings.forceDefaultVideoMode = false;
    settings.defaultVideoMode = "1024x768x32";
    settings.forceDefaultFullScreen = true;
    settings.defaultFullScreen = true;
    settings.forceDefaultWideScreen = true;
    settings.defaultWideScreen = true;
    settings.freeWindowSize = false;
    settings.stencilWanted = false;
    settings.centreWindow = true;
    settings.windowX = 0;
    settings.windowY = 0;
    settings.restoreMessage = 0;
    settings.sound3D = false;
}

void Game::RegisterConsoleVariables()
{
    Config& config = *Config::instance;
    RegisterDebugCommands();
    // d_show_statistics writes into m_showStatistics, and g_update_video_mode is a command flag
    // that Tick polls to reapply the video mode.
    config.AddVariable("d_show_statistics", CONFIG_TYPE_BOOL, true, &m_showStatistics, "0");
    config.AddVariable("g_update_video_mode", CONFIG_TYPE_COMMAND, false, nullptr, "");
}

void Game::CreateConsole()
{
    ShaderDescriptor background;
    // The console's background uses the console picture from the content, data\\console\\console.
    background.AddTexture("data\\console\\console", false, false);
    Console::instance = new Console(&background, "console", m_engine->GetTitleWithVersion(), 0.95f,
                                    308.0f, 1000.0f);
}

void Game::ProcessDebugCommands()
{
    ZephraEngine::ProcessDebugCommands(*m_textureManager);
}

void Game::ResetRenderDevice()
{
    RenderSystem::instance->Reset(3);
}

void Game::UpdateGameLogic()
{
    // The debug keys that would rebuild the scene (Ctrl+R, Ctrl+O) are left
    // out: the saver's controls never report a key.
    if (m_gameLogic == nullptr && !m_scenePath.empty())
    {
        m_gameLogic = std::make_unique<GameLogic>(m_scenePath, *m_engine, *m_gameData,
                                                  m_textTool.get(), m_soundCatalogue.get());
        m_lastScenePath = m_scenePath;
    }
    if (m_gameLogic != nullptr)
        m_gameLogic->Update();
}

void Game::Tick()
{
    Window& window = *Window::instance;
    RenderSystem& render = *RenderSystem::instance;
    // While suspended, the loop blocks until a window message arrives, handles the messages and
    // skips the frame, so an idle saver does not spin.
    if (window.IsSuspended())
    {
        ::WaitMessage();
        window.PumpMessages();
        return;
    }
    if (TakeCommand("g_update_video_mode"))
        render.ApplyVideoMode();
    if (render.IsResetRequested())
    {
        ResetRenderDevice();
        Controls::instance->SetIgnoreInput(true);
    }

    // The frame order is: debug commands, sprite update, game logic, engine update, then sprite,
    // GUI and model rendering, with the render lists built just before models are drawn.
    m_engine->BeginFrame();
    ProcessDebugCommands();
    GameTools::SpriteManager::instance->Update();
    UpdateGameLogic();
    m_engine->Update();
    GameTools::SpriteManager::instance->Render();
    GUIManager::instance->Render();
    ModelManager::instance->BuildRenderLists();
    ModelManager::instance->Render();
    m_engine->EndFrame();

    // While v_window_change_mode is off, frames are counted. On the second such frame the count
    // restarts, the flag is set back on and any pending video mode update is cleared.
    if (!Config::instance->GetBool("v_window_change_mode"))
    {
        if (++m_windowChangeFrames >= 2)
        {
            m_windowChangeFrames = 0;
            Config::instance->SetCommandFlag("v_window_change_mode", true);
            Config::instance->SetCommandFlag("g_update_video_mode", false);
        }
    }
}

} // namespace ScenePlayer
