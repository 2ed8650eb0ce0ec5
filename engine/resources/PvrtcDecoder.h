#pragma once

#include <cstdint>

namespace ZephraEngine
{

// Decodes one PVRTC level of width x height pixels (powers of two, at least
// 16 x 8 for 2 bpp and 8 x 8 for 4 bpp) into width x height RGBA bytes,
// output row y being the picture's row y. The picture tiles: colours
// interpolate across its edges.
void PvrtcDecompress(const std::uint8_t* data, bool is2bpp, std::uint32_t width,
                     std::uint32_t height, std::uint8_t* output);

// Index of block (x, y) among x-blocks by y-blocks in twiddled order.
std::uint32_t PvrtcBlockIndex(std::uint32_t x, std::uint32_t y, std::uint32_t xBlocks,
                              std::uint32_t yBlocks);

} // namespace ZephraEngine
