#pragma once

#include <string>

#include "game/shell/GameHandlerOptionsWindow.h"

namespace TheGame
{

class GameMainMenu;

// The main menu's options window ("_engine_track_main_menu_options"): the
// volumes are previewed live; display and cursor changes apply on "ok";
// "cancel" restores what was in force when the window opened.
class GameHandlerOptions : public GameHandlerOptionsWindow
{
public:
    GameHandlerOptions(GameTools::SoundCatalogue* catalogue, GameMainMenu& menu);

    void Update() override;
    std::string GetName() const override;

private:
    void KeepOpeningSettings() override;
    void BeforeOpenFrame() override;
    void HandleCommand(std::string& command) override;

    GameMainMenu& m_menu;
    std::string* m_command = nullptr;
    bool m_firstUpdate = true;
    Settings m_saved;
};

} // namespace TheGame
