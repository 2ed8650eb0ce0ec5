/*
 * Saves and loads the elements barrier's state in two parts, the base class's flags and then a
 * file holding one blob; each part is tried even when the other fails, and only both succeeding
 * returns true.
 */
#include "game/minigames/ElementsBarierState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame::ElementsBarrier
{

bool ElementsBarierState::Save(const std::wstring& folder)
{
    const bool baseSaved = MiniGameStateBase::Save(folder);
    const bool ownSaved =
        SaveStateFile(StateFilePath(folder, kFileName),
                      [this](StateBlobWriter& writer) { writer.PutBlob(m_blob); });
    return baseSaved && ownSaved;
}

bool ElementsBarierState::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    std::vector<std::uint8_t> blob;
    const bool ownLoaded =
        LoadStateFile(StateFilePath(folder, kFileName), [&blob](StateBlobReader& reader)
                      { return reader.GetBlob(blob) && reader.AtEnd(); });
    // A failed read, or bytes left after the blob, leaves an empty blob, which restores only the
    // flags.
    m_blob = ownLoaded ? std::move(blob) : std::vector<std::uint8_t>{};
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::ElementsBarrier
