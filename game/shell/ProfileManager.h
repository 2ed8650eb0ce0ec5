#pragma once

#include "framework/ProfileManagerBase.h"

namespace TheGame
{

// The game's profile list: it makes the game's profiles.
class ProfileManager : public GameFramework::ProfileManagerBase
{
public:
    using ProfileManagerBase::ProfileManagerBase;

    GameFramework::ProfileBase* CreateProfile(std::int32_t mode, const std::wstring& name) override;
};

} // namespace TheGame
