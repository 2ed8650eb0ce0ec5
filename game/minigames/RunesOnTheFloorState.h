#pragma once

// The runes puzzle's saved state: the base's flags, then
// "<folder>\runes_on_the_floor.mgs", int32 values: the mode, the number of
// ribs and each rib's colour in rib order, the chalk's colour, the rune
// whose chalk is in hand.

#include <cstdint>
#include <string>
#include <vector>

#include "quests/MiniGameStateBase.h"

namespace TheGame::RunesOnTheFloorMinigame
{

class RunesOnTheFloorState : public VovizUrozez::MiniGameStateBase
{
public:
    static constexpr const wchar_t* kFileName = L"runes_on_the_floor.mgs";
    static constexpr std::uint32_t kFileSize = 144;

    // Whether the values make a position of this board: 32 colours of 0 to
    // 3, a chalk colour of 0 to 3 (not 0 while drawing), a mode of 0 or 2
    // to 7, the rune in hand 0 to 2 or none.
    bool IsValid() const;

    // False when either file could not be written (the old ones stay).
    bool Save(const std::wstring& folder) override;
    // A missing, short or damaged own file, or one that is not a position
    // of the board, leaves the colours empty (one error line naming it);
    // the flags read from the base's file still hold.
    bool Load(const std::wstring& folder) override;

    std::int32_t mode = 0;
    // Empty: nothing to restore.
    std::vector<std::int32_t> ribColours;
    std::int32_t selectedColour = 0;
    std::int32_t runeInHand = 0;
};

} // namespace TheGame::RunesOnTheFloorMinigame
