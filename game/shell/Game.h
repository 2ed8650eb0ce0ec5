#pragma once

// The game object: the framework's hooks filled in for this game, the shell's
// resources, the game-wide variables, the main menu, the music manager and
// the screen handlers in their frame order.

#include <memory>

#include "framework/GameBase.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace SceneTools
{
class SceneVariableManager;
}

namespace TheGame
{

class GameData;
class GameHandlerLogos;
class GameHandlerMainMenu;
class GameHandlerPreview;
class GameHandlerProfiles;
class GameMainMenu;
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
    // Ends the game at the next frame when termination was requested.
    void FrameHookA() override;

    // Async-signal-safe: only sets a flag the next frame reads.
    static void RequestTermination();

    GameData* GetGameData() const { return m_data.get(); }
    SceneTools::SceneVariableManager& GetVariables() const { return *m_variables; }
    GameMainMenu* GetMainMenu() const { return m_mainMenu.get(); }
    MusicManager* GetMusicManager() const { return m_musicManager.get(); }
    GameHandlerPreview* GetPreview() const { return m_preview; }
    GameHandlerLogos* GetLogos() const { return m_logos; }
    GameHandlerProfiles* GetProfilesHandler() const { return m_profilesHandler; }
    GameHandlerMainMenu* GetMainMenuHandler() const { return m_mainMenuHandler; }

private:
    void LoadShellResources();
    void AddHandlers();

    std::unique_ptr<GameData> m_data;
    std::unique_ptr<SceneTools::SceneVariableManager> m_variables;
    // The menu's parent until the game's interface provides one.
    ZephraEngine::GUIWindow* m_menuParent = nullptr;
    std::unique_ptr<GameMainMenu> m_mainMenu;
    std::unique_ptr<MusicManager> m_musicManager;
    // Owned by the base's handler list.
    GameHandlerPreview* m_preview = nullptr;
    GameHandlerLogos* m_logos = nullptr;
    GameHandlerProfiles* m_profilesHandler = nullptr;
    GameHandlerMainMenu* m_mainMenuHandler = nullptr;
};

} // namespace TheGame
