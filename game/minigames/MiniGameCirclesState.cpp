/*
 * Saves and loads the circles puzzle's state by running the base class's flag file and then its
 * own int32 array file, and reports success only when both succeed.
 */
#include "game/minigames/MiniGameCirclesState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame::CirclesMiniGame
{

bool MiniGameCirclesState::Save(const std::wstring& folder)
{
    const bool baseSaved = MiniGameStateBase::Save(folder);
    // This runs even when the base save failed, so one unwritable file does not keep the other
    // from being written.
    const bool ownSaved = SaveIntArrayFile(StateFilePath(folder, kFileName), m_values);
    return baseSaved && ownSaved;
}

bool MiniGameCirclesState::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    const bool ownLoaded = LoadIntArrayFile(StateFilePath(folder, kFileName), m_values);
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::CirclesMiniGame
