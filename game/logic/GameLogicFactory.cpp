/*
 * Builds the logic for an entered stage: Create passes the stage, level and context to a new
 * GameLogic and hands the caller sole ownership of it.
 */
#include "game/logic/GameLogicFactory.h"

#include "game/logic/GameLogic.h"

namespace TheGame
{

std::unique_ptr<PlayableGameLogic> GameLogicFactory::Create(GameFramework::StageInfo& stage,
                                                            GameFramework::LevelInfo& level,
                                                            const GameLogicContext& context)
{
    return std::make_unique<GameLogic>(stage, level, context);
}

} // namespace TheGame
