#pragma once

// The colony-of-ants maze's saved state: the base's flags, then
// "<folder>\ColonyOfAnts.mgs", a 54-byte blob (cell, phase, walk, position,
// skip step, direction).

#include "game/minigames/BlobState.h"

namespace TheGame::ColonyOfAntsMinigame
{

class ColonyOfAntsState : public BlobState
{
public:
    static constexpr const wchar_t* kFileName = L"ColonyOfAnts.mgs";

    ColonyOfAntsState();
};

} // namespace TheGame::ColonyOfAntsMinigame
