/*
 * Saves and loads the test state in two parts: the base class's flags first, then a side file that
 * holds the moves as one int32. If the base step fails, the side file is never touched and the
 * call returns false.
 */
#include "tests/support/quests/TestMiniGameState.h"

#include "engine/core/FileBinary.h"
#include "quests/SideFile.h"

namespace TestSupport
{

bool TestMiniGameState::Save(const std::wstring& folder)
{
    if (!MiniGameStateBase::Save(folder))
        return false;
    return VovizUrozez::SaveSideFile(folder + L"\\" + kMovesFile, L"moves",
                                     [this](ZephraEngine::FileBinary& stream)
                                     { stream.WriteInt32(m_moves); });
}

bool TestMiniGameState::Load(const std::wstring& folder)
{
    if (!MiniGameStateBase::Load(folder))
        return false;
    // The value is read into a local and assigned only after the read succeeds. A damaged side
    // file therefore leaves m_moves as it was, while the flags the base already loaded stay
    // loaded.
    std::int32_t moves = 0;
    if (!VovizUrozez::ReadSideFile(folder + L"\\" + kMovesFile, L"moves",
                                   [&moves](ZephraEngine::FileBinary& stream)
                                   { moves = stream.ReadInt32(); }))
        return false;
    m_moves = moves;
    return true;
}

} // namespace TestSupport
