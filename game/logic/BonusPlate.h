#pragma once

// A bonus plate waiting for the interface to show it.

#include <cstdint>
#include <string>

namespace TheGame
{

struct BonusPlate
{
    std::string iconName;
    std::uint32_t points = 0;
    std::string name;
    bool addScore = false;
};

} // namespace TheGame
