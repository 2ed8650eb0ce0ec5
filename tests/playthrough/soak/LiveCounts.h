#pragma once

// What the engine holds alive at one moment: a return to the menu should
// leave the same as the first return did, or something leaks between games.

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
    // The counts that differ from before, "textures 12 (was 10), ...".
    std::string DifferenceFrom(const LiveCounts& before) const;
};

} // namespace Soak
