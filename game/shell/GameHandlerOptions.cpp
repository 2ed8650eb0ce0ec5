/*
 * Binds the main menu's options window to the shared window logic and adds the menu's own answers
 * to its commands. Each Update binds the controls through the menu's layer sprites on the first
 * call and whenever the menu has a start pending. It then runs the shared update on
 * "_engine_track_main_menu_options", but only while the menu's scene exists. Opening copies the
 * live settings into m_saved, which "cancel" draws on.
 */
#include "game/shell/GameHandlerOptions.h"

#include "engine/gui/GUICheckBox.h"
#include "game/shell/GameMainMenu.h"
#include "scenes/SceneVariableManager.h"

namespace TheGame
{

GameHandlerOptions::GameHandlerOptions(GameTools::SoundCatalogue* catalogue, GameMainMenu& menu)
    : GameHandlerOptionsWindow(catalogue), m_menu(menu)
{
}

void GameHandlerOptions::Update()
{
    // The controls live in the menu's scene: found again after each load.
    if (m_firstUpdate || m_menu.IsStartPending())
    {
        m_firstUpdate = false;
        if (m_menu.GetScenePlayer() != nullptr)
        {
            BindControls([this](const std::string& path) -> GameTools::Sprite2D&
                         { return m_menu.GetLayerSprite(path); });
            m_command = &m_menu.GetVariables().GetOrCreateVar("_engine_track_main_menu_options");
        }
    }
    // An unloaded menu's controls are gone with its scene.
    if (m_command != nullptr && m_menu.GetScenePlayer() != nullptr)
        UpdateWindow(*m_command);
}

std::string GameHandlerOptions::GetName() const
{
    return "GameHandlerOptions";
}

void GameHandlerOptions::KeepOpeningSettings()
{
    m_saved = m_settings;
}

void GameHandlerOptions::BeforeOpenFrame()
{
    // Runs each frame before the shared frame, so the cursor choice in m_settings follows the box
    // even before "ok" or "cancel" arrives.
    m_settings.customCursors = CustomCursorBox().IsChecked();
}

void GameHandlerOptions::HandleCommand(std::string& command)
{
    if (command == "ok")
    {
        m_settings.fullScreen = FullScreenBox().IsChecked();
        m_settings.wideScreen = WideScreenBox().IsChecked();
        StoreDisplaySettings();
        m_settings.customCursors = CustomCursorBox().IsChecked();
        StoreCustomCursors();
        SaveConfig();
        command.clear();
    }
    else if (command == "default")
    {
        LoadDefaultSettings();
        ApplyVolumes();
        ShowSettings();
        // "track" keeps the window being tracked after defaults, where "ok" and "cancel" clear the
        // command.
        command = "track";
    }
    else if (command == "cancel")
    {
        // Display choices are not restored, because they only reach m_settings and the
        // configuration through "ok".
        m_settings.musicVolume = m_saved.musicVolume;
        m_settings.environmentVolume = m_saved.environmentVolume;
        m_settings.soundVolume = m_saved.soundVolume;
        m_settings.voiceVolume = m_saved.voiceVolume;
        m_settings.customCursors = m_saved.customCursors;
        ApplyVolumes();
        StoreCustomCursors();
        SaveConfig();
        command.clear();
    }
}

} // namespace TheGame
