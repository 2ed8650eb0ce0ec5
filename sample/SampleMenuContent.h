#pragma once

// The sample game's main menu, its profile and difficulty windows and what a
// start of the game loads besides: the shell's resource lists, the inventory
// and cross-gameplay lists, the menu's pictures (drawn here) and fonts, and a
// small logo.

#include <filesystem>
#include <string>

namespace SampleContent
{

std::string MainMenuSceneXml();
std::string MainMenuScript();
std::string MenuResourcesXml();

// With skipMenus the game starts without logos, straight at the menu with a
// player made for it.
void WriteMainMenuContent(const std::filesystem::path& folder, const std::string& fontFace,
                          bool skipMenus);

} // namespace SampleContent
