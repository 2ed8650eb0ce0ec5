/*
 * Makes every profile the framework's profile list asks for as the game's Profile, stored under
 * m_saveFolder.
 */
#include "game/shell/ProfileManager.h"

#include "game/shell/Profile.h"

namespace TheGame
{

GameFramework::ProfileBase* ProfileManager::CreateProfile(std::int32_t mode,
                                                          const std::wstring& name)
{
    return new Profile(m_saveFolder, mode, name);
}

} // namespace TheGame
