#pragma once

// The project's own sample game content: texts, fonts, sounds, playlists,
// levels, logos, the interface and the cursors, written into a folder that the game
// then uses as its install folder. The same bytes every time.

#include <filesystem>
#include <string>

namespace SampleContent
{

struct ContentOptions
{
    // The game starts straight at the menu.
    bool skipMenus = false;
    // Adds the engine tests' own places beside the story: the harbour (its
    // crate and lid close-ups, the lock, the piece and the story stone) and
    // the lighthouse. The game never leads there.
    bool testWorld = false;
};

// The texts: the window title, the main menu, the credits.
std::string TextsXml(bool testWorld);
std::string LevelsXml(bool testWorld);
std::string AudioXml();
std::string PlaylistsXml(bool testWorld);

// Writes everything below folder (data\..., logos\...). Throws
// std::runtime_error when a file cannot be written or the font face is
// missing.
void WriteSampleContent(const std::filesystem::path& folder, const std::string& fontFace,
                        const ContentOptions& options = {});

} // namespace SampleContent
