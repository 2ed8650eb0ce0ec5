/*
 * Saves and loads the jigsaw's placed-piece indices as a file of their own after the base class's
 * flags. Both files are always attempted, and the result is true only when both succeed.
 */
#include "game/minigames/MirrorPuzzleState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame::MirrorPuzzle
{

bool MirrorPuzzleState::Save(const std::wstring& folder)
{
    const bool baseSaved = MiniGameStateBase::Save(folder);
    const bool ownSaved = SaveIntArrayFile(StateFilePath(folder, kFileName), m_placed);
    return baseSaved && ownSaved;
}

bool MirrorPuzzleState::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    const bool ownLoaded = LoadIntArrayFile(StateFilePath(folder, kFileName), m_placed);
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::MirrorPuzzle
