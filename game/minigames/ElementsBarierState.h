#pragma once

// The elements barrier's saved state: the base's flags, then
// "<folder>\ElemBarier.mgs", a 112-byte blob (phase, timer, turning block,
// the board, the turning tiles' start positions).

#include <cstdint>
#include <string>
#include <vector>

#include "quests/MiniGameStateBase.h"

namespace TheGame::ElementsBarrier
{

class ElementsBarierState : public VovizUrozez::MiniGameStateBase
{
public:
    static constexpr const wchar_t* kFileName = L"ElemBarier.mgs";

    // False when either file could not be written (the old ones stay).
    bool Save(const std::wstring& folder) override;
    // A missing or damaged own file leaves the blob empty (one error line
    // naming it); the flags read from the base's file still hold.
    bool Load(const std::wstring& folder) override;

    std::vector<std::uint8_t>& GetBlob() { return m_blob; }
    const std::vector<std::uint8_t>& GetBlob() const { return m_blob; }

private:
    std::vector<std::uint8_t> m_blob;
};

} // namespace TheGame::ElementsBarrier
