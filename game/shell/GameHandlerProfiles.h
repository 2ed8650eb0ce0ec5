#pragma once

// The screen behind the main menu's profile windows (welcome, create, delete,
// the list) and the start of a gameplay. The windows are layers of the menu
// scene; their scripts talk to this handler through game variables: a
// window command goes "1" (opened) -> "track" (prepared here) -> empty
// (closed by the script). After every profile change it publishes the
// current profile's state for the menu's scripts.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "framework/GameHandlerBase.h"

namespace ZephraEngine
{
class GUIButton;
class GUIEditBox;
class GUISlider;
class GUITextLabel;
} // namespace ZephraEngine

namespace GUITools
{
class GUITextTool;
}

namespace GameFramework
{
class ProfileManagerBase;
}

namespace TheGame
{

class GameHandlerGameLogic;
class GameMainMenu;
class LevelManager;
class Profile;

class GameHandlerProfiles : public GameFramework::GameHandlerProfilesBase
{
public:
    static constexpr std::size_t kMaxEntries = 100;
    static constexpr std::size_t kTooManyProfiles = 15;
    // The list's names: the current player's, one under the mouse, any other.
    static constexpr ZephraEngine::Color kCurrentColor{1.0f, 0.79f, 0.0f, 1.0f};
    static constexpr ZephraEngine::Color kHoverColor{0.88f, 0.12f, 0.0f, 1.0f};
    static constexpr ZephraEngine::Color kOtherColor{0.4f, 0.0f, 0.0f, 0.6f};

    // With "_engine_skip_menus" = "1" a player exists and both gameplays
    // stand at their start places before the variables are bound. The game
    // logic handler (may be null) deletes a visit still in its slot before
    // a gameplay starts or the current profile changes.
    GameHandlerProfiles(LevelManager& levels, GUITools::GUITextTool& texts,
                        GameFramework::ProfileManagerBase& profiles, GameMainMenu& menu,
                        GameHandlerGameLogic* gameLogicHandler);

    void Update() override;
    std::string GetName() const override;

    bool IsBound() const { return m_bound; }
    const std::vector<std::wstring>& GetNames() const { return m_names; }
    const std::vector<ZephraEngine::GUIButton*>& GetEntryButtons() const { return m_buttons; }
    const std::vector<ZephraEngine::GUITextLabel*>& GetEntryTitles() const { return m_titles; }
    ZephraEngine::GUISlider* GetSlider() const { return m_slider; }

private:
    enum Window : std::size_t
    {
        WINDOW_WELCOME = 0,
        WINDOW_NEW_PROFILE = 1,
        WINDOW_DELETE_PROFILE = 2,
        WINDOW_PROFILES = 3,
        WINDOW_COUNT = 4,
    };

    void SkipMenusStart();
    void Bind();
    void StartGameplay();
    // A finished visit left in the slot still saves into the current
    // profile's gameplay when deleted: it goes before that changes.
    void DeleteLeftVisit();
    void Prepare(Window window);
    void Track(Window window);
    void TrackWelcome();
    void TrackNewProfile();
    void TrackDeleteProfile();
    void TrackProfiles();
    void RebuildNames();
    void Redraw();
    void Refresh();
    // The current profile; aborts when there is none.
    Profile& RequireCurrent() const;
    // Adds the profile unless the name is taken (ignoring case), makes it
    // current and saves the list; false for a taken name.
    bool AddProfile(const std::wstring& name);
    // The typed name trimmed and cut to what the profile file holds; the
    // default player name when it is empty.
    std::wstring TypedName(const std::wstring& text, bool defaultWhenEmpty) const;
    std::wstring Text(const char* key) const;
    void SetGameVar(const char* name, const std::string& value);

    template <typename Control>
    Control& FindControl(const std::string& path) const;

    LevelManager& m_levels;
    GUITools::GUITextTool& m_texts;
    GameFramework::ProfileManagerBase& m_profiles;
    GameMainMenu& m_menu;
    GameHandlerGameLogic* m_gameLogicHandler;
    bool m_bound = false;
    std::string* m_commands[WINDOW_COUNT] = {};
    std::string& m_addProfile;
    std::string& m_deleteProfile;
    std::string& m_selectGameplayType;
    std::string& m_gameplayTypeTemp;
    std::string& m_difficultyLevel;
    std::string& m_gameplayType;
    ZephraEngine::GUIEditBox* m_welcomeBox = nullptr;
    ZephraEngine::GUIEditBox* m_createBox = nullptr;
    ZephraEngine::GUIButton* m_createConfirm = nullptr;
    ZephraEngine::GUIButton* m_createCancel = nullptr;
    ZephraEngine::GUITextLabel* m_deleteQuestion = nullptr;
    ZephraEngine::GUITextLabel* m_profileName = nullptr;
    bool m_placeholderHandled = false;
    std::vector<ZephraEngine::GUIButton*> m_buttons;
    std::vector<ZephraEngine::GUITextLabel*> m_titles;
    ZephraEngine::GUISlider* m_slider = nullptr;
    std::vector<std::wstring> m_names;
    std::uint32_t m_tick = 0;
};

} // namespace TheGame
