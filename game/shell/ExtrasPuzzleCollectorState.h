#pragma once

// The found flags of the extras-puzzle pieces, kept in the profile (the
// game stores one value per piece, 1 for a found one).

#include <cstdint>
#include <vector>

namespace ZephraEngine
{
class FileBinary;
}

namespace TheGame
{

class ExtrasPuzzleCollectorState
{
public:
    virtual ~ExtrasPuzzleCollectorState() = default;

    // Count, then the values. Throws FileError.
    void Write(ZephraEngine::FileBinary& stream) const;
    // Count 0 keeps what it held; a count the stream cannot hold throws
    // FileError before anything is allocated.
    void Read(ZephraEngine::FileBinary& stream);

    std::vector<std::int32_t> values;
};

} // namespace TheGame
