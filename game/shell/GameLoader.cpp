/*
 * Gives the framework's loader this game's maker and title, and makes the Game object when the
 * base asks for it.
 */
#include "game/shell/GameLoader.h"

#include "game/shell/Game.h"

namespace TheGame
{

GameLoader::GameLoader(const std::string& commandLine, HINSTANCE instance,
                       HINSTANCE previousInstance, std::int32_t showCommand)
    : GameLoaderBase(kMaker, kTitle, instance, previousInstance, commandLine, showCommand)
{
}

GameLoader::~GameLoader() = default;

GameFramework::GameBase* GameLoader::CreateGame()
{
    // The new Game is kept in m_game as well as being returned to the base.
    m_game = new Game(MakeIdentity());
    return m_game;
}

} // namespace TheGame
