#pragma once

// The extras puzzle's stored layout, kept in the profile: whether one is
// stored, the piece order, the slot entries, the placed pieces and the next
// piece.

#include <cstdint>
#include <vector>

namespace ZephraEngine
{
class FileBinary;
}

namespace TheGame
{

class ExtrasPuzzleState
{
public:
    virtual ~ExtrasPuzzleState() = default;

    // Throws FileError.
    void Write(ZephraEngine::FileBinary& stream) const;
    // A list stored with count 0 keeps what it held; a count the stream
    // cannot hold throws FileError before anything is allocated.
    void Read(ZephraEngine::FileBinary& stream);

    bool saved = false;
    std::vector<std::uint32_t> pieceOrder;
    std::vector<std::uint32_t> slotEntries;
    std::vector<std::uint32_t> placed;
    std::uint32_t next = 0;
};

} // namespace TheGame
