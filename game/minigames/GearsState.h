#pragma once

// The gears puzzle's saved state: the base's flags, then
// "<folder>\Gears_minigame.mgs", an int32 array with the gear on each pin
// (-1 for none). Both files are read from disk as they were written.

#include <cstdint>
#include <string>
#include <vector>

#include "quests/MiniGameStateBase.h"

namespace TheGame::GearsMinigame
{

class GearsState : public VovizUrozez::MiniGameStateBase
{
public:
    static constexpr const wchar_t* kFileName = L"Gears_minigame.mgs";

    // False when either file could not be written (the old ones stay).
    bool Save(const std::wstring& folder) override;
    // A missing or damaged own file leaves the list empty (one error line
    // naming it); the flags read from the base's file still hold.
    bool Load(const std::wstring& folder) override;

    std::vector<std::int32_t>& GetPinGears() { return m_pinGears; }
    const std::vector<std::int32_t>& GetPinGears() const { return m_pinGears; }

private:
    std::vector<std::int32_t> m_pinGears;
};

} // namespace TheGame::GearsMinigame
