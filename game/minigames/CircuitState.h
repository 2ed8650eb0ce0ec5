#pragma once

// The circuit puzzle's saved state: the base's flags, then
// "<folder>\Circuit.mgs", a 72-byte blob (phase, level, the 60 lamps' on
// flags, replay step).

#include "game/minigames/BlobState.h"

namespace TheGame::CircuitMinigame
{

class State : public BlobState
{
public:
    static constexpr const wchar_t* kFileName = L"Circuit.mgs";

    State();
};

} // namespace TheGame::CircuitMinigame
