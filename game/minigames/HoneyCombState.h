#pragma once

// The honeycomb puzzle's saved state: the base's flags, then
// "<folder>\honeycomb.mgs", a 520-byte blob (phase, marker, cells,
// timers, replay step).

#include "game/minigames/BlobState.h"

namespace TheGame::HoneyComb
{

class HoneyCombState : public BlobState
{
public:
    static constexpr const wchar_t* kFileName = L"honeycomb.mgs";

    HoneyCombState() : BlobState(kFileName) {}
};

} // namespace TheGame::HoneyComb
