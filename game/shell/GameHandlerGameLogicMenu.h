#pragma once

#include <string>

#include "game/shell/GameHandlerOptionsWindow.h"

namespace TheGame
{

class GUIGameUI;

// The in-game options window ("_engine_track_game_logic_menu") in the
// interface scene: every change applies and is saved at once; "ok" only
// closes, "cancel" restores what was in force when the window opened.
class GameHandlerGameLogicMenu : public GameHandlerOptionsWindow
{
public:
    GameHandlerGameLogicMenu(GameTools::SoundCatalogue* catalogue, GUIGameUI& ui);

    void Update() override;
    std::string GetName() const override;

    // Asked open, its controls to be filled in the next update.
    bool IsOpening() const { return m_command != nullptr && *m_command == "1"; }

private:
    void KeepOpeningSettings() override;
    void HandleCommand(std::string& command) override;

    GUIGameUI& m_ui;
    std::string* m_command = nullptr;
    Settings m_saved;
};

} // namespace TheGame
