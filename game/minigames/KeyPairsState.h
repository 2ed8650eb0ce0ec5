#pragma once

// The key-pairs board's saved state: the base's flags, then
// "<folder>\KeyPairsState.mgs" field by field (89 bytes for eight sockets):
// the socket count and each socket's fuse, two slider records, the carriage
// position and two reserved fields written as 0. 800 stands for none.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "quests/MiniGameStateBase.h"

namespace TheGame::KeyPairs
{

struct SliderRecord
{
    std::int32_t socket = 800;
    std::int32_t carried = 800;
    std::int32_t fuseInWork = 800;
    float t = 0.0f;
    std::uint8_t forward = 1;
    std::uint8_t busy = 0;
    std::int32_t mode = 0;
};

// The board as the file holds it.
struct Board
{
    // Runs each slider's stroke to its end as the game would, so no
    // exchange is left half done. False when a field is outside the format
    // (eight sockets, fuses 0 to 7, modes 0 to 2, t in [0, 1], carriage 0 to
    // 6, a stroke without a socket) or when a fuse then lies in no place or
    // in two; the fields are then partly changed.
    bool SettleStrokes();

    std::vector<std::int32_t> sockets;
    // Slider A (right of the carriage), then slider B.
    std::array<SliderRecord, 2> sliders{};
    std::int32_t carriage = 0;
};

class State : public VovizUrozez::MiniGameStateBase
{
public:
    static constexpr const wchar_t* kFileName = L"KeyPairsState.mgs";

    // False when either file could not be written (the old ones stay).
    bool Save(const std::wstring& folder) override;
    // A missing or damaged own file leaves the socket list empty (one error
    // line naming it); the flags read from the base's file still hold.
    bool Load(const std::wstring& folder) override;

    Board& GetBoard() { return m_board; }
    const Board& GetBoard() const { return m_board; }

private:
    Board m_board;
};

} // namespace TheGame::KeyPairs
