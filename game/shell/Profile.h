#pragma once

// The game's profile. Until the quest engine's profile carries the game's
// progress, it holds the framework's base block only.

#include "framework/ProfileBase.h"

namespace TheGame
{

class Profile : public GameFramework::ProfileBase
{
public:
    Profile(const std::wstring& saveFolder, std::int32_t mode, const std::wstring& name);

    void Reset(std::int32_t mode) override;
    void SaveScene() override;
    void LoadScene() override;
};

} // namespace TheGame
