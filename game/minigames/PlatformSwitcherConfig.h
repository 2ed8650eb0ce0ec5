#pragma once

// The platform switcher's configuration file read into a checked record,
// without the GUI: the field's colours, the three counters and the solution
// path of the skip's replay.

#include <string>

#include "game/minigames/PlatformSwitcherBoard.h"

namespace GameTools
{
template <typename T>
class XMLNode;
}

namespace TheGame::PlatformSwitcher
{

struct Configuration
{
    static constexpr const char* kFile = "data\\mini_games\\portal_switcher\\cfg.xml";

    Board::Colours colours{};
    Board::Counters counters{8, 8, 8};
    std::string path;

    // The root's attributes `field`, `red`, `green`, `blue`, `path`.
    // Characters of `field` past the 56 cells are ignored with a warning; a
    // start cell without colour sets fault (empty on success).
    static Configuration Read(GameTools::XMLNode<char>& root, std::wstring& fault);
    // "r", "g", "b": 1, 2, 3; anything else 0.
    static std::int32_t ColourOf(char letter);
};

} // namespace TheGame::PlatformSwitcher
