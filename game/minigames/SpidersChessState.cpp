/*
 * Saves and loads the base's flags, then the chip cells as one int32 array file.
 */
#include "game/minigames/SpidersChessState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame::SpidersChess
{

bool State::Save(const std::wstring& folder)
{
    // Both steps run even when the first fails; true only if both succeed.
    const bool baseSaved = MiniGameStateBase::Save(folder);
    const bool ownSaved = SaveIntArrayFile(StateFilePath(folder, kFileName), m_cells);
    return baseSaved && ownSaved;
}

bool State::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    const bool ownLoaded = LoadIntArrayFile(StateFilePath(folder, kFileName), m_cells);
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::SpidersChess
