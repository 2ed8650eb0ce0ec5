/*
 * Saves and loads the base state's file, then the blob in the file named at construction, inside
 * the same folder.
 */
#include "game/minigames/BlobState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame
{

bool BlobState::Save(const std::wstring& folder)
{
    // Both steps run even when the first fails; the result is true only if both succeed.
    const bool baseSaved = MiniGameStateBase::Save(folder);
    const bool ownSaved = SaveBlobFile(StateFilePath(folder, m_fileName), m_blob);
    return baseSaved && ownSaved;
}

bool BlobState::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    const bool ownLoaded = LoadBlobFile(StateFilePath(folder, m_fileName), m_blob);
    return baseLoaded && ownLoaded;
}

} // namespace TheGame
