/*
 * Owns the game's interface scene and the containers other parts hang their windows in. The
 * constructor creates a root window, plays the scene under it, puts one empty container under each
 * of five named layers and logs how long loading took. Update runs the scene and, when a script
 * has set the save-difficulty variable, copies the difficulty variables into the current profile.
 * Menu and credits state pass between this class and the scene's scripts through scene variables.
 */
#include "game/shell/GUIGameUI.h"

#include <cstdio>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Timer.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/DifficultySettings.h"
#include "game/shell/Profile.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

// These names are the scene variables shared with the scene's scripts.
constexpr const char* kSaveDifficulty = "_difficulty_level_save_state_pls";
constexpr const char* kDifficultyMode = "_difficulty_level_mode";
constexpr const char* kDisableMenu = "_disable_menu";
constexpr const char* kCreditsWindow = "_is_in_credits_wnd";
constexpr const char* kCloseCredits = "_need_to_close_credits";

// The window is taken out of the manager's list before it is freed.
void DestroyWindow(GUIWindow* window)
{
    if (window == nullptr)
        return;
    GUIManager::instance->GetWindows().Remove(window);
    delete window;
}

} // namespace

GUIGameUI::GUIGameUI(GUITools::GUITextTool* textTool, SceneTools::SceneVariableManager& variables,
                     GameTools::SoundCatalogue* sounds, GameFramework::ProfileManagerBase& profiles,
                     GameTools::DataKeeper& keeper)
    : m_sounds(sounds), m_textTool(textTool), m_variables(variables), m_profiles(profiles),
      m_keeper(keeper), m_saveDifficulty(variables.GetOrCreateVar(kSaveDifficulty)),
      m_creditsWindow(variables.GetOrCreateVar(kCreditsWindow))
{
    GUIManager& gui = *GUIManager::instance;
    m_root = gui.CreateGUIWindow(Vector2{}, Vector2{}, nullptr, nullptr, nullptr);
    TimerManager& timers = *TimerManager::instance;
    // A timer started at 0 measures the loading below and is released once the time is logged.
    Timer* timer = timers.CreateTimer(0.0f, true);

    m_scene = std::make_unique<SceneTools::ScenePlayer>(kSceneFile, m_keeper, m_root, m_textTool,
                                                        m_sounds, &m_variables, nullptr, false);
    m_ready = true;
    // Play is called only when the scene has not started on its own.
    if (m_scene->GetPlayState() == SceneTools::ScenePlayer::PLAY_STOPPED)
        m_scene->Play();

    // Containers need the scene's layers, so they are made after the scene; a missing layer
    // aborts.
    m_gameLogicBottom = MakeContainer("window_game_logic_bottom");
    m_gameLogicUpper = MakeContainer("window_game_logic_upper");
    m_cursorContainer = MakeContainer("window_cursor");
    m_mainMenuBottom = MakeContainer("window_main_menu_bottom");
    m_creditsContainer = MakeContainer("window_credits");

    char seconds[32];
    // The load time is printed with six decimals, so 1.25 seconds logs as "1.250000".
    std::snprintf(seconds, sizeof(seconds), "%.6f", static_cast<double>(timer->GetTime()));
    MessageManager::instance->Write(L"loading '" + NarrowToWide(kSceneFile) + L"' time: " +
                                        NarrowToWide(seconds),
                                    MESSAGE_INFORMATION);
    timers.ReleaseTimer(timer);
}

GUIGameUI::~GUIGameUI()
{
    // The scene goes first, then the five containers, then the root it was built under.
    m_scene.reset();
    for (GUIWindow* container : {m_gameLogicBottom, m_gameLogicUpper, m_cursorContainer,
                                 m_mainMenuBottom, m_creditsContainer})
        DestroyWindow(container);
    DestroyWindow(m_root);
}

GUIWindow* GUIGameUI::MakeContainer(const std::string& layerPath) const
{
    GUIWindow* parent = GetLayerSprite(layerPath).GetControl();
    return GUIManager::instance->CreateGUIWindow(Vector2{}, Vector2{}, nullptr, nullptr, parent);
}

void GUIGameUI::Update()
{
    m_scene->Update();
    // An empty variable means no save was requested.
    if (m_saveDifficulty.empty())
        return;
    auto* profile = static_cast<Profile*>(m_profiles.GetCurrent());
    // With no current profile the request stays set and is retried next frame.
    if (profile == nullptr)
        return;
    DifficultySettings& settings = profile->GetDifficulty();
    // The mode is set before the other difficulty variables are read into the settings.
    settings.SetMode(m_variables.GetVar(kDifficultyMode));
    DifficultySettings::ReadVariables(m_variables, settings);
    // Clearing the variable makes one request update the profile once.
    m_saveDifficulty.clear();
}

GameTools::Sprite2D& GUIGameUI::GetLayerSprite(const std::string& path) const
{
    // A missing scene is treated like a missing layer and aborts.
    SceneTools::SceneLayer* layer = m_scene != nullptr ? m_scene->GetLayer(path) : nullptr;
    if (layer == nullptr || layer->GetSprite() == nullptr)
        MessageManager::instance->Abort(L"GUI: Cannot find layer '" + NarrowToWide(path) + L"'!");
    return *layer->GetSprite();
}

void GUIGameUI::SetMenuDisabled(bool disabled)
{
    m_scene->FireEvent(disabled ? kMoveOutMenuEvent : kReturnMenuEvent);
    // "1" marks the menu disabled, and an empty string enables it again.
    m_variables.SetVar(kDisableMenu, disabled ? "1" : "");
    m_menuEnabled = !disabled;
}

bool GUIGameUI::IsInCredits() const
{
    return !m_creditsWindow.empty();
}

bool GUIGameUI::IsFinalCredits() const
{
    // "final" marks the end credits; any other non-empty value means other credits.
    return m_creditsWindow == "final";
}

bool GUIGameUI::IsMouseOverButton() const
{
    if (m_scene == nullptr)
        return false;
    // Only button and check-box sprites under the cursor count; other sprite types are ignored.
    for (const SceneTools::SceneLayer* layer : m_scene->GetLayers().GetUnderCursor())
    {
        const GameTools::Sprite2D* sprite = layer->GetSprite();
        if (sprite != nullptr && (sprite->GetType() == GameTools::Sprite2D::SPRITE_BUTTON ||
                                  sprite->GetType() == GameTools::Sprite2D::SPRITE_CHECK_BOX))
            return true;
    }
    return false;
}

void GUIGameUI::RequestCloseCredits()
{
    // This only sets the flag for the scene's scripts to act on; this class never clears it.
    m_variables.SetVar(kCloseCredits, "1");
}

} // namespace TheGame
