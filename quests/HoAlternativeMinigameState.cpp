/*
 * Both calls succeed without touching the path, as the base state has nothing to save.
 */
#include "quests/HoAlternativeMinigameState.h"

namespace VovizUrozez
{

bool HoAlternativeMinigameState::Save(const std::wstring& /*path*/)
{
    return true;
}

bool HoAlternativeMinigameState::Load(const std::wstring& /*path*/)
{
    return true;
}

} // namespace VovizUrozez
