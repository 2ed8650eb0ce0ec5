#pragma once

// The score plates still waiting to be shown and the plate and bonus ids
// already given, as the profile keeps them between sessions.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ZephraEngine
{
class FileBinary;
}

namespace TheGame
{

class BonusPlateQueueState
{
public:
    struct Plate
    {
        std::string iconName;
        std::string name;
        std::uint32_t points = 0;
        bool addScore = false;
    };

    // The plates front first, then both id sets in byte order. Throws
    // FileError.
    void Write(ZephraEngine::FileBinary& stream) const;
    // Clears, then reads; a count the stream cannot hold throws FileError
    // before anything is allocated.
    void Read(ZephraEngine::FileBinary& stream);
    void Clear();

    std::vector<Plate> plates;
    std::set<std::string> givenPlateIds;
    std::set<std::string> givenBonusIds;
};

} // namespace TheGame
