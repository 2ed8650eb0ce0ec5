/*
 * Saves and loads the sub drawer's blob beside the base's flags, and checks a loaded blob before
 * keeping it.
 */
#include "game/minigames/SubDrawerState.h"

#include "game/minigames/StateFiles.h"
#include "game/minigames/SubDrawer.h"

namespace TheGame::SubDrawer
{

bool SubDrawerState::Save(const std::wstring& folder)
{
    // Both files are attempted even when the first fails; their results are joined only
    // afterwards.
    const bool baseSaved = MiniGameStateBase::Save(folder);
    const bool ownSaved =
        SaveStateFile(StateFilePath(folder, kFileName),
                      [this](StateBlobWriter& writer) { writer.PutBlob(m_blob); });
    return baseSaved && ownSaved;
}

bool SubDrawerState::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    std::vector<std::uint8_t> read;
    const bool ownLoaded =
        LoadStateFile(StateFilePath(folder, kFileName),
                      [&read](StateBlobReader& reader)
                      {
                          // The blob must be exactly 28 bytes, seven int32, and decode to each
                          // piece once.
                          if (!reader.GetBlob(read) || !reader.AtEnd() || read.size() != kBlobSize)
                              return false;
                          std::vector<std::int32_t> values(kPieces);
                          StateBlobReader blob(read);
                          for (std::int32_t& value : values)
                              blob.GetInt(value);
                          return IsArrangement(values);
                      });
    // Any failure leaves an empty blob, which SetState treats as nothing saved.
    m_blob = ownLoaded ? std::move(read) : std::vector<std::uint8_t>{};
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::SubDrawer
