#include "game/minigames/MirrorPuzzleState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame::MirrorPuzzle
{

bool MirrorPuzzleState::Save(const std::wstring& folder)
{
    const bool baseSaved = MiniGameStateBase::Save(folder);
    const bool ownSaved =
        SaveStateFile(StateFilePath(folder, kFileName),
                      [this](StateBlobWriter& writer) { writer.PutIntArray(m_placed); });
    return baseSaved && ownSaved;
}

bool MirrorPuzzleState::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    std::vector<std::int32_t> placed;
    const bool ownLoaded =
        LoadStateFile(StateFilePath(folder, kFileName), [&placed](StateBlobReader& reader)
                      { return reader.GetIntArray(placed) && reader.AtEnd(); });
    m_placed = ownLoaded ? std::move(placed) : std::vector<std::int32_t>{};
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::MirrorPuzzle
