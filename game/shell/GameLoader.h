#pragma once

#include "framework/GameLoaderBase.h"

namespace TheGame
{

// The game's loader: its maker and title, and its game object.
class GameLoader : public GameFramework::GameLoaderBase
{
public:
    static constexpr const wchar_t* kMaker = L"Ternwick Games";
    static constexpr const wchar_t* kTitle = L"Quillmora Vostrand Marnith Edition";

    GameLoader(const std::string& commandLine, HINSTANCE instance, HINSTANCE previousInstance,
               std::int32_t showCommand);
    ~GameLoader() override;

    GameFramework::GameBase* CreateGame() override;
};

} // namespace TheGame
