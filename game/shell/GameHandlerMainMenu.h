#pragma once

#include <string>

#include "framework/GameHandlerBase.h"

namespace TheGame
{

class GameMainMenu;

// Loads and unloads the main menu on the commands "_engine_create_main_menu"
// and "_engine_destroy_main_menu" ("1", cleared when taken); a create
// command waits out a destroy command of the same frame.
class GameHandlerMainMenu : public GameFramework::GameHandlerBase
{
public:
    explicit GameHandlerMainMenu(GameMainMenu& menu);

    void Update() override;
    std::string GetName() const override;

private:
    GameMainMenu& m_menu;
    std::string& m_create;
    std::string& m_destroy;
};

} // namespace TheGame
