#pragma once

// The interface scene "data\ui\gui_loaded.xml", loaded for the whole run
// under a root window of its own: the windows every screen shares (options,
// guide, credits, the game logic's frames). Other screens get container
// windows inside its named layers and look its controls up by path; game
// variables carry commands between the code and the scene.

#include <memory>
#include <string>

#include "game/ContentNames.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
class Sprite2D;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class ScenePlayer;
class SceneVariableManager;
} // namespace SceneTools

namespace GameFramework
{
class ProfileManagerBase;
}

namespace TheGame
{

class GUIGameUI
{
public:
    static constexpr const char* kSceneFile = Content::kGuiScene;
    static constexpr const char* kMoveOutMenuEvent = "game_ui_WindowBase/move_out_menu_button";
    static constexpr const char* kReturnMenuEvent = "game_ui_WindowBase/return_menu_button";

    // Loads the scene and starts it; a missing container layer aborts.
    GUIGameUI(GUITools::GUITextTool* textTool, SceneTools::SceneVariableManager& variables,
              GameTools::SoundCatalogue* sounds, GameFramework::ProfileManagerBase& profiles,
              GameTools::DataKeeper& keeper);
    virtual ~GUIGameUI();

    GUIGameUI(const GUIGameUI&) = delete;
    GUIGameUI& operator=(const GUIGameUI&) = delete;

    // The scene's frame, then a difficulty the player confirmed in it goes
    // into the current profile (not saved here).
    void Update();

    // The sprite of the scene's layer at path; a missing one aborts.
    GameTools::Sprite2D& GetLayerSprite(const std::string& path) const;
    // Moves the menu button out (disabled) or back, through the scene.
    void SetMenuDisabled(bool disabled);
    bool IsInCredits() const;
    // Exactly "final": the closing block and the credits music.
    bool IsFinalCredits() const;
    void RequestCloseCredits();
    // A button of the scene (the menu button in play) is under the mouse:
    // what lies beneath it takes no click.
    bool IsMouseOverButton() const;

    SceneTools::ScenePlayer* GetScenePlayer() const { return m_scene.get(); }
    SceneTools::SceneVariableManager& GetVariables() const { return m_variables; }
    ZephraEngine::GUIWindow* GetGameLogicBottom() const { return m_gameLogicBottom; }
    ZephraEngine::GUIWindow* GetGameLogicUpper() const { return m_gameLogicUpper; }
    ZephraEngine::GUIWindow* GetCursorContainer() const { return m_cursorContainer; }
    ZephraEngine::GUIWindow* GetMainMenuBottom() const { return m_mainMenuBottom; }
    ZephraEngine::GUIWindow* GetCreditsContainer() const { return m_creditsContainer; }
    bool IsReady() const { return m_ready; }
    bool IsMenuEnabled() const { return m_menuEnabled; }

private:
    ZephraEngine::GUIWindow* MakeContainer(const std::string& layerPath) const;

    GameTools::SoundCatalogue* m_sounds;
    GUITools::GUITextTool* m_textTool;
    SceneTools::SceneVariableManager& m_variables;
    GameFramework::ProfileManagerBase& m_profiles;
    GameTools::DataKeeper& m_keeper;
    ZephraEngine::GUIWindow* m_root = nullptr;
    std::unique_ptr<SceneTools::ScenePlayer> m_scene;
    bool m_menuEnabled = true;
    bool m_ready = false;
    ZephraEngine::GUIWindow* m_gameLogicBottom = nullptr;
    ZephraEngine::GUIWindow* m_gameLogicUpper = nullptr;
    ZephraEngine::GUIWindow* m_cursorContainer = nullptr;
    ZephraEngine::GUIWindow* m_mainMenuBottom = nullptr;
    ZephraEngine::GUIWindow* m_creditsContainer = nullptr;
    // Read every frame; map nodes never move.
    std::string& m_saveDifficulty;
    std::string& m_creditsWindow;
};

} // namespace TheGame
