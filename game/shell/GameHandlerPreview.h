#pragma once

// A provisional screen until the game's own interface, cursor and sounds
// screens exist: it plays "main_menu_playlist" under the game's custom
// cursor, and ends the program on Esc or when the interface sets
// "_engine_game_exit" to exactly "1".

#include <cstdint>
#include <memory>
#include <string>

#include "framework/GameHandlerSoundsBase.h"

namespace GUITools
{
class GUIGameCursorBase;
}

namespace TheGame
{

class Game;

class GameHandlerPreview : public GameFramework::GameHandlerSoundsBase
{
public:
    static constexpr const char* kMenuPlaylist = "main_menu_playlist";
    static constexpr std::int32_t kArrowCursor = 1;

    explicit GameHandlerPreview(Game& game);
    ~GameHandlerPreview() override;

    void Update() override;
    std::string GetName() const override;

    GUITools::GUIGameCursorBase* GetCursor() const { return m_cursor.get(); }

private:
    Game& m_game;
    std::string& m_gameExit;
    std::unique_ptr<GUITools::GUIGameCursorBase> m_cursor;
};

} // namespace TheGame
