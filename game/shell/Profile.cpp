#include "game/shell/Profile.h"

namespace TheGame
{

Profile::Profile(const std::wstring& saveFolder, std::int32_t mode, const std::wstring& name)
    : ProfileBase(saveFolder, mode, name)
{
}

void Profile::Reset(std::int32_t mode)
{
    ProfileBase::Reset(mode);
}

// No scene states exist yet to keep in the profile folder.
void Profile::SaveScene() {}

void Profile::LoadScene() {}

} // namespace TheGame
