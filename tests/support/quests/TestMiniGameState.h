#pragma once

// The state of TestMiniGame: the base's flags, then its own file
// "<folder>\moves.mgs" holding one int32, the moves made so far.

#include <cstdint>
#include <string>

#include "quests/MiniGameStateBase.h"

namespace TestSupport
{

class TestMiniGameState : public VovizUrozez::MiniGameStateBase
{
public:
    static constexpr const wchar_t* kMovesFile = L"moves.mgs";

    bool Save(const std::wstring& folder) override;
    // A damaged own file keeps the moves; the flags stay loaded.
    bool Load(const std::wstring& folder) override;

    std::int32_t GetMoves() const { return m_moves; }
    void SetMoves(std::int32_t moves) { m_moves = moves; }

private:
    std::int32_t m_moves = 0;
};

} // namespace TestSupport
