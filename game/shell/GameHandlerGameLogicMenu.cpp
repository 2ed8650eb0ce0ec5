/*
 * Drives the in-game options window through its options-window base. Each update binds the
 * window's controls to the interface scene's sprites once the scene is ready, then hands the
 * command variable to the base's window handling. Checkbox changes are applied and saved as they
 * are clicked, and the settings copied when the window opens are the ones "cancel" puts back.
 */
#include "game/shell/GameHandlerGameLogicMenu.h"

#include "engine/gui/GUICheckBox.h"
#include "game/shell/GUIGameUI.h"
#include "scenes/SceneVariableManager.h"

namespace TheGame
{

GameHandlerGameLogicMenu::GameHandlerGameLogicMenu(GameTools::SoundCatalogue* catalogue,
                                                   GUIGameUI& ui)
    : GameHandlerOptionsWindow(catalogue), m_ui(ui)
{
}

void GameHandlerGameLogicMenu::Update()
{
    // Binding waits for the interface scene; until the scene is ready, no part of the window is
    // updated.
    if (!IsBound())
    {
        if (!m_ui.IsReady())
            return;
        // Kept as a pointer to the scene's variable, so IsOpening and every later update read the
        // same string without looking it up again.
        m_command = &m_ui.GetVariables().GetOrCreateVar("_engine_track_game_logic_menu");
        BindControls([this](const std::string& path) -> GameTools::Sprite2D&
                     { return m_ui.GetLayerSprite(path); });
    }
    UpdateWindow(*m_command);
}

std::string GameHandlerGameLogicMenu::GetName() const
{
    return "GameHandlerGameLogicMenu";
}

void GameHandlerGameLogicMenu::KeepOpeningSettings()
{
    // This copy is what "cancel" restores.
    m_saved = m_settings;
}

void GameHandlerGameLogicMenu::HandleCommand(std::string& command)
{
    // A full-screen click also reads the wide-screen box, so both display flags are stored
    // together.
    if (FullScreenBox().IsClicked())
    {
        m_settings.fullScreen = FullScreenBox().IsChecked();
        m_settings.wideScreen = WideScreenBox().IsChecked();
        StoreDisplaySettings();
        SaveConfig();
    }
    if (WideScreenBox().IsClicked())
    {
        m_settings.wideScreen = WideScreenBox().IsChecked();
        StoreDisplaySettings();
        SaveConfig();
    }
    if (CustomCursorBox().IsClicked())
    {
        m_settings.customCursors = CustomCursorBox().IsChecked();
        StoreCustomCursors();
        SaveConfig();
    }
    if (command == "default")
    {
        LoadDefaultSettings();
        ApplyVolumes();
        ShowSettings();
        StoreDisplaySettings();
        StoreCustomCursors();
        SaveConfig();
        // The command is rewritten to "track" instead of being cleared, so the window stays open
        // and shows the defaults; "ok" and "cancel" clear it, and that closes the window.
        command = "track";
    }
    else if (command == "ok")
        command.clear();
    else if (command == "cancel")
    {
        // The volumes, display settings and cursors are applied again from the restored copy and
        // then saved, undoing changes that were already saved while the window was open.
        m_settings = m_saved;
        ApplyVolumes();
        StoreDisplaySettings();
        StoreCustomCursors();
        SaveConfig();
        command.clear();
    }
}

} // namespace TheGame
