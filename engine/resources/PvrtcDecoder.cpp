/*
 * Decodes PVRTC blocks into RGBA bytes. Each 8-byte block holds a modulation word and two
 * low-precision colours A and B. For every pixel the decoder loads the 2 x 2 blocks whose centres
 * surround it into a Neighbourhood, which it keeps until the pixel moves to another block pair. It
 * interpolates A and B bilinearly across those blocks and mixes them by the pixel's modulation
 * weight. PvrtcBlockIndex finds blocks in twiddled order, and neighbour indices wrap at the edges.
 */
#include "engine/resources/PvrtcDecoder.h"

#include <algorithm>

#include "engine/resources/ByteReader.h"

namespace ZephraEngine
{
namespace
{

struct PvrtcColour
{
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    std::int32_t a = 0;
};

// Colour A has its lowest bit taken by the block's modulation mode.
PvrtcColour UnpackColour(std::uint32_t v, bool isColourA)
{
    PvrtcColour colour;
    // Bit 15 set: an opaque colour with 5 bits each of red, green and blue and alpha 15; bit 15
    // clear: 3 bits of alpha and 4 of each colour, widened to the same scales.
    if (v & 0x8000)
    {
        colour.r = (v >> 10) & 31;
        colour.g = (v >> 5) & 31;
        colour.b = v & 31;
        if (isColourA)
            colour.b |= colour.b >> 4;
        colour.a = 15;
    }
    else
    {
        colour.a = ((v >> 12) & 7) * 2;
        // The four stored bits move to bits 1..4 and the top one is repeated in bit 0, so stored
        // red 1011 becomes 10110 | 1 = 10111.
        colour.r = ((v >> 7) & 0x1E) | ((v >> 11) & 1);
        colour.g = ((v >> 3) & 0x1E) | ((v >> 7) & 1);
        colour.b = (v & 0xF) * 2;
        // Colour A's blue lost its lowest stored bit to the mode bit, so its top two bits refill
        // bits 0 and 1; colour B's blue refills only bit 0.
        colour.b |= isColourA ? colour.b >> 3 : colour.b >> 4;
    }
    return colour;
}

// Weight out of 8 that a 2-bit modulation value gives colour B; kWeights1 serves 4 bpp blocks with
// the mode bit set, where values 1 and 2 both mean half.
constexpr std::int32_t kWeights0[4] = {0, 3, 5, 8};
constexpr std::int32_t kWeights1[4] = {0, 4, 4, 8};

// The 2 x 2 blocks around the pixels being decoded: colours per block and a
// modulation grid of 8 rows by two blocks' width.
struct Neighbourhood
{
    PvrtcColour a[4];
    PvrtcColour b[4];
    std::uint8_t values[8][16] = {};
    std::uint8_t modes[8][16] = {};
};

// Spreads one block's 32-bit word over its 4 rows at (left, top), low bits first and row by row.
void UnpackModulation(std::uint32_t word, bool modeBit, bool is2bpp, std::uint32_t left,
                      std::uint32_t top, Neighbourhood& grid)
{
    const std::uint32_t blockWidth = is2bpp ? 8 : 4;
    for (std::uint32_t y = 0; y < 4; ++y)
    {
        for (std::uint32_t x = 0; x < blockWidth; ++x)
        {
            std::uint8_t& value = grid.values[top + y][left + x];
            grid.modes[top + y][left + x] = modeBit ? 1 : 0;
            if (!is2bpp)
            {
                value = word & 3;
                word >>= 2;
            }
            else if (!modeBit)
            {
                value = (word & 1) ? 3 : 0;
                word >>= 1;
            }
            else if (((x ^ y) & 1) == 0)
            {
                // 2 bpp with the mode bit set: only the 16 pixels where x ^ y is even store 2
                // bits; the rest stay 0 and the decoder fills them from their neighbours.
                value = word & 3;
                word >>= 2;
            }
            else
                value = 0;
        }
    }
}

// Bilinear interpolation of one colour over the four blocks.
PvrtcColour Interpolate(const PvrtcColour* corners, std::int32_t u, std::int32_t v,
                        std::int32_t blockWidth, bool is2bpp)
{
    // u and v are offsets from the top-left block's centre, with u below blockWidth and v below 4;
    // the corners run top-left, top-right, bottom-left, bottom-right.
    auto channel = [&](std::int32_t PvrtcColour::*field, bool alpha)
    {
        const std::int32_t p = corners[0].*field;
        const std::int32_t q = corners[1].*field;
        const std::int32_t r = corners[2].*field;
        const std::int32_t s = corners[3].*field;
        const std::int32_t topRow = p * blockWidth + (q - p) * u;
        const std::int32_t bottomRow = r * blockWidth + (s - r) * u;
        std::int32_t c = topRow * (4 - v) + bottomRow * v;
        // Scales c, which carries a factor of 16 at 4 bpp or 32 at 2 bpp, to 0..255: a 4 bpp
        // colour of 31 gives 496, which halves to 248, and adding 248 >> 5 makes 255.
        if (is2bpp)
            c = alpha ? c / 2 : c / 4;
        else
            c = alpha ? c : c / 2;
        return alpha ? c + (c >> 4) : c + (c >> 5);
    };
    PvrtcColour out;
    out.r = channel(&PvrtcColour::r, false);
    out.g = channel(&PvrtcColour::g, false);
    out.b = channel(&PvrtcColour::b, false);
    out.a = channel(&PvrtcColour::a, true);
    return out;
}

} // namespace

// Interleaves y's low bits into even positions and x's into odd ones, for as many bits as the
// smaller count spans, then puts the longer axis's remaining bits above them: with 4 x 2 blocks,
// block (3, 1) gives 3 | (1 << 2) = 7.
std::uint32_t PvrtcBlockIndex(std::uint32_t x, std::uint32_t y, std::uint32_t xBlocks,
                              std::uint32_t yBlocks)
{
    const std::uint32_t smaller = std::min(xBlocks, yBlocks);
    std::uint32_t index = 0;
    std::uint32_t shift = 0;
    std::uint32_t bits = 0;
    for (std::uint32_t bit = 1; bit < smaller; bit <<= 1, shift += 2, ++bits)
    {
        if (y & bit)
            index |= 1u << shift;
        if (x & bit)
            index |= 1u << (shift + 1);
    }
    const std::uint32_t rest = xBlocks > yBlocks ? x >> bits : y >> bits;
    return index | (rest << shift);
}

void PvrtcDecompress(const std::uint8_t* data, bool is2bpp, std::uint32_t width,
                     std::uint32_t height, std::uint8_t* output)
{
    const std::uint32_t blockWidth = is2bpp ? 8 : 4;
    const std::uint32_t xBlocks = std::max<std::uint32_t>(2, width / blockWidth);
    const std::uint32_t yBlocks = std::max<std::uint32_t>(2, height / 4);
    Neighbourhood grid;
    std::uint32_t loadedX = 0xFFFFFFFFu;
    std::uint32_t loadedY = 0xFFFFFFFFu;
    for (std::uint32_t y = 0; y < height; ++y)
    {
        for (std::uint32_t x = 0; x < width; ++x)
        {
            // Stepping back half a block, with wrap, makes bx, by the top-left of the four
            // surrounding blocks: at 4 bpp and width 8, x = 1 gives px = 7 and block 1, whose
            // right neighbour wraps to block 0.
            const std::uint32_t px = (x + width - blockWidth / 2) % width;
            const std::uint32_t py = (y + height - 2) % height;
            const std::uint32_t bx = px / blockWidth;
            const std::uint32_t by = py / 4;
            if (bx != loadedX || by != loadedY)
            {
                const std::uint32_t columns[2] = {bx, (bx + 1) % xBlocks};
                const std::uint32_t rows[2] = {by, (by + 1) % yBlocks};
                for (std::uint32_t corner = 0; corner < 4; ++corner)
                {
                    const std::uint8_t* block =
                        data + 8 * std::size_t(PvrtcBlockIndex(
                                       columns[corner & 1], rows[corner >> 1], xBlocks, yBlocks));
                    const std::uint32_t modulation = LoadU32(block);
                    const std::uint32_t colour = LoadU32(block + 4);
                    grid.a[corner] = UnpackColour(colour & 0xFFFE, true);
                    grid.b[corner] = UnpackColour(colour >> 16, false);
                    UnpackModulation(modulation, (colour & 1) != 0, is2bpp,
                                     (corner & 1) * blockWidth, (corner >> 1) * 4, grid);
                }
                loadedX = bx;
                loadedY = by;
            }
            const std::int32_t u = static_cast<std::int32_t>((x + blockWidth / 2) % blockWidth);
            const std::int32_t v = static_cast<std::int32_t>((y + 2) % 4);
            const PvrtcColour a = Interpolate(grid.a, u, v, blockWidth, is2bpp);
            const PvrtcColour b = Interpolate(grid.b, u, v, blockWidth, is2bpp);

            // The pixel's own grid cell: x = 1 from the example above gives u = 3 and gx = 5,
            // which is column 1 of the right block, block 0.
            const std::uint32_t gx = static_cast<std::uint32_t>(u) + blockWidth / 2;
            const std::uint32_t gy = static_cast<std::uint32_t>(v) + 2;
            const std::uint8_t value = grid.values[gy][gx];
            const bool mode = grid.modes[gy][gx] != 0;
            std::int32_t weight = 0;
            bool punchThrough = false;
            // At 2 bpp, a pixel that stored no value in a set-mode block takes the rounded mean of
            // its four grid neighbours' weights.
            if (!is2bpp)
            {
                weight = mode ? kWeights1[value] : kWeights0[value];
                punchThrough = mode && value == 2;
            }
            else if (!mode || ((gx ^ gy) & 1) == 0)
                weight = kWeights0[value];
            else
                weight =
                    (kWeights0[grid.values[gy - 1][gx]] + kWeights0[grid.values[gy + 1][gx]] +
                     kWeights0[grid.values[gy][gx - 1]] + kWeights0[grid.values[gy][gx + 1]] + 2) /
                    4;

            std::uint8_t* out = output + (std::size_t(y) * width + x) * 4;
            // Mixes A toward B by weight/8: with A 100, B 200 and weight 3, (800 + 300) >> 3 gives
            // 137.
            out[0] = static_cast<std::uint8_t>((a.r * 8 + (b.r - a.r) * weight) >> 3);
            out[1] = static_cast<std::uint8_t>((a.g * 8 + (b.g - a.g) * weight) >> 3);
            out[2] = static_cast<std::uint8_t>((a.b * 8 + (b.b - a.b) * weight) >> 3);
            out[3] =
                punchThrough ? 0 : static_cast<std::uint8_t>((a.a * 8 + (b.a - a.a) * weight) >> 3);
        }
    }
}

} // namespace ZephraEngine
