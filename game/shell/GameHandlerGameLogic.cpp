/*
 * Turns script commands in game variables into the life of one game logic. Update takes
 * "_engine_create_game_logic", builds a game logic through the current factory into the game's
 * slot, then calls its Load each frame until it returns true, when Announce puts it in play as
 * "game". While in play, ReactToStatus keeps its status and the pause state the scripts see in
 * step, and a finished one leaves play at once. "_engine_destroy_game_logic" deletes whatever the
 * slot holds and, if the menu asked for it, has the main menu built again.
 */
#include "game/shell/GameHandlerGameLogic.h"

#include <utility>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/Controls.h"
#include "framework/LevelManagerBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/GUIGameCursor.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/GameData.h"
#include "game/shell/GameHandlerGameLogicLoading.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/GameLogicFactoryBase.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/LevelManager.h"
#include "game/shell/PlayableGameLogic.h"
#include "game/shell/Profile.h"
#include "scenes/SceneVariableManager.h"

using namespace ZephraEngine;

namespace TheGame
{

GameHandlerGameLogic::GameHandlerGameLogic(GameFramework::ProfileManagerBase& profiles,
                                           GameTools::SoundCatalogue* sounds, LevelManager& levels,
                                           MusicManager& music, GUITools::GUIFontTool* fonts,
                                           GUITools::GUITextTool* texts, GameData& data,
                                           GUIGameUI& ui, GameMainMenu& menu, GUIGameCursor& cursor,
                                           GameFramework::GameLogicBase*& gameLogic,
                                           std::unique_ptr<GameLogicData>& resources)
    : m_profiles(profiles), m_sounds(sounds), m_levels(levels), m_music(music), m_fonts(fonts),
      m_texts(texts), m_data(data), m_ui(ui), m_menu(menu), m_cursor(cursor), m_slot(gameLogic),
      m_resources(resources),
      m_create(menu.GetVariables().GetOrCreateVar("_engine_create_game_logic")),
      m_destroy(menu.GetVariables().GetOrCreateVar("_engine_destroy_game_logic")),
      m_state(menu.GetVariables().GetOrCreateVar("_engine_game_logic_state")),
      m_pauseWindow(menu.GetVariables().GetOrCreateVar("_engine_pause_window_state"))
{
}

GameHandlerGameLogic::~GameHandlerGameLogic() = default;

void GameHandlerGameLogic::Update()
{
    // Each command is cleared before it runs, so it acts once per "1" the scripts set.
    if (m_create == "1")
    {
        m_create.clear();
        Create();
    }
    // Load is called only while the game logic has not been announced; its first true return puts
    // it in play.
    if (m_created != nullptr && !m_readyAnnounced && m_created->Load())
        Announce();
    if (m_destroy == "1")
    {
        m_destroy.clear();
        DeleteGameLogic();
        // "_engine_is_main_menu" is set by a finished game logic that returns to the menu, so a
        // destroy after that also rebuilds the main menu.
        if (m_menu.GetGameVar("_engine_is_main_menu") == "1")
            m_menu.GetVariables().SetVar("_engine_create_main_menu", "1");
    }
    if (m_active != nullptr)
        m_active->Update();
    if (m_active != nullptr)
        ReactToStatus();
}

std::string GameHandlerGameLogic::GetName() const
{
    return "GameHandlerGameLogic";
}

bool GameHandlerGameLogic::TakeDeleted()
{
    // Returns the flag and clears it in one step: true on the first call after a deletion, false
    // after that.
    return std::exchange(m_deleted, false);
}

void GameHandlerGameLogic::DeleteGameLogic()
{
    // The flag and the cursor reset are set only when something was deleted; an empty slot still
    // resets the state to "loading".
    if (m_slot != nullptr)
    {
        m_deleted = true;
        ReleaseCursor();
    }
    m_active = nullptr;
    m_created = nullptr;
    delete m_slot;
    m_slot = nullptr;
    m_state = "loading";
    m_readyAnnounced = false;
}

void GameHandlerGameLogic::Create()
{
    // Without location resources from the loading handler there is nothing to build the game logic
    // on.
    if (m_resources == nullptr)
    {
        MessageManager::instance->Error(
            L"GameHandlerGameLogic: no location resources loaded; game logic not created");
        return;
    }
    GameFramework::StageInfo* stage = nullptr;
    GameFramework::LevelInfo* level = nullptr;
    // Picks the profile's current stage, or the gameplay's start place when it names none.
    GameHandlerGameLogicLoading::FindCurrentStage(m_profiles, m_levels, GetName(), stage, level);
    GameLogicFactoryBase* factory = GameLogicFactoryBase::GetCurrent();
    // Both failure checks come before the old game logic is deleted, so a failed create leaves the
    // current one in place.
    if (factory == nullptr)
    {
        MessageManager::instance->Error(
            L"GameHandlerGameLogic: no game logic factory; game logic not created");
        return;
    }
    // The old one goes first: it still uses the resources the new one gets.
    if (m_slot != nullptr)
        DeleteGameLogic();

    m_data.LoadQueued();
    GameLogicContext context;
    context.gameUI = &m_ui;
    context.levelManager = &m_levels;
    context.soundCatalogue = m_sounds;
    context.musicManager = &m_music;
    context.profile = static_cast<Profile*>(m_profiles.GetCurrent());
    context.cursor = &m_cursor;
    context.dataKeeper = &m_data;
    context.levelDataKeeper = m_resources.get();
    context.textTool = m_texts;
    context.scenesWindow = m_ui.GetGameLogicBottom();
    context.parentWindow = m_ui.GetGameLogicUpper();
    // The slot takes ownership from the unique_ptr; m_created is a view of the same object for the
    // staged load. A null result leaves both empty.
    std::unique_ptr<PlayableGameLogic> logic = factory->Create(*stage, *level, context);
    m_created = logic.get();
    m_slot = logic.release();
    m_readyAnnounced = false;
}

void GameHandlerGameLogic::Announce()
{
    m_active = m_created;
    // "game" is the state ReactToStatus compares against when deciding whether to resume a paused
    // game logic.
    m_state = "game";
    m_pausedHere = false;
    m_readyAnnounced = true;
    SceneTools::SceneVariableManager& variables = m_menu.GetVariables();
    variables.SetVar("_engine_is_game_logic_loaded", "1");
    variables.SetVar("_engine_destroy_main_menu", "1");
}

void GameHandlerGameLogic::ReactToStatus()
{
    SceneTools::SceneVariableManager& variables = m_menu.GetVariables();
    switch (m_active->GetStatus())
    {
    case PlayableGameLogic::kFinished:
        // A finished game logic leaves play here but stays in the slot until a destroy command
        // deletes it.
        variables.SetVar("_engine_game_logic_destroying_state", "start");
        if (m_active->IsReturnToMenu())
        {
            variables.SetVar("main_menu_window_state", "hide");
            variables.SetVar("main_menu_credits_window_state", "show");
            variables.SetVar("_show_congrats_window", m_active->GetCongratulationText());
            variables.SetVar("_engine_is_main_menu", "1");
        }
        else
            variables.SetVar("_engine_recreate_game_logic", "1");
        m_active = nullptr;
        ReleaseCursor();
        break;
    case PlayableGameLogic::kPaused:
        // m_pausedHere is true when this handler did the pausing. Once the scripts set the state
        // back to "game", the game logic resumes.
        if (m_state == "game" && m_pausedHere)
        {
            m_active->SetStatus(PlayableGameLogic::kRunning);
            m_pausedHere = false;
        }
        else if (!m_pausedHere)
            OpenPauseWindow();
        break;
    case PlayableGameLogic::kRunning:
        // The scripts asked for a pause while the game logic ran.
        if (m_state == "pause")
        {
            m_active->SetStatus(PlayableGameLogic::kPaused);
            m_pausedHere = true;
        }
        else if (Controls::instance->IsKeyPressedOnce("ESCAPE") &&
                 !Controls::instance->IsKeyPressed("LALT") &&
                 !Controls::instance->IsKeyPressed("RALT") && m_ui.IsMenuEnabled() &&
                 !m_active->CloseTopWindow())
            variables.SetVar("_gl_is_escape_pressed", "1");
        break;
    default:
        break;
    }
}

void GameHandlerGameLogic::ReleaseCursor()
{
    // The game logic chose the cursor every frame it ran (a scene's loupe, or
    // none while an item was in hand); the screens after it only switch
    // between default and click.
    m_cursor.SetCursor("default");
    m_cursor.SetVisible(true);
}

void GameHandlerGameLogic::OpenPauseWindow()
{
    m_state = "pause";
    m_pauseWindow = "instant_show";
    m_pausedHere = true;
}

} // namespace TheGame
