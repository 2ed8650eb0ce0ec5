/*
 * Tests FilePVR, which reads a PVR image held in memory, and the PVRTC decoder it uses. Plain
 * pixel types are converted or copied to 32-bit RGBA, and each pixel type maps to a format code.
 * The PVRTC cases build blocks with PvrtcBlock and lay them out with TwiddledIndex. They then
 * check decoded colours, modulation, punch-through and translucency. Further cases cover level
 * sizes with padding for small levels, cropping, reading a later level of a chain, and damaged
 * files, which either throw FileError at construction or make ReadLevel return false, empty the
 * image and log a message.
 */
#include "engine/resources/FilePVR.h"

#include <array>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/resources/Image.h"
#include "engine/resources/PvrtcDecoder.h"
#include "tests/resources/ImageTestHelpers.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScopedServices.h"

using namespace ZephraEngine;
using namespace TestSupport;
using ResourceTests::PixelAt;

namespace
{

using Rgba = std::array<int, 4>;

Rgba ImagePixel(const Image& image, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* pixel = PixelAt(image, x, y);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

int Expand5(int value)
{
    // Widens a 5-bit channel to 8 bits by copying its top bits into the low ones, so 31 gives 248
    // | 7 = 255 and 16 gives 132.
    return (value << 3) | (value >> 2);
}

// Opaque colour word with both colours r, g, b (5 bits each); colour A's
// lowest blue bit is the mode bit (0 here).
std::uint32_t OpaqueColours(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    // Bit 15 marks the word opaque. Blue is masked with 0x1E so colour A's mode bit stays 0, and
    // the same 16 bits also serve as colour B in the upper half.
    const std::uint32_t colour = 0x8000 | (r << 10) | (g << 5) | (b & 0x1E);
    return colour | (colour << 16);
}

Rgba ExpandedOpaque(int r, int g, int b)
{
    // OpaqueColours drops blue's low bit, so the expected value copies blue's top bit back into it
    // before widening: 30 becomes 31 and then 255, while 2 stays 2 and becomes 16.
    int blue = b & 0x1E;
    blue |= blue >> 4;
    return {Expand5(r), Expand5(g), Expand5(blue), 255};
}

// Blocks of a level, each given in block coordinates, stored twiddled.
Bytes TwiddledLevel(std::uint32_t xBlocks, std::uint32_t yBlocks,
                    const std::function<Bytes(std::uint32_t, std::uint32_t)>& block)
{
    // Each block is 8 bytes, and the block at (bx, by) lands at 8 times its twiddled index, not at
    // its row-major place.
    Bytes level(std::size_t(xBlocks) * yBlocks * 8);
    for (std::uint32_t by = 0; by < yBlocks; ++by)
        for (std::uint32_t bx = 0; bx < xBlocks; ++bx)
        {
            const Bytes bytes = block(bx, by);
            std::memcpy(level.data() + 8 * TwiddledIndex(bx, by, xBlocks, yBlocks), bytes.data(),
                        8);
        }
    return level;
}

void ReadLevel0(const Bytes& file, Image& image)
{
    // Every caller expects level 0 to read and the file to report format code 3.
    FilePVR pvr(L"t.pvr", file);
    EXPECT_TRUE(pvr.ReadLevel(0, image));
    EXPECT_EQ(3u, pvr.GetFormatCode());
}

} // namespace

TEST(FilePVR, ConvertsPlainPixelTypes)
{
    ByteWriter rgba4444;
    rgba4444.U16(0xF00F);
    rgba4444.U16(0x1234);
    PvrOptions options;
    options.width = 2;
    options.height = 1;
    // Pixel type 0x10 is read as 16-bit words with four 4-bit channels, red highest, and each
    // nibble is shifted up by 4. So 0xF00F gives 240, 0, 0, 240 and 0x1234 gives 16, 32, 48, 64.
    options.pixelType = 0x10;
    options.bitsPerPixel = 16;
    Image converted;
    ReadLevel0(MakePvr(options, rgba4444.Data()), converted);
    EXPECT_EQ((Rgba{240, 0, 0, 240}), ImagePixel(converted, 0, 0));
    EXPECT_EQ((Rgba{16, 32, 48, 64}), ImagePixel(converted, 1, 0));

    options.pixelType = 0x12;
    options.bitsPerPixel = 32;
    Image copied;
    // Type 0x12 at 32 bits copies the bytes as they are, so pixel 1 is bytes 5 to 8.
    ReadLevel0(MakePvr(options, Bytes{1, 2, 3, 4, 5, 6, 7, 8}), copied);
    EXPECT_EQ((Rgba{5, 6, 7, 8}), ImagePixel(copied, 1, 0));
}

TEST(FilePVR, FormatCodesByPixelType)
{
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0x0C, 12}, {0x0D, 13}, {0x10, 4},  {0x11, 5}, {0x12, 3},
        {0x15, 1},  {0x18, 12}, {0x19, 13}, {0x42, 0},
    };
    for (const auto& [type, code] : cases)
    {
        PvrOptions options;
        options.width = 16;
        options.height = 16;
        options.pixelType = type;
        // Only the format code is checked here; the 1024 zero bytes are never decoded.
        FilePVR file(L"t.pvr", MakePvr(options, Bytes(1024, 0)));
        EXPECT_EQ(code, file.GetFormatCode()) << "type " << type;
    }
}

TEST(Pvrtc, UniformBlocksAndModulation)
{
    struct Case
    {
        const char* name;
        std::uint32_t modulation;
        std::uint32_t colour;
        Rgba expected;
    };
    // Colour A red (opaque), colour B blue (opaque).
    const std::uint32_t redBlue = (0x8000 | (31 << 10)) | ((0x8000u | 31u) << 16);
    // Two bits per pixel pick the mix: 0 is colour A and 3 is colour B. Value 1 gives 5/8 A plus
    // 3/8 B, so red is 255 * 5 / 8 = 159 and blue 255 * 3 / 8 = 95. Setting colour A's low bit
    // switches to mode 1, where value 2 is the average with alpha 0. In the translucent case,
    // alpha 7 of 3 bits decodes to 238.
    const Case cases[] = {
        {"modulation 0 gives colour A", 0, redBlue, {255, 0, 0, 255}},
        {"modulation 3 gives colour B", 0xFFFFFFFF, redBlue, {0, 0, 255, 255}},
        {"modulation 1 weighs 3 of 8", 0x55555555, redBlue, {159, 0, 95, 255}},
        {"punch-through in mode 1", 0xAAAAAAAA, redBlue | 1, {127, 0, 127, 0}},
        // Translucent colour A: alpha 3 bits, red 4 bits.
        {"translucent", 0, (0x7000 | (0xF << 8)) | (0x7000u << 16), {255, 0, 0, 238}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        PvrOptions options; // 8 x 8, 4 bpp: 2 x 2 blocks
        const Bytes level = TwiddledLevel(2, 2,
                                          [&](std::uint32_t, std::uint32_t)
                                          { return PvrtcBlock(test.modulation, test.colour); });
        Image image;
        ReadLevel0(MakePvr(options, level), image);
        // Every block is the same, so corners and pixels near block borders must all give one
        // colour.
        for (std::uint32_t y : {0u, 3u, 7u})
            for (std::uint32_t x : {0u, 5u, 7u})
                EXPECT_EQ(test.expected, ImagePixel(image, x, y)) << x << ", " << y;
    }
}

TEST(Pvrtc, BlocksAreStoredTwiddled)
{
    struct Case
    {
        bool is2bpp;
        std::uint32_t width;
        std::uint32_t height;
    };
    for (const Case test : {Case{false, 16, 16}, Case{false, 32, 16}, Case{false, 16, 32},
                            Case{true, 32, 16}, Case{true, 16, 32}, Case{false, 8, 32}})
    {
        SCOPED_TRACE(testing::Message()
                     << (test.is2bpp ? "2" : "4") << " bpp " << test.width << "x" << test.height);
        // A 2 bpp block covers 8 x 4 pixels and a 4 bpp block 4 x 4.
        const std::uint32_t blockWidth = test.is2bpp ? 8 : 4;
        const std::uint32_t xBlocks = test.width / blockWidth;
        const std::uint32_t yBlocks = test.height / 4;
        // Each block gets its own colour, so a block read from the wrong twiddled place shows up
        // as the wrong colour at its centre.
        auto colourOf = [](std::uint32_t bx, std::uint32_t by)
        {
            return std::array<std::uint32_t, 3>{(bx * 5 + 3) & 31, (by * 7 + 1) & 31,
                                                (bx * 3 + by * 11) & 31};
        };
        const Bytes level = TwiddledLevel(xBlocks, yBlocks,
                                          [&](std::uint32_t bx, std::uint32_t by)
                                          {
                                              const auto c = colourOf(bx, by);
                                              return PvrtcBlock(0, OpaqueColours(c[0], c[1], c[2]));
                                          });
        std::vector<std::uint8_t> out(std::size_t(test.width) * test.height * 4);
        PvrtcDecompress(level.data(), test.is2bpp, test.width, test.height, out.data());
        for (std::uint32_t by = 0; by < yBlocks; ++by)
            for (std::uint32_t bx = 0; bx < xBlocks; ++bx)
            {
                // At the block's centre the interpolation takes only its own colours.
                const std::uint32_t x = bx * blockWidth + blockWidth / 2;
                const std::uint32_t y = by * 4 + 2;
                const std::uint8_t* pixel = out.data() + (std::size_t(y) * test.width + x) * 4;
                const auto c = colourOf(bx, by);
                const Rgba expected = ExpandedOpaque(c[0], c[1], c[2]);
                EXPECT_EQ(expected, (Rgba{pixel[0], pixel[1], pixel[2], pixel[3]}))
                    << "block " << bx << ", " << by;
            }
    }
}

TEST(FilePVR, SmallLevelsAreStoredPaddedAndCropped)
{
    PvrOptions options;
    options.width = 64;
    options.height = 64;
    options.mipMapCount = 7;
    // 64 x 64 at 4 bpp is 16 x 16 blocks, or 2048 bytes, then 512, 128 and 32. Levels below 8 x 8
    // are still stored as 2 x 2 blocks of 32 bytes, down to 1 x 1.
    FilePVR chain(L"t.pvr", MakePvr(options, Bytes(2048 + 512 + 128 + 32 + 32 + 32 + 32, 0)));
    const std::uint64_t sizes[7] = {2048, 512, 128, 32, 32, 32, 32};
    for (std::uint32_t level = 0; level < 7; ++level)
        EXPECT_EQ(sizes[level], chain.GetLevelSize(level)) << level;
    EXPECT_EQ(1u, chain.GetLevelWidth(6));

    // 2 bpp 8 x 8 is stored as 16 x 8: 32 bytes, decoded and cropped.
    options = PvrOptions{};
    options.pixelType = 0x18;
    options.bitsPerPixel = 2;
    const Bytes level = TwiddledLevel(
        2, 2, [](std::uint32_t, std::uint32_t) { return PvrtcBlock(0, OpaqueColours(0, 31, 0)); });
    FilePVR small(L"t.pvr", MakePvr(options, level));
    EXPECT_EQ(32u, small.GetLevelSize(0));
    Image image;
    ASSERT_TRUE(small.ReadLevel(0, image));
    EXPECT_EQ(8u, image.GetWidth());
    EXPECT_EQ(8u, image.GetHeight());
    // Green 31 widens to 255, and (7, 7) is the last pixel kept after cropping.
    EXPECT_EQ((Rgba{0, 255, 0, 255}), ImagePixel(image, 7, 7));

    // The levels of a chain read one after another.
    options = PvrOptions{};
    options.width = 16;
    options.height = 8;
    options.mipMapCount = 2;
    // Level 0 at 16 x 8 is 4 x 2 blocks, or 64 bytes; level 1 at 8 x 4 is padded to 2 x 2 blocks,
    // so its bytes start at offset 64.
    Bytes levels = TwiddledLevel(
        4, 2, [](std::uint32_t, std::uint32_t) { return PvrtcBlock(0, OpaqueColours(31, 0, 0)); });
    const Bytes second = TwiddledLevel(
        2, 2, [](std::uint32_t, std::uint32_t) { return PvrtcBlock(0, OpaqueColours(0, 0, 30)); });
    levels.insert(levels.end(), second.begin(), second.end());
    FilePVR twoLevels(L"t.pvr", MakePvr(options, levels));
    ASSERT_TRUE(twoLevels.ReadLevel(1, image));
    EXPECT_EQ(8u, image.GetWidth());
    EXPECT_EQ(4u, image.GetHeight());
    // Blue 30 loses its low bit in OpaqueColours yet decodes to 255, as ExpandedOpaque traces.
    EXPECT_EQ((Rgba{0, 0, 255, 255}), ImagePixel(image, 3, 3));
}

TEST(FilePVR, RefusesDamagedFiles)
{
    PvrOptions options;
    const Bytes good = MakePvr(options, Bytes(32, 0));
    Bytes headerPastEnd = good;
    // Overwrites the first 32-bit word, with 1000 here and 8 below; both files must throw.
    PatchU32(headerPastEnd, 0, 1000);
    Bytes headerTooSmall = good;
    PatchU32(headerTooSmall, 0, 8);
    PvrOptions odd;
    odd.width = 12;
    // Construction must throw for a file cut to 40 bytes, both patched files and a width of 12.
    for (const Bytes& bytes :
         {Truncated(good, 40), headerPastEnd, headerTooSmall, MakePvr(odd, Bytes(48, 0))})
        EXPECT_THROW(FilePVR(L"t.pvr", bytes), FileError);

    struct Case
    {
        Bytes bytes;
        std::wstring message;
    };
    PvrOptions undecoded;
    undecoded.pixelType = 0x11;
    PvrOptions zeroBits;
    zeroBits.pixelType = 0x12;
    zeroBits.bitsPerPixel = 0;
    // These files construct but cannot read level 0. One is a byte short of its data and one has
    // zero bits per pixel. The third uses type 0x11, which has a format code but is not decoded,
    // so its message says Unsupported rather than Incorrect.
    const Case cases[] = {
        {Truncated(good, good.size() - 1), L"Incorrect 't.pvr' file format"},
        {MakePvr(zeroBits, Bytes(10, 0)), L"Incorrect 't.pvr' file format"},
        {MakePvr(undecoded, Bytes(256, 0)), L"Unsupported 't.pvr' file format"},
    };
    for (const Case& test : cases)
    {
        ScopedLog log;
        FilePVR file(L"t.pvr", test.bytes);
        Image image;
        EXPECT_FALSE(file.ReadLevel(0, image));
        // A failed read must leave the image empty.
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_TRUE(log.Contains(test.message));
    }
}
