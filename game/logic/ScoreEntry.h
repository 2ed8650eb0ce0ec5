#pragma once

// One bonus kind of the score catalogue ("score.xml").

#include <cstdint>
#include <string>

namespace TheGame
{

struct ScoreEntry
{
    // The element was named "plate"; it only decides whether the icon is read.
    bool isPlate = false;
    std::uint32_t points = 0;
    std::string iconName;
    // Whether the points join the total.
    bool addScore = true;
};

} // namespace TheGame
