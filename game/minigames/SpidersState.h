#pragma once

// The rocks-and-baskets game's saved state: the base's flags, then
// "<folder>\Spiders.mgs", a 160-byte blob (the tongs ring, each tongs'
// state and rock, each basket's rotation and places).

#include "game/minigames/BlobState.h"

namespace TheGame::Spiders
{

class SpidersState : public BlobState
{
public:
    static constexpr const wchar_t* kFileName = L"Spiders.mgs";

    SpidersState() : BlobState(kFileName) {}
};

} // namespace TheGame::Spiders
