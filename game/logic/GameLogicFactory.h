#pragma once

// The program's game-logic factory: a GameLogic for the stage entered.

#include "game/shell/GameLogicFactoryBase.h"

namespace TheGame
{

class GameLogicFactory : public GameLogicFactoryBase
{
public:
    std::unique_ptr<PlayableGameLogic> Create(GameFramework::StageInfo& stage,
                                              GameFramework::LevelInfo& level,
                                              const GameLogicContext& context) override;
};

} // namespace TheGame
