#include "game/minigames/MiniGameCirclesState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame::CirclesMiniGame
{

bool MiniGameCirclesState::Save(const std::wstring& folder)
{
    const bool baseSaved = MiniGameStateBase::Save(folder);
    const bool ownSaved =
        SaveStateFile(StateFilePath(folder, kFileName),
                      [this](StateBlobWriter& writer) { writer.PutIntArray(m_values); });
    return baseSaved && ownSaved;
}

bool MiniGameCirclesState::Load(const std::wstring& folder)
{
    const bool baseLoaded = MiniGameStateBase::Load(folder);
    std::vector<std::int32_t> values;
    const bool ownLoaded =
        LoadStateFile(StateFilePath(folder, kFileName), [&values](StateBlobReader& reader)
                      { return reader.GetIntArray(values) && reader.AtEnd(); });
    m_values = ownLoaded ? std::move(values) : std::vector<std::int32_t>{};
    return baseLoaded && ownLoaded;
}

} // namespace TheGame::CirclesMiniGame
