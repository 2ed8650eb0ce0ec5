#pragma once

// The circles puzzle's saved state: the base's flags, then
// "<folder>\circles_states.mgs", an int32 array of the chip on each of the
// 19 places followed by the replay step.

#include <cstdint>
#include <string>
#include <vector>

#include "quests/MiniGameStateBase.h"

namespace TheGame::CirclesMiniGame
{

class MiniGameCirclesState : public VovizUrozez::MiniGameStateBase
{
public:
    static constexpr const wchar_t* kFileName = L"circles_states.mgs";

    // False when either file could not be written (the old ones stay).
    bool Save(const std::wstring& folder) override;
    // A missing or damaged own file leaves the values empty (one error line
    // naming it); the flags read from the base's file still hold.
    bool Load(const std::wstring& folder) override;

    std::vector<std::int32_t>& GetValues() { return m_values; }
    const std::vector<std::int32_t>& GetValues() const { return m_values; }

private:
    std::vector<std::int32_t> m_values;
};

} // namespace TheGame::CirclesMiniGame
