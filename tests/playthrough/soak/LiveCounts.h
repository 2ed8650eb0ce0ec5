#pragma once

// What the engine holds alive at one moment, read at returns to the menu to
// tell whether something leaks between games.

#include <cstdint>
#include <string>

namespace Soak
{

struct LiveCounts
{
    std::int64_t textures = 0;
    std::int64_t shaders = 0;
    std::int64_t models = 0;
    std::int64_t sounds = 0;
    std::int64_t guiWindows = 0;
    std::int64_t scenePlayers = 0;
    std::int64_t videoPlayers = 0;
    std::int64_t luaStates = 0;

    // The counts of the engine that runs now.
    static LiveCounts Read();

    bool operator==(const LiveCounts&) const = default;
    // "textures 12, shaders 30, ...".
    std::string Describe() const;
    // The counts more than margin above other's, "textures 32 (lowest
    // 10), ..."; empty when none.
    std::string RiseOver(const LiveCounts& other, std::int64_t margin) const;
    // Each count the lower, or the higher, of the two.
    static LiveCounts Lowest(const LiveCounts& a, const LiveCounts& b);
    static LiveCounts Highest(const LiveCounts& a, const LiveCounts& b);
};

} // namespace Soak
