/*
 * A mini-game that counts moves: each Update while active and not blocked adds one, SoftReset
 * zeroes the moves and counts the reset, and GetState and SetState carry the moves through a
 * TestMiniGameState after the base class's own state.
 */
#include "tests/support/quests/TestMiniGame.h"

#include "tests/support/quests/TestMiniGameState.h"

namespace TestSupport
{

TestMiniGame::TestMiniGame(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    SetCursorName("test_cursor");
}

void TestMiniGame::Update(bool inputBlocked)
{
    // Blocked input or an inactive game adds no move.
    if (!inputBlocked && IsActive())
        ++m_moves;
}

void TestMiniGame::SoftReset()
{
    ++m_softResets;
    m_moves = 0;
}

std::unique_ptr<VovizUrozez::MiniGameStateBase> TestMiniGame::CreateState() const
{
    return std::make_unique<TestMiniGameState>();
}

void TestMiniGame::GetState(VovizUrozez::MiniGameStateBase& state) const
{
    // The base part is copied first; moves are added only when the state is a TestMiniGameState.
    MiniGameBase::GetState(state);
    if (auto* own = dynamic_cast<TestMiniGameState*>(&state))
        own->SetMoves(m_moves);
}

void TestMiniGame::SetState(const VovizUrozez::MiniGameStateBase& state)
{
    MiniGameBase::SetState(state);
    if (const auto* own = dynamic_cast<const TestMiniGameState*>(&state))
        m_moves = own->GetMoves();
}

} // namespace TestSupport
