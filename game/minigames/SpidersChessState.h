#pragma once

// The spiders chess game's saved state: the base's flags, then
// "<folder>\SpidersChessState.mgs", an int32 array of each chip's cell in
// chip order.

#include <cstdint>
#include <string>
#include <vector>

#include "quests/MiniGameStateBase.h"

namespace TheGame::SpidersChess
{

class State : public VovizUrozez::MiniGameStateBase
{
public:
    static constexpr const wchar_t* kFileName = L"SpidersChessState.mgs";

    // False when either file could not be written (the old ones stay).
    bool Save(const std::wstring& folder) override;
    // A missing or damaged own file leaves the cells empty (one error line
    // naming it); the flags read from the base's file still hold.
    bool Load(const std::wstring& folder) override;

    std::vector<std::int32_t>& GetCells() { return m_cells; }
    const std::vector<std::int32_t>& GetCells() const { return m_cells; }

private:
    std::vector<std::int32_t> m_cells;
};

} // namespace TheGame::SpidersChess
