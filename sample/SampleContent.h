#pragma once

// The project's own sample game content: texts, fonts, sounds, playlists,
// levels, logos, the interface and the cursors, written into a folder that the game
// then uses as its install folder. The same bytes every time.

#include <filesystem>
#include <string>

namespace SampleContent
{

// The texts: the window title, the main menu, the credits.
std::string TextsXml();
std::string LevelsXml();
std::string AudioXml();
std::string PlaylistsXml();

// Writes everything below folder (data\..., logos\...). Throws
// std::runtime_error when a file cannot be written or the font face is
// missing.
// With skipMenus the game starts straight at the menu.
void WriteSampleContent(const std::filesystem::path& folder, const std::string& fontFace,
                        bool skipMenus = false);

} // namespace SampleContent
