#pragma once

#include <cstdint>

namespace VovizUrozez
{

// What a rapid-click manager is given by the game logic.
struct RapidClickSettings
{
    // Whether the hidden-object miss penalty is on; kept for the users.
    bool penalty = false;
    float window = 1.2f; // seconds
    std::int32_t count = 5;
};

} // namespace VovizUrozez
