/*
 * Saves and loads the per-card gone flags by handing m_gone to the shared int-array file helpers.
 */
#include "game/minigames/HoCardPairsState.h"

#include "game/minigames/StateFiles.h"

namespace TheGame::HoCardPairs
{

bool HoCardPairsState::Save(const std::wstring& path)
{
    return SaveIntArrayFile(path, m_gone);
}

bool HoCardPairsState::Load(const std::wstring& path)
{
    return LoadIntArrayFile(path, m_gone);
}

} // namespace TheGame::HoCardPairs
