#pragma once

// The rotation puzzle's saved state: the base's flags, then
// "<folder>\RotationPuzzleState.mgs", an array of 16-byte records, one per
// piece: placed (one byte, then three of padding), rotation (int32), the
// piece's x and y (floats).

#include <cstdint>
#include <string>
#include <vector>

#include "quests/MiniGameStateBase.h"

namespace TheGame::RotationPuzzle
{

struct PieceRecord
{
    // 0 or 1 in a sound file; kept as read so the game can refuse others.
    std::uint8_t placed = 0;
    std::int32_t rotation = 0;
    float x = 0.0f;
    float y = 0.0f;
};

class State : public VovizUrozez::MiniGameStateBase
{
public:
    static constexpr const wchar_t* kFileName = L"RotationPuzzleState.mgs";
    static constexpr std::uint32_t kRecordSize = 16;

    // False when either file could not be written (the old ones stay).
    bool Save(const std::wstring& folder) override;
    // A missing or damaged own file leaves the list empty (one error line
    // naming it); the flags read from the base's file still hold.
    bool Load(const std::wstring& folder) override;

    std::vector<PieceRecord>& GetPieces() { return m_pieces; }
    const std::vector<PieceRecord>& GetPieces() const { return m_pieces; }

private:
    std::vector<PieceRecord> m_pieces;
};

} // namespace TheGame::RotationPuzzle
