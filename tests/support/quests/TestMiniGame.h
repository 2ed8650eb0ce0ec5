#pragma once

// A minigame for the suites: it counts the frames it was updated with input
// as moves, keeps them in its own state class, and records soft resets.

#include <cstdint>
#include <memory>

#include "quests/MiniGameBase.h"

namespace TestSupport
{

class TestMiniGame : public VovizUrozez::MiniGameBase
{
public:
    explicit TestMiniGame(const VovizUrozez::MiniGameContext& context);

    void Update(bool inputBlocked) override;
    void SoftReset() override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    // A state that is not a TestMiniGameState carries the flags only.
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    std::int32_t GetMoves() const { return m_moves; }
    void SetMoves(std::int32_t moves) { m_moves = moves; }
    std::int32_t GetSoftResets() const { return m_softResets; }

private:
    std::int32_t m_moves = 0;
    std::int32_t m_softResets = 0;
};

} // namespace TestSupport
