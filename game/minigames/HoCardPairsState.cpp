#include "game/minigames/HoCardPairsState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame::HoCardPairs
{

bool HoCardPairsState::Save(const std::wstring& path)
{
    return SaveStateFile(path, [this](StateBlobWriter& writer) { writer.PutIntArray(m_gone); });
}

bool HoCardPairsState::Load(const std::wstring& path)
{
    m_gone.clear();
    std::vector<std::int32_t> gone;
    if (!LoadStateFile(path, [&gone](StateBlobReader& reader)
                       { return reader.GetIntArray(gone) && reader.AtEnd(); }))
        return false;
    m_gone = std::move(gone);
    return true;
}

} // namespace TheGame::HoCardPairs
