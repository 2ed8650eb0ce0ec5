#include "game/minigames/BlobState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame
{

bool BlobState::Save(const std::wstring& folder)
{
    const bool baseSaved = MiniGameStateBase::Save(folder);
    const bool ownSaved =
        SaveStateFile(StateFilePath(folder, m_fileName),
                      [this](StateBlobWriter& writer) { writer.PutBlob(m_blob); });
    return baseSaved && ownSaved;
}

bool BlobState::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    std::vector<std::uint8_t> blob;
    const bool ownLoaded =
        LoadStateFile(StateFilePath(folder, m_fileName), [&blob](StateBlobReader& reader)
                      { return reader.GetBlob(blob) && reader.AtEnd(); });
    m_blob = ownLoaded ? std::move(blob) : std::vector<std::uint8_t>{};
    return baseLoaded && ownLoaded;
}

} // namespace TheGame
