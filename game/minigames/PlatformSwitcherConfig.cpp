/*
 * Turns the minigame's XML root into a Configuration. The letters of the field attribute become
 * cell colours, the red, green and blue attributes become counters, and path is copied as text.
 * Problems that still allow play are only warned about; a start cell without colour is reported
 * through fault, but the configuration is returned either way.
 */
#include "game/minigames/PlatformSwitcherConfig.h"

#include <cstdlib>
#include <limits>

#include "quests/QuestLog.h"
#include "tools/XMLNode.h"

namespace TheGame::PlatformSwitcher
{

namespace
{

// As atoi reads it, kept within int32.
std::int32_t CounterOf(const char* text)
{
    // strtol skips leading spaces and stops at the first non-digit, so "abc" gives 0; a value past
    // int32, such as 5000000000 where long is 64-bit, clamps to 2147483647.
    const long value = std::strtol(text, nullptr, 10);
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace

std::int32_t Configuration::ColourOf(char letter)
{
    switch (letter)
    {
    case 'r':
        return 1;
    case 'g':
        return 2;
    case 'b':
        return 3;
    default:
        // Any other letter, uppercase included, leaves a hole.
        return 0;
    }
}

Configuration Configuration::Read(GameTools::XMLNode<char>& root, std::wstring& fault)
{
    fault.clear();
    Configuration config;
    const std::string field =
        root.GetAttribute("field") != nullptr ? root.GetAttribute("field") : "";
    if (field.size() > static_cast<std::size_t>(Board::kCells))
        VovizUrozez::QuestWarning(L"Platform switcher: the field has " +
                                  std::to_wstring(field.size()) +
                                  L" cells, the ones past 56 are ignored.");
    for (std::size_t i = 0; i < field.size() && i < static_cast<std::size_t>(Board::kCells); ++i)
        config.colours[i] = ColourOf(field[i]);
    const char* names[Board::kColours] = {"red", "green", "blue"};
    for (std::int32_t c = 0; c < Board::kColours; ++c)
        if (const char* value = root.GetAttribute(names[c]))
            config.counters[c] = CounterOf(value);
    if (const char* path = root.GetAttribute("path"))
        config.path = path;
    // A field shorter than 25 letters never sets cell 24 here.
    if (config.colours[Board::kStart] == 0)
        fault = L"gives the start cell (0, 3) no colour!";
    return config;
}

} // namespace TheGame::PlatformSwitcher
