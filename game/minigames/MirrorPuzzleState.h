#pragma once

// The mirror jigsaw's saved state: the base's flags, then
// "<folder>\puzzle_pieces_states.mgs", an int32 array of the indices of the
// pieces in place.

#include <cstdint>
#include <string>
#include <vector>

#include "quests/MiniGameStateBase.h"

namespace TheGame::MirrorPuzzle
{

class MirrorPuzzleState : public VovizUrozez::MiniGameStateBase
{
public:
    static constexpr const wchar_t* kFileName = L"puzzle_pieces_states.mgs";

    // False when either file could not be written (the old ones stay).
    bool Save(const std::wstring& folder) override;
    // A missing or damaged own file leaves the list empty (one error line
    // naming it); the flags read from the base's file still hold.
    bool Load(const std::wstring& folder) override;

    std::vector<std::int32_t>& GetPlaced() { return m_placed; }
    const std::vector<std::int32_t>& GetPlaced() const { return m_placed; }

private:
    std::vector<std::int32_t> m_placed;
};

} // namespace TheGame::MirrorPuzzle
