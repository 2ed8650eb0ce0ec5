#pragma once

#include <string>

#include "framework/GameHandlerBase.h"

namespace TheGame
{

class GameMainMenu;

// Opens the Internet shortcut "<name>.url" of the program folder that the
// interface names in "_open_game_site", then clears the variable. The name
// must be one safe file name; a shortcut only found in a pack is not opened.
class GameHandlerMoreGames : public GameFramework::GameHandlerBase
{
public:
    explicit GameHandlerMoreGames(GameMainMenu& menu);

    void Update() override;
    std::string GetName() const override;

private:
    void Open(const std::string& name) const;

    GameMainMenu& m_menu;
    std::string& m_site;
};

} // namespace TheGame
