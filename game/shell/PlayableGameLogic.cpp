/*
 * Hands the level and stage to the base logic and sets nothing else.
 */
#include "game/shell/PlayableGameLogic.h"

namespace TheGame
{

PlayableGameLogic::PlayableGameLogic(GameFramework::LevelInfo* level,
                                     GameFramework::StageInfo* stage)
    : GameLogicBase(level, stage)
{
}

} // namespace TheGame
