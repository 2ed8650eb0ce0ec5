#pragma once

// The saver's loader: holds the game while the saver runs. Its destructor
// does not delete the game; StopScreenSaverGame does.

#include <cstdint>
#include <string>

namespace ScenePlayer
{

class Game;

class GameLoader
{
public:
    GameLoader() = default;
    virtual ~GameLoader() = default;

    GameLoader(const GameLoader&) = delete;
    GameLoader& operator=(const GameLoader&) = delete;

    Game* GetGame() const { return m_game; }
    void SetGame(Game* game) { m_game = game; }

private:
    std::string m_name;
    [[maybe_unused]] std::int32_t m_number = 0;
    Game* m_game = nullptr;
};

} // namespace ScenePlayer
