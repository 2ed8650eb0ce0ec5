#pragma once

// The treasury's saved state: the base's flags (kept like every other
// game's, so a finished treasury stays finished after a restart), then
// "<folder>\treasury_minigame.mgs": int32 count, then a float pair per cap.

#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "quests/MiniGameStateBase.h"

namespace TheGame::TreasuryMinigame
{

class TreasuryState : public VovizUrozez::MiniGameStateBase
{
public:
    static constexpr const wchar_t* kFileName = L"treasury_minigame.mgs";

    // False when either file could not be written (the old ones stay).
    bool Save(const std::wstring& folder) override;
    // Reads the own file from disk only. A missing or damaged one leaves
    // the positions empty (one error line naming it); the flags read from
    // the base's file still hold.
    bool Load(const std::wstring& folder) override;

    std::vector<ZephraEngine::Vector2>& GetPositions() { return m_positions; }
    const std::vector<ZephraEngine::Vector2>& GetPositions() const { return m_positions; }

private:
    std::vector<ZephraEngine::Vector2> m_positions;
};

} // namespace TheGame::TreasuryMinigame
