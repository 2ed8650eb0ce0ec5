#include "game/shell/Game.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Timer.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISoundGroupManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/SaveNotice.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineSettings.h"
#include "framework/GameLogicBase.h"
#include "game/ContentNames.h"
#include "game/shell/GUIGameCursor.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/GameData.h"
#include "game/shell/GameHandlerGameCredits.h"
#include "game/shell/GameHandlerGameCursor.h"
#include "game/shell/GameHandlerGameExit.h"
#include "game/shell/GameHandlerGameExtras.h"
#include "game/shell/GameHandlerGameLogic.h"
#include "game/shell/GameHandlerGameLogicLoading.h"
#include "game/shell/GameHandlerGameLogicMenu.h"
#include "game/shell/GameHandlerGameStrategy.h"
#include "game/shell/GameHandlerGameUI.h"
#include "game/shell/GameHandlerLogos.h"
#include "game/shell/GameHandlerMainMenu.h"
#include "game/shell/GameHandlerMoreGames.h"
#include "game/shell/GameHandlerOptions.h"
#include "game/shell/GameHandlerProfiles.h"
#include "game/shell/GameHandlerSounds.h"
#include "game/shell/GameHandlerVideo.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/LevelManager.h"
#include "game/shell/MusicManager.h"
#include "game/shell/ProfileManager.h"
#include "scenes/SceneVariableManager.h"
#include "tools/GUITextTool.h"
#include "tools/SoundCatalogue.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

constexpr const char* kGuiSoundsFile = "data\\audio\\gui_sounds.xml";

} // namespace

Game::Game(const GameFramework::GameIdentity& identity) : GameBase(identity)
{
    // The players' saves are read here, before anything is on screen: a
    // damaged one is told over the menu (see GameHandlerLogos).
    SaveNotice::Hold();
    Initialize();
    Window::instance->SetTitle(m_textTool->GetText(Content::kWindowTitleText));
    LoadShellResources();

    m_variables = std::make_unique<SceneTools::SceneVariableManager>();
    m_variables->SetVar("_survey_build", "");
    m_variables->SetVar("_is_marnith_edition", "1");

    m_ui = std::make_unique<GUIGameUI>(m_textTool.get(), *m_variables, m_soundCatalogue.get(),
                                       *m_profileManager, *m_data);
    m_mainMenu =
        std::make_unique<GameMainMenu>(m_textTool.get(), *m_variables, m_soundCatalogue.get(),
                                       *m_profileManager, m_ui->GetMainMenuBottom());
    m_cursor = std::make_unique<GUIGameCursor>(*m_data, m_ui->GetCursorContainer());
    m_musicManager = std::make_unique<MusicManager>();
    AddHandlers();
}

Game::~Game()
{
    // A game that ends before its menu was seen still tells it.
    SaveNotice::ShowHeld();
    // The handlers hold the screens below; they go first.
    for (GameFramework::GameHandlerBase* handler : m_handlers)
        delete handler;
    m_handlers.clear();
    // The game logic uses the interface, the cursor and its location's
    // resources while it saves: it goes before all of them.
    delete m_currentGameLogic;
    m_currentGameLogic = nullptr;
    m_locationResources.reset();
    m_musicManager.reset();
    m_cursor.reset();
    m_mainMenu.reset();
    m_ui.reset();
    m_variables.reset();
    m_data.reset();
}

void Game::LoadShellResources()
{
    TimerManager& timers = *TimerManager::instance;
    Timer* timer = timers.CreateTimer(0.0f, true);
    double marks[9] = {};
    auto mark = [&](int index) { marks[index] = timer->GetTime(); };

    m_data = std::make_unique<GameData>();
    mark(0);
    mark(1);
    m_data->AddResourceFile("data\\ui\\game_ui_resources_loaded.xml", true);
    mark(2);
    m_data->AddResourceFile("data\\cursors\\resources.xml", true);
    mark(3);
    // What only play shows is queued: the game data loads it before the
    // first game logic (GameData::LoadQueued), so the menu opens without it.
    m_data->AddResourceFile("data\\ingame_ui\\resources.xml", false);
    mark(4);
    m_data->AddResourceFile("data\\inventory\\resources.xml", false);
    mark(5);
    m_data->AddResourceFile("data\\diary\\resources.xml", false);
    m_data->AddResourceFile("data\\map\\resources.xml", false);
    mark(6);
    m_data->AddResourceFile("data\\ho_card_pairs\\resources.xml", false);
    // The extras window opens from the menu.
    m_data->AddResourceFile("data\\extras_puzzle\\resources.xml", true);
    m_data->AddResourceFile("data\\scenes\\common\\resources.xml", false);
    m_data->AddResourceFile("data\\scenes\\common\\resources_subscreens.xml", false);
    mark(7);
    mark(8);

    std::wstring line = L"Loading resources times:";
    for (int i = 0; i < 9; ++i)
    {
        char value[32];
        std::snprintf(value, sizeof(value), " %.4f", i == 0 ? marks[0] : marks[i] - marks[i - 1]);
        line += NarrowToWide(value);
    }
    char total[48];
    std::snprintf(total, sizeof(total), "; total: %.6f", marks[8]);
    line += NarrowToWide(total);
    MessageManager::instance->Write(line, MESSAGE_INFORMATION);
    timers.ReleaseTimer(timer);
}

GameData* Game::GetGameData() const
{
    if (m_data != nullptr)
        m_data->LoadQueued();
    return m_data.get();
}

void Game::AddHandlers()
{
    m_cursorHandler = new GameHandlerGameCursor(*m_ui, *m_cursor);
    m_exitHandler = new GameHandlerGameExit(*m_engine, *m_ui);
    auto& levels = static_cast<LevelManager&>(*m_levelManager);
    m_gameLogicHandler =
        new GameHandlerGameLogic(*m_profileManager, m_soundCatalogue.get(), levels, *m_musicManager,
                                 m_fontTool.get(), m_textTool.get(), *m_data, *m_ui, *m_mainMenu,
                                 *m_cursor, m_currentGameLogic, m_locationResources);
    m_loadingHandler = new GameHandlerGameLogicLoading(
        levels, *m_profileManager, m_locationResources, *m_mainMenu, m_gameLogicHandler);
    m_gameLogicMenuHandler = new GameHandlerGameLogicMenu(m_soundCatalogue.get(), *m_ui);
    m_uiHandler = new GameHandlerGameUI(*m_ui);
    m_strategyHandler = new GameHandlerGameStrategy(*m_textTool, *m_cursor, *m_ui);
    m_mainMenuHandler = new GameHandlerMainMenu(*m_mainMenu);
    m_logos = new GameHandlerLogos(*m_mainMenu, m_soundCatalogue.get());
    m_optionsHandler = new GameHandlerOptions(m_soundCatalogue.get(), *m_mainMenu);
    m_profilesHandler =
        new GameHandlerProfiles(static_cast<LevelManager&>(*m_levelManager), *m_textTool,
                                *m_profileManager, *m_mainMenu, m_gameLogicHandler);
    m_soundsHandler =
        new GameHandlerSounds(*m_mainMenu, *m_ui, m_soundCatalogue.get(), *m_musicManager);
    m_creditsHandler = new GameHandlerGameCredits(*m_ui, *m_data, m_soundCatalogue.get(),
                                                  *m_profileManager, *m_textTool);
    m_videoHandler = new GameHandlerVideo(*m_ui);
    m_extrasHandler = new GameHandlerGameExtras(
        *m_mainMenu, *m_textTool, *m_data, m_soundCatalogue.get(), *m_profileManager, *m_cursor);
    m_moreGamesHandler = new GameHandlerMoreGames(*m_mainMenu);
    // The frame order of every screen; an empty slot is a screen still to
    // come.
    GameFramework::GameHandlerBase* const order[] = {
        m_exitHandler,          // game exit
        m_logos,                // logos
        m_optionsHandler,       // options
        m_profilesHandler,      // profiles
        m_loadingHandler,       // game-logic loading
        m_gameLogicMenuHandler, // in-game menu
        m_gameLogicHandler,     // game logic
        m_mainMenuHandler,      // main menu
        m_uiHandler,            // game UI
        m_strategyHandler,      // strategy guide
        m_moreGamesHandler,     // more games
        m_cursorHandler,        // game cursor
        m_soundsHandler,        // sounds
        m_creditsHandler,       // credits
        m_videoHandler,         // video
        m_extrasHandler,        // extras
    };
    for (GameFramework::GameHandlerBase* handler : order)
    {
        if (handler != nullptr)
            m_handlers.push_back(handler);
    }
}

void Game::FillEngineSettings(EngineSettings& settings)
{
    GameBase::FillEngineSettings(settings);
    settings.iconId = kIconId;
    settings.defaultVideoMode = "1024x768x32";
}

void Game::SetGUIVirtualScreen()
{
    GUIManager::instance->SetVirtualScreen(1024.0f, 768.0f);
}

void Game::LoadGameResources()
{
    if (FileManager::instance->FileExists(kGuiSoundsFile))
    {
        std::unique_ptr<GameTools::XMLNode<char>> root;
        try
        {
            GameTools::XMLParser().ParseFile(kGuiSoundsFile, root);
        }
        catch (const FileError& error)
        {
            MessageManager::instance->Abort(error.GetMessageText());
        }
        if (root != nullptr)
        {
            for (const auto* child : root->GetChildren())
            {
                const char* file = child->node->GetAttribute("file_name");
                const char* memory = child->node->GetAttribute("store_in_memory");
                if (file == nullptr)
                    continue;
                m_guiSoundManager->AddSound(child->name, file,
                                            memory != nullptr && std::atoi(memory) != 0);
            }
        }
    }
    m_soundCatalogue->Load();
}

GameFramework::LevelManagerBase* Game::CreateLevelManager()
{
    auto manager = std::make_unique<LevelManager>();
    manager->Load();
    return manager.release();
}

GameFramework::ProfileManagerBase* Game::CreateProfileManager()
{
    auto manager = std::make_unique<ProfileManager>(m_userFolder);
    manager->Load();
    return manager.release();
}

float Game::GetDefaultMusicVolume()
{
    return kDefaultVolume;
}

float Game::GetDefaultEnvironmentVolume()
{
    return kDefaultVolume;
}

float Game::GetDefaultSoundVolume()
{
    return kDefaultVolume;
}

float Game::GetDefaultVoiceVolume()
{
    return kDefaultVolume;
}

bool Game::IsFrameDrawn()
{
    // While a location loads the screen shows what it showed when the load
    // began, so those frames are not drawn (on a software rasteriser each
    // costs as much as a load step); only the frame in which the location in
    // play went away changes the picture.
    const bool left = m_gameLogicHandler != nullptr && m_gameLogicHandler->TakeDeleted();
    const bool loading = m_loadingHandler != nullptr && m_loadingHandler->IsLocationLoading();
    // The options in play asked open in this frame fill their controls in the
    // next: until then the screen keeps what it showed.
    return (!loading || left) && !IsScreenPending();
}

bool Game::IsScreenPending()
{
    return m_gameLogicMenuHandler != nullptr && m_gameLogicMenuHandler->IsOpening();
}

} // namespace TheGame
