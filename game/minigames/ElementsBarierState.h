#pragma once

// The elements barrier's saved state: the base's flags, then
// "<folder>\ElemBarier.mgs", a 112-byte blob (phase, timer, turning block,
// the board, the turning tiles' start positions).

#include "game/minigames/BlobState.h"

namespace TheGame::ElementsBarrier
{

class ElementsBarierState : public BlobState
{
public:
    static constexpr const wchar_t* kFileName = L"ElemBarier.mgs";

    ElementsBarierState() : BlobState(kFileName) {}
};

} // namespace TheGame::ElementsBarrier
