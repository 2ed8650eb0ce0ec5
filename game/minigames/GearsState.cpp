/*
 * Saves and loads the gears puzzle's state, first through the base class and then the pin-gear
 * array in its own file, and reports success only when both parts succeed.
 */
#include "game/minigames/GearsState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame::GearsMinigame
{

bool GearsState::Save(const std::wstring& folder)
{
    const bool baseSaved = MiniGameStateBase::Save(folder);
    const bool ownSaved = SaveIntArrayFile(StateFilePath(folder, kFileName), m_pinGears);
    return baseSaved && ownSaved;
}

bool GearsState::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    const bool ownLoaded = LoadIntArrayFile(StateFilePath(folder, kFileName), m_pinGears);
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::GearsMinigame
