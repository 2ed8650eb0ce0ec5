#pragma once

// The sprite movement file ("ZEMVF"): an offset and a size per frame of the
// sprite's shader, which move and size the sprite frame by frame.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace ZephraEngine
{
class FileBinary;
}

namespace GameTools
{

class MovementFile
{
public:
    static constexpr std::uint32_t kCacheLimit = 2097152;
    static constexpr std::uint32_t kVersion = 100;

    // The fields after opening: header, offsets, sizes, then both counts
    // checked against frameCount. Throws FileError whose text names path.
    static void Read(ZephraEngine::FileBinary& stream, const std::wstring& path,
                     std::uint32_t frameCount, std::vector<ZephraEngine::Vector2>& offsets,
                     std::vector<ZephraEngine::Vector2>& sizes);
};

} // namespace GameTools
