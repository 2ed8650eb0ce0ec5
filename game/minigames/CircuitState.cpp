/*
 * Saves and loads the circuit puzzle's state in two parts, the base's flags and its own blob file
 * in the same folder; both parts are always tried, and either failing reports failure.
 */
#include "game/minigames/CircuitState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame::CircuitMinigame
{

bool State::Save(const std::wstring& folder)
{
    const bool baseSaved = MiniGameStateBase::Save(folder);
    const bool ownSaved = SaveBlobFile(StateFilePath(folder, kFileName), m_blob);
    return baseSaved && ownSaved;
}

bool State::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    const bool ownLoaded = LoadBlobFile(StateFilePath(folder, kFileName), m_blob);
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::CircuitMinigame
