/*
 * Keeps the one current game-logic factory in a function-local static that SetCurrent and
 * GetCurrent share.
 */
#include "game/shell/GameLogicFactoryBase.h"

#include <utility>

#include "game/shell/PlayableGameLogic.h"

namespace TheGame
{
namespace
{

std::unique_ptr<GameLogicFactoryBase>& Current()
{
    // The static is created on first use and stays null until SetCurrent; setting a new factory
    // destroys the previous one.
    static std::unique_ptr<GameLogicFactoryBase> factory;
    return factory;
}

} // namespace

void GameLogicFactoryBase::SetCurrent(std::unique_ptr<GameLogicFactoryBase> factory)
{
    Current() = std::move(factory);
}

GameLogicFactoryBase* GameLogicFactoryBase::GetCurrent()
{
    // A non-owning pointer; it stays valid until the next SetCurrent.
    return Current().get();
}

} // namespace TheGame
