/*
 * Tests the DXT block decoder and FileDDS, which reads a DDS image held in memory and hands out
 * its mip levels. DecodeDxtBlock turns one 4 x 4 block into 64 bytes of RGBA, and these cases
 * trace its colour and alpha rules to exact values. FileDDS is built from a name, the file bytes
 * and a device capability record, and that record decides whether ReadLevel returns the stored
 * blocks or pixels decoded on the processor. Other cases check level sizes, the capping of an
 * oversized level count, formats refused at construction, and level data that makes ReadLevel
 * return false, empty the image and log an error.
 */
#include "engine/resources/FileDDS.h"

#include <array>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/resources/DxtDecoder.h"
#include "engine/resources/Image.h"
#include "tests/resources/ImageTestHelpers.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScopedServices.h"

using namespace ZephraEngine;
using namespace TestSupport;
using ResourceTests::PixelAt;

namespace
{

using Rgba = std::array<int, 4>;

Rgba PixelOf(const std::uint8_t* pixels, int index)
{
    // Reads pixel index of a packed RGBA buffer at four bytes per pixel, so pixel 15 starts at
    // byte 60.
    return {pixels[4 * index], pixels[4 * index + 1], pixels[4 * index + 2], pixels[4 * index + 3]};
}

Rgba ImagePixel(const Image& image, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* pixel = PixelAt(image, x, y);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// Index i for every one of the 16 pixels.
std::uint32_t AllIndices(std::uint32_t i)
{
    // Each pixel takes two bits, with pixel 0 lowest, so AllIndices(3) sets all 32 bits and
    // AllIndices(2) gives 0xAAAAAAAA.
    std::uint32_t indices = 0;
    for (int pixel = 0; pixel < 16; ++pixel)
        indices |= i << (2 * pixel);
    return indices;
}

TextureDeviceCaps DeviceWithDxt()
{
    TextureDeviceCaps caps;
    caps.present = true;
    // A set of format bits under which FileDDS keeps DXT5 blocks; the bits 0x80 alone, used later,
    // do not.
    caps.textureFormats = 0xF80;
    return caps;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST(DxtDecoder, ColourBlocksFollowTheirKind)
{
    const std::uint16_t red = 0xF800;
    const std::uint16_t blue = 0x001F;
    // DXT3 alpha is one nibble per pixel times 17, so nibble 1 gives 17. The DXT5 alpha bits
    // 0x492492492492 put index 2 in every 3-bit slot. When the first value, 255, is above the
    // second, 0, there are eight steps, and index 2 is 6/7 of 255, or 218. When 10 is below 200
    // there are six steps plus fixed ends: index 6 is 0, index 7 is 255 and index 2 is (4 * 10 +
    // 200) / 5 = 48. Kinds 2 and 4 decode like 3 and 5.
    struct Case
    {
        const char* name;
        std::uint32_t kind;
        Bytes block;
        Rgba expected;
    };
    // With red 0xF800 before blue 0x001F, the first endpoint is larger and DXT1 uses four colours:
    // index 2 is two thirds of the first plus one third of the second, giving 170, 0, 85. Swapped,
    // the endpoints give three colours, where index 2 is the plain average 127 and index 3 is
    // transparent black. 0x8410 holds 16 red, 32 green and 16 blue; copying top bits down gives 16
    // << 3 | 16 >> 2 = 132 and 32 << 2 | 32 >> 4 = 130. DXT3 blocks keep four colours even with
    // blue first.
    const Case cases[] = {
        {"four colours, index 2", 1, Dxt1Block(red, blue, AllIndices(2)), {170, 0, 85, 255}},
        {"four colours, index 3", 1, Dxt1Block(red, blue, AllIndices(3)), {85, 0, 170, 255}},
        {"three colours, index 2", 1, Dxt1Block(blue, red, AllIndices(2)), {127, 0, 127, 255}},
        {"three colours, index 3", 1, Dxt1Block(blue, red, AllIndices(3)), {0, 0, 0, 0}},
        {"expansion", 1, Dxt1Block(0x8410, 0, AllIndices(0)), {132, 130, 132, 255}},
        // DXT3 and DXT5 colour blocks always have four colours.
        {"DXT3 index 3", 3, Dxt3Block(~0ull, blue, red, AllIndices(3)), {170, 0, 85, 255}},
        {"DXT3 alpha 1", 3, Dxt3Block(0x1111111111111111ull, red, red, 0), {255, 0, 0, 17}},
        {"DXT2 as DXT3", 2, Dxt3Block(0, red, red, 0), {255, 0, 0, 0}},
        {"DXT5 index 2",
         5,
         Dxt5Block(255, 0, 0x492492492492ull, blue, red, AllIndices(3)),
         {170, 0, 85, 218}},
        {"DXT5 six-value 6", 5, Dxt5Block(10, 200, 0xDB6DB6DB6DB6ull, red, red, 0), {255, 0, 0, 0}},
        {"DXT5 six-value 7",
         5,
         Dxt5Block(10, 200, 0xFFFFFFFFFFFFull, red, red, 0),
         {255, 0, 0, 255}},
        {"DXT5 six-value 2",
         5,
         Dxt5Block(10, 200, 0x492492492492ull, red, red, 0),
         {255, 0, 0, 48}},
        {"DXT4 as DXT5", 4, Dxt5Block(255, 0, 0x492492492492ull, red, red, 0), {255, 0, 0, 218}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::uint8_t pixels[64];
        DecodeDxtBlock(test.kind, test.block.data(), pixels);
        EXPECT_EQ(test.expected, PixelOf(pixels, 0));
        // Pixels 0 and 15 are the first and last of the block, and with uniform indices both must
        // match.
        EXPECT_EQ(test.expected, PixelOf(pixels, 15));
    }
}

TEST(DxtDecoder, PixelsTakeTheirOwnIndexAndNibble)
{
    // Pixel n (row-major) has colour index n % 4 and alpha nibble n.
    std::uint32_t indices = 0;
    std::uint64_t nibbles = 0;
    for (int n = 0; n < 16; ++n)
    {
        indices |= std::uint32_t(n % 4) << (2 * n);
        nibbles |= std::uint64_t(n) << (4 * n);
    }
    std::uint8_t pixels[64];
    // White and black endpoints make the red channel show the index directly, giving 255, 0, 170
    // and 85 for indices 0 to 3, while each alpha is nibble n times 17.
    DecodeDxtBlock(3, Dxt3Block(nibbles, 0xFFFF, 0, indices).data(), pixels);
    for (int n = 0; n < 16; ++n)
    {
        SCOPED_TRACE(n);
        const int expected[4] = {255, 0, 170, 85};
        EXPECT_EQ(expected[n % 4], pixels[4 * n]);
        EXPECT_EQ(n * 17, pixels[4 * n + 3]);
    }
}

TEST(FileDDS, LevelGeometryOfAChain)
{
    DdsOptions options;
    options.width = 8;
    options.height = 8;
    options.mipMapCount = 4;
    // 8 x 8 DXT1 is 2 x 2 blocks of 8 bytes, or 32 bytes. The 4 x 4, 2 x 2 and 1 x 1 levels each
    // still fill one whole block of 8 bytes, so the full chain has four levels.
    const Bytes payload(32 + 8 + 8 + 8, 0);
    FileDDS file(L"t.dds", MakeDds(options, payload), {});
    EXPECT_EQ(4u, file.GetLevelCount());
    const std::uint64_t sizes[4] = {32, 8, 8, 8};
    for (std::uint32_t level = 0; level < 4; ++level)
        EXPECT_EQ(sizes[level], file.GetLevelSize(level)) << level;
    EXPECT_EQ(1u, file.GetLevelWidth(3));
    // Code 3 is what these defaults get with an empty capability record; a device taking DXT5 gets
    // 11 later.
    EXPECT_EQ(3u, file.GetFormatCode());

    // A count beyond the full chain is capped at it.
    options.mipMapCount = 12;
    FileDDS capped(L"t.dds", MakeDds(options, payload), {});
    EXPECT_EQ(4u, capped.GetLevelCount());
}

TEST(FileDDS, DecodesOnTheProcessorInBlockOrder)
{
    // 6 x 6 from 2 x 2 blocks, each block one colour: red, green, blue, white.
    const std::uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    Bytes payload;
    for (std::uint16_t colour : colours)
    {
        // Index bits of 0 pick the first endpoint for every pixel, so each block is one solid
        // colour.
        const Bytes block = Dxt1Block(colour, 0, 0);
        payload.insert(payload.end(), block.begin(), block.end());
    }
    DdsOptions options;
    options.width = 6;
    options.height = 6;
    for (bool snappy : {true, false})
    {
        SCOPED_TRACE(snappy);
        // The image must come out the same whichever way the snappy option is set.
        options.snappy = snappy;
        FileDDS file(L"t.dds", MakeDds(options, payload), {});
        Image image;
        ASSERT_TRUE(file.ReadLevel(0, image));
        // A 6 x 6 image needs 2 x 2 blocks covering 8 x 8, so the decode is cropped. Pixel (5, 3)
        // lies in block (1, 0), which is green, and pixel (3, 4) lies in block (0, 1), which is
        // blue.
        EXPECT_EQ(6u, image.GetWidth());
        EXPECT_EQ(6u, image.GetHeight());
        EXPECT_EQ(32u, image.GetBitsPerPixel());
        // The first block row fills image rows 0..3.
        EXPECT_EQ((Rgba{255, 0, 0, 255}), ImagePixel(image, 0, 0));
        EXPECT_EQ((Rgba{0, 255, 0, 255}), ImagePixel(image, 5, 3));
        EXPECT_EQ((Rgba{0, 0, 255, 255}), ImagePixel(image, 3, 4));
        EXPECT_EQ((Rgba{255, 255, 255, 255}), ImagePixel(image, 5, 5));
    }
}

TEST(FileDDS, KeepsBlocksForADeviceThatTakesThem)
{
    // Level 0 at 8 x 4 is two 16-byte DXT5 blocks, and level 1 at 4 x 2 fits in one.
    const Bytes level0 = Concat({Dxt5Block(1, 2, 3, 4, 5, 6), Dxt5Block(7, 8, 9, 10, 11, 12)});
    const Bytes level1 = Dxt5Block(13, 14, 15, 16, 17, 18);
    DdsOptions options;
    options.fourCC = "DXT5";
    options.width = 8;
    options.height = 4;
    options.mipMapCount = 2;
    FileDDS file(L"t.dds", MakeDds(options, Concat({level0, level1})), DeviceWithDxt());
    EXPECT_EQ(11u, file.GetFormatCode());
    Image image;
    // Level 1 is read before level 0, and each must come back as its stored bytes unchanged, with
    // the level's own size.
    ASSERT_TRUE(file.ReadLevel(1, image));
    EXPECT_EQ(4u, image.GetWidth());
    EXPECT_EQ(2u, image.GetHeight());
    ASSERT_EQ(16u, image.GetByteSize());
    EXPECT_EQ(0, std::memcmp(level1.data(), image.GetData(), 16));
    ASSERT_TRUE(file.ReadLevel(0, image));
    ASSERT_EQ(32u, image.GetByteSize());
    EXPECT_EQ(0, std::memcmp(level0.data(), image.GetData(), 32));

    // A device without DXT5 gets decoded pixels instead.
    TextureDeviceCaps dxt1Only = DeviceWithDxt();
    dxt1Only.textureFormats = 0x80;
    // The same bytes with a different device drop to the decoded format code.
    FileDDS decoded(L"t.dds", MakeDds(options, Concat({level0, level1})), dxt1Only);
    EXPECT_EQ(3u, decoded.GetFormatCode());
}

TEST(FileDDS, RefusesFormatsOtherThanDxt)
{
    DdsOptions uncompressed;
    uncompressed.pixelFormatFlags = 0x40;
    DdsOptions other;
    other.fourCC = "ATI2";
    for (const DdsOptions& options : {uncompressed, other})
    {
        try
        {
            // Both sets of options must throw at construction with the same message; a constructor
            // that returns counts as a failure.
            FileDDS file(L"t.dds", MakeDds(options, Bytes(16, 0)), {});
            ADD_FAILURE() << "accepted";
        }
        catch (const FileError& error)
        {
            EXPECT_EQ(L"DDS format not supported (only DXTn)!", error.GetMessageText());
        }
    }
    DdsOptions huge;
    huge.width = 65536;
    huge.height = 65536;
    // A 65536 x 65536 header and a file cut to 100 bytes must also throw before any level is read.
    EXPECT_THROW(FileDDS(L"t.dds", MakeDds(huge, Bytes(8, 0)), {}), FileError);
    EXPECT_THROW(FileDDS(L"t.dds", Truncated(MakeDds({}, Bytes(8, 0)), 100), {}), FileError);
}

TEST(FileDDS, DamagedLevelDataGivesFalse)
{
    DdsOptions options;
    options.width = 8;
    options.height = 8;
    const Bytes payload(32, 0x5A);
    Bytes corrupted = MakeDds(options, payload);
    // Alters the file's last two bytes, which lie in the level data.
    corrupted.back() ^= 0xFF;
    corrupted[corrupted.size() - 2] = 0xFF;
    Bytes wrongLength = MakeDds(options, Bytes(24, 0x5A)); // one level short
    // Raw level data, 31 of the 32 bytes that one 8 x 8 DXT1 level needs.
    Bytes rawShort = MakeDds({"DXT1", 8, 8, 0, 4, false}, Bytes(31, 0));
    const Bytes cases[] = {corrupted, wrongLength, rawShort, MakeDds(options, Bytes{})};
    for (const Bytes& bytes : cases)
    {
        ScopedLog log;
        FileDDS file(L"t.dds", bytes, DeviceWithDxt());
        Image image;
        // The image already holds a 2 x 2 picture, so the check below shows that a failed read
        // empties it.
        image.Create(2, 2, 32, true);
        EXPECT_FALSE(file.ReadLevel(0, image));
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_TRUE(log.Contains(L"Incorrect 't.dds' file format"));
    }
}

TEST(FileDDS, CountBeyondTheFullChainKeepsTheChainAndDropsTheRest)
{
    // 8 x 8 DXT1: levels of 32, 8, 8 and 8 bytes, then 1 x 1 levels of 8
    // bytes each; level k's bytes all hold k + 1.
    Bytes levels;
    for (std::uint8_t level = 0; level < 12; ++level)
        levels.insert(levels.end(), level == 0 ? 32 : 8, static_cast<std::uint8_t>(level + 1));
    struct Case
    {
        const char* name;
        std::uint32_t count;
        std::size_t bytes;
        bool snappy;
        bool readable;
    };
    // The 8 x 8 chain needs 32 + 8 + 8 + 8 = 56 bytes, and all twelve declared levels need 32 + 11
    // * 8 = 120. Either amount is accepted. 112 bytes, one 8-byte level short of twelve, is
    // refused, and so is a count of 2^32 - 1, whose levels cannot fit in 120 bytes.
    const Case cases[] = {
        {"twelve levels", 12, 120, true, true},
        {"twelve raw levels", 12, 120, false, true},
        {"only the capped chain", 12, 56, true, true},
        {"only the capped chain, raw", 12, 56, false, true},
        {"eleven of twelve levels", 12, 112, true, false},
        {"eleven of twelve raw levels", 12, 112, false, false},
        {"a count of 2^32 - 1", 0xFFFFFFFF, 120, true, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ScopedLog log;
        DdsOptions options;
        options.width = 8;
        options.height = 8;
        options.mipMapCount = test.count;
        options.snappy = test.snappy;
        const Bytes payload(levels.begin(),
                            levels.begin() + static_cast<std::ptrdiff_t>(test.bytes));
        FileDDS file(L"t.dds", MakeDds(options, payload), DeviceWithDxt());
        // Whatever the header declares, the count is capped to the four levels of the chain, even
        // when the level data is then refused.
        EXPECT_EQ(4u, file.GetLevelCount());
        Image image;
        ASSERT_EQ(test.readable, file.ReadLevel(0, image));
        if (!test.readable)
        {
            EXPECT_TRUE(log.Contains(L"Incorrect 't.dds' file format"));
            continue;
        }
        // Levels lie back to back, so each read must start where the previous one ended; with
        // twelve levels stored, only the first 56 bytes are ever returned.
        std::size_t offset = 0;
        for (std::uint32_t level = 0; level < 4; ++level)
        {
            SCOPED_TRACE(level);
            ASSERT_TRUE(file.ReadLevel(level, image));
            ASSERT_EQ(file.GetLevelSize(level), image.GetByteSize());
            EXPECT_EQ(0, std::memcmp(levels.data() + offset, image.GetData(), image.GetByteSize()));
            offset += image.GetByteSize();
        }
        // Level 4 lies past the capped chain, so it reads false even where its bytes are present.
        EXPECT_FALSE(file.ReadLevel(4, image));
    }
}
