#pragma once

// Decoding of DXT1 to DXT5 blocks into RGBA pixels on the processor.

#include <cstddef>
#include <cstdint>

namespace ZephraEngine
{

class Image;

// DXT kind 1..5. Bytes of one block: 8 for DXT1, 16 for the others.
std::uint32_t DxtBlockBytes(std::uint32_t kind);
// Bytes of a w x h level: whole 4 x 4 blocks.
std::uint64_t DxtLevelSize(std::uint32_t kind, std::uint32_t width, std::uint32_t height);
// Decodes one block into 16 RGBA pixels, rows of 4, the block's first row first.
void DecodeDxtBlock(std::uint32_t kind, const std::uint8_t* block, std::uint8_t* pixels);
// Decodes a whole level (DxtLevelSize bytes) into the 32-bit image, which must
// already be width x height. Block row 0 lands in image rows 0..3.
void DecodeDxtLevel(std::uint32_t kind, const std::uint8_t* blocks, std::uint32_t width,
                    std::uint32_t height, Image& image);

} // namespace ZephraEngine
