#pragma once

// The honeycomb puzzle's saved state: the base's flags, then
// "<folder>\honeycomb.mgs", a 520-byte blob (phase, marker, cells,
// timers, replay step).

#include <cstdint>
#include <string>
#include <vector>

#include "quests/MiniGameStateBase.h"

namespace TheGame::HoneyComb
{

class HoneyCombState : public VovizUrozez::MiniGameStateBase
{
public:
    static constexpr const wchar_t* kFileName = L"honeycomb.mgs";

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

} // namespace TheGame::HoneyComb
