/*
 * Turns DXT1 to DXT5 compressed blocks into 8-bit RGBA pixels. Each 4 x 4 block is decoded into a
 * 64-byte scratch of 16 pixels. DXT2 to DXT5 blocks hold 8 alpha bytes before their 8 colour
 * bytes: the colour step fills all four channels, then the alpha step overwrites the alpha
 * channel. DecodeDxtLevel walks the blocks in row order and copies only the part of each block
 * that lies inside the image.
 */
#include "engine/resources/DxtDecoder.h"

#include <algorithm>
#include <cstring>

#include "engine/resources/ByteReader.h"
#include "engine/resources/Image.h"

namespace ZephraEngine
{
namespace
{

void Expand565(std::uint16_t colour, std::uint8_t* out)
{
    const std::uint32_t r = (colour >> 11) & 31;
    const std::uint32_t g = (colour >> 5) & 63;
    const std::uint32_t b = colour & 31;
    // The top bits are repeated into the low bits so the extremes reach 0 and 255. The 5-bit value
    // 31 becomes 255 and 16 becomes 132; the 6-bit value 63 becomes 255.
    out[0] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
    out[1] = static_cast<std::uint8_t>((g << 2) | (g >> 4));
    out[2] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
    out[3] = 255;
}

// DXT1 alone has the three-colour mode; the colour blocks of DXT2 to DXT5
// always use four colours, as the card decodes them.
void DecodeColourBlock(const std::uint8_t* block, bool threeColourMode, std::uint8_t* pixels)
{
    const std::uint16_t c0 = LoadU16(block);
    const std::uint16_t c1 = LoadU16(block + 2);
    const std::uint32_t indices = LoadU32(block + 4);
    std::uint8_t colours[4][4];
    Expand565(c0, colours[0]);
    Expand565(c1, colours[1]);
    // Four-colour mode adds blends at one third and two thirds between the end points. For DXT1 it
    // applies only when c0 is greater than c1.
    if (c1 < c0 || !threeColourMode)
    {
        for (int c = 0; c < 3; ++c)
        {
            colours[2][c] = static_cast<std::uint8_t>((2 * colours[0][c] + colours[1][c]) / 3);
            colours[3][c] = static_cast<std::uint8_t>((colours[0][c] + 2 * colours[1][c]) / 3);
        }
        colours[2][3] = 255;
        colours[3][3] = 255;
    }
    else
    {
        for (int c = 0; c < 3; ++c)
            colours[2][c] = static_cast<std::uint8_t>((colours[0][c] + colours[1][c]) / 2);
        colours[2][3] = 255;
        // In three-colour mode, index 3 is black with zero alpha, the transparent pixel.
        std::memset(colours[3], 0, 4);
    }
    for (int pixel = 0; pixel < 16; ++pixel)
        std::memcpy(pixels + 4 * pixel, colours[(indices >> (2 * pixel)) & 3], 4);
}

void ApplyExplicitAlpha(const std::uint8_t* block, std::uint8_t* pixels)
{
    for (int pixel = 0; pixel < 16; ++pixel)
    {
        const std::uint8_t byte = block[pixel / 2];
        // The low nibble comes first; multiplying by 17 stretches 0..15 to 0..255.
        const std::uint8_t nibble = (pixel & 1) ? byte >> 4 : byte & 0xF;
        pixels[4 * pixel + 3] = static_cast<std::uint8_t>(nibble * 17);
    }
}

void ApplyInterpolatedAlpha(const std::uint8_t* block, std::uint8_t* pixels)
{
    const std::uint32_t a0 = block[0];
    const std::uint32_t a1 = block[1];
    std::uint32_t table[8] = {a0, a1};
    // When a0 is above a1 there are six blends between them. Otherwise there are four blends, plus
    // 0 and 255 at indices 6 and 7. Example: a0 255 and a1 0 give table[2] = 6 * 255 / 7 = 218.
    if (a1 < a0)
    {
        for (std::uint32_t i = 1; i < 7; ++i)
            table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    }
    else
    {
        for (std::uint32_t i = 1; i < 5; ++i)
            table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        table[6] = 0;
        table[7] = 255;
    }
    std::uint64_t bits = 0;
    // The six index bytes hold 16 three-bit indices, pixel 0 in the lowest bits.
    for (int i = 0; i < 6; ++i)
        bits |= std::uint64_t(block[2 + i]) << (8 * i);
    for (int pixel = 0; pixel < 16; ++pixel)
        pixels[4 * pixel + 3] = static_cast<std::uint8_t>(table[(bits >> (3 * pixel)) & 7]);
}

} // namespace

std::uint32_t DxtBlockBytes(std::uint32_t kind)
{
    if (kind == 1)
        return 8;
    // Any other kind gives 0, so its level size is 0 too.
    return kind >= 2 && kind <= 5 ? 16 : 0;
}

std::uint64_t DxtLevelSize(std::uint32_t kind, std::uint32_t width, std::uint32_t height)
{
    return ((std::uint64_t(width) + 3) / 4) * ((std::uint64_t(height) + 3) / 4) *
           DxtBlockBytes(kind);
}

void DecodeDxtBlock(std::uint32_t kind, const std::uint8_t* block, std::uint8_t* pixels)
{
    switch (kind)
    {
    case 1:
        DecodeColourBlock(block, true, pixels);
        break;
    case 2:
    case 3:
        DecodeColourBlock(block + 8, false, pixels);
        ApplyExplicitAlpha(block, pixels);
        break;
    case 4:
    case 5:
        DecodeColourBlock(block + 8, false, pixels);
        ApplyInterpolatedAlpha(block, pixels);
        break;
    default:
        // An unknown kind decodes to 16 pixels of zero in all four channels.
        std::memset(pixels, 0, 64);
        break;
    }
}

void DecodeDxtLevel(std::uint32_t kind, const std::uint8_t* blocks, std::uint32_t width,
                    std::uint32_t height, Image& image)
{
    const std::uint32_t blockBytes = DxtBlockBytes(kind);
    const std::uint32_t across = (width + 3) / 4;
    const std::uint32_t down = (height + 3) / 4;
    std::uint8_t pixels[64];
    for (std::uint32_t by = 0; by < down; ++by)
    {
        // Edge blocks are clipped: a height of 6 gives 2 block rows, and the second copies only 2
        // rows.
        const std::uint32_t rows = std::min<std::uint32_t>(4, height - 4 * by);
        for (std::uint32_t bx = 0; bx < across; ++bx, blocks += blockBytes)
        {
            DecodeDxtBlock(kind, blocks, pixels);
            const std::uint32_t columns = std::min<std::uint32_t>(4, width - 4 * bx);
            for (std::uint32_t r = 0; r < rows; ++r)
                std::memcpy(image.GetRow(4 * by + r) + std::size_t(4 * bx) * 4, pixels + 16 * r,
                            std::size_t(columns) * 4);
        }
    }
}

} // namespace ZephraEngine
