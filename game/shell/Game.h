#pragma once

// The game object: the framework's hooks filled in for this game, the shell's
// resources, the game-wide variables, the interface, the main menu, the
// cursor, the music manager and the screen handlers in their frame order.

#include <memory>

#include "framework/GameBase.h"

namespace SceneTools
{
class SceneVariableManager;
}

namespace TheGame
{

class GameData;
class GameHandlerGameCredits;
class GameHandlerGameCursor;
class GameHandlerGameExit;
class GameHandlerGameLogic;
class GameHandlerGameLogicLoading;
class GameHandlerGameLogicMenu;
class GameHandlerGameExtras;
class GameHandlerGameStrategy;
class GameHandlerGameUI;
class GameHandlerLogos;
class GameHandlerMainMenu;
class GameHandlerMoreGames;
class GameHandlerOptions;
class GameHandlerProfiles;
class GameHandlerSounds;
class GameHandlerVideo;
class GameLogicData;
class GameMainMenu;
class GUIGameCursor;
class GUIGameUI;
class MusicManager;

class Game : public GameFramework::GameBase
{
public:
    static constexpr std::int32_t kIconId = 101;
    static constexpr float kDefaultVolume = 0.7f;

    // Initializes the base, sets the window title, loads the shell's
    // resources, makes the menu and adds the handlers.
    explicit Game(const GameFramework::GameIdentity& identity);
    ~Game() override;

    void FillEngineSettings(ZephraEngine::EngineSettings& settings) override;
    void SetGUIVirtualScreen() override;
    // The GUI sounds of data\audio\gui_sounds.xml (when present), then the
    // sound catalogue.
    void LoadGameResources() override;
    GameFramework::LevelManagerBase* CreateLevelManager() override;
    GameFramework::ProfileManagerBase* CreateProfileManager() override;
    float GetDefaultMusicVolume() override;
    float GetDefaultEnvironmentVolume() override;
    float GetDefaultSoundVolume() override;
    float GetDefaultVoiceVolume() override;
    bool IsFrameDrawn() override;
    bool IsScreenPending() override;
    // Completely loaded: what the start left queued loads on the first call.
    GameData* GetGameData() const;
    SceneTools::SceneVariableManager& GetVariables() const { return *m_variables; }
    GUIGameUI* GetGameUI() const { return m_ui.get(); }
    GameMainMenu* GetMainMenu() const { return m_mainMenu.get(); }
    GUIGameCursor* GetCursor() const { return m_cursor.get(); }
    MusicManager* GetMusicManager() const { return m_musicManager.get(); }
    GameHandlerGameCursor* GetCursorHandler() const { return m_cursorHandler; }
    GameHandlerGameExit* GetExitHandler() const { return m_exitHandler; }
    GameHandlerGameStrategy* GetStrategyHandler() const { return m_strategyHandler; }
    GameHandlerGameUI* GetGameUIHandler() const { return m_uiHandler; }
    GameHandlerSounds* GetSoundsHandler() const { return m_soundsHandler; }
    GameHandlerGameCredits* GetCreditsHandler() const { return m_creditsHandler; }
    GameHandlerVideo* GetVideoHandler() const { return m_videoHandler; }
    GameHandlerGameExtras* GetExtrasHandler() const { return m_extrasHandler; }
    GameHandlerLogos* GetLogos() const { return m_logos; }
    GameHandlerProfiles* GetProfilesHandler() const { return m_profilesHandler; }
    GameHandlerMainMenu* GetMainMenuHandler() const { return m_mainMenuHandler; }
    GameHandlerGameLogic* GetGameLogicHandler() const { return m_gameLogicHandler; }
    GameHandlerGameLogicLoading* GetLoadingHandler() const { return m_loadingHandler; }
    GameHandlerGameLogicMenu* GetGameLogicMenuHandler() const { return m_gameLogicMenuHandler; }
    GameHandlerOptions* GetOptionsHandler() const { return m_optionsHandler; }
    GameHandlerMoreGames* GetMoreGamesHandler() const { return m_moreGamesHandler; }
    GameLogicData* GetLocationResources() const { return m_locationResources.get(); }

private:
    void LoadShellResources();
    void AddHandlers();

    std::unique_ptr<GameData> m_data;
    // Made by the loading handler; null until the first location loads.
    std::unique_ptr<GameLogicData> m_locationResources;
    std::unique_ptr<SceneTools::SceneVariableManager> m_variables;
    std::unique_ptr<GUIGameUI> m_ui;
    std::unique_ptr<GameMainMenu> m_mainMenu;
    std::unique_ptr<GUIGameCursor> m_cursor;
    std::unique_ptr<MusicManager> m_musicManager;
    // Owned by the base's handler list.
    GameHandlerGameCursor* m_cursorHandler = nullptr;
    GameHandlerGameExit* m_exitHandler = nullptr;
    GameHandlerGameStrategy* m_strategyHandler = nullptr;
    GameHandlerGameUI* m_uiHandler = nullptr;
    GameHandlerLogos* m_logos = nullptr;
    GameHandlerProfiles* m_profilesHandler = nullptr;
    GameHandlerMainMenu* m_mainMenuHandler = nullptr;
    GameHandlerSounds* m_soundsHandler = nullptr;
    GameHandlerGameCredits* m_creditsHandler = nullptr;
    GameHandlerVideo* m_videoHandler = nullptr;
    GameHandlerGameLogic* m_gameLogicHandler = nullptr;
    GameHandlerGameLogicLoading* m_loadingHandler = nullptr;
    GameHandlerGameLogicMenu* m_gameLogicMenuHandler = nullptr;
    GameHandlerOptions* m_optionsHandler = nullptr;
    GameHandlerMoreGames* m_moreGamesHandler = nullptr;
    GameHandlerGameExtras* m_extrasHandler = nullptr;
};

} // namespace TheGame
