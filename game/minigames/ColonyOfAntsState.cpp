/*
 * Gives the colony maze's blob state its file name, ColonyOfAnts.mgs.
 */
#include "game/minigames/ColonyOfAntsState.h"

namespace TheGame::ColonyOfAntsMinigame
{

ColonyOfAntsState::ColonyOfAntsState() : BlobState(kFileName) {}

} // namespace TheGame::ColonyOfAntsMinigame
