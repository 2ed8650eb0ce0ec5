#pragma once

#include "tools/DataKeeper.h"

namespace TheGame
{

// The resources of one location, loaded in budgeted steps by the loading
// handler and handed to the game logic made for that location.
class GameLogicData : public GameTools::DataKeeper
{
};

} // namespace TheGame
