/*
 * Exercises the BMP, TGA, PNG and JPEG readers and writers on in-memory buffers. Each reader is
 * called through the shared Reader signature with a fixture file, and the result is compared pixel
 * by pixel with the fixture picture, adjusted for palettes, grey and 16-bit expansion. Round-trip
 * tests read a fixture into an Image, write it with a writer and read the bytes back. Header-only
 * reads pass readPixels false and must report size and depth without allocating pixels. Damaged
 * files and forced allocation failures must return false, log a refusal and leave no pixels;
 * FailedAllocations sets a failure count held statically on Image and clears it when it goes out
 * of scope.
 */
#include "engine/resources/ImageFiles.h"

#include <cstring>

#include <gtest/gtest.h>
#include <png.h>

#include "engine/resources/Image.h"
#include "tests/resources/ImageTestHelpers.h"
#include "tests/support/DamagedImageFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScopedServices.h"

using namespace ZephraEngine;
using namespace TestSupport;
using ResourceTests::MatchesPicture;
using ResourceTests::PixelAt;

namespace
{

using Reader = bool (*)(const std::uint8_t*, std::size_t, const std::wstring&, Image&, bool);

// Every reader gets the same name "pic", which is why each expected log line quotes 'pic';
// readPixels defaults to true, so most tests decode the whole picture.
bool Read(Reader reader, const Bytes& bytes, Image& image, bool readPixels = true)
{
    return reader(bytes.data(), bytes.size(), L"pic", image, readPixels);
}

// The picture as an 8-bit file keeps: red as grey.
Picture GreyOf(Picture picture)
{
    // Alpha is overwritten with the grey as well; the callers compare 8- or 24-bit images, so only
    // red, or red, green and blue, are actually checked.
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        picture.rgba[i + 1] = picture.rgba[i + 2] = picture.rgba[i + 3] = picture.rgba[i];
    return picture;
}

// A reader given damaged bytes logs the message, returns false and never
// leaves pixels behind.
void ExpectRefused(Reader reader, const Bytes& bytes, const std::wstring& message)
{
    ScopedLog log;
    Image image;
    EXPECT_FALSE(Read(reader, bytes, image));
    EXPECT_EQ(nullptr, image.GetData());
    EXPECT_TRUE(log.Contains(message)) << "no line with the expected message";
}

void ExpectEveryRefused(Reader reader, const std::vector<DamagedFile>& files)
{
    for (const DamagedFile& file : files)
    {
        SCOPED_TRACE(file.name);
        // Each damaged fixture carries the refusal it should cause: Unsupported maps to one
        // message, and any other kind, apart from WrongVersion, which this assertion rules out,
        // maps to the 'Incorrect' message.
        ASSERT_NE(Refusal::WrongVersion, file.refusal) << "pictures carry no version";
        ExpectRefused(reader, file.bytes,
                      file.refusal == Refusal::Unsupported ? L"Unsupported 'pic' file format"
                                                           : L"Incorrect 'pic' file format");
    }
}

// Pixel buffers fail to allocate while it lives.
class FailedAllocations
{
public:
    // The count is set through a static call, so it reaches every Image a reader creates; the
    // destructor puts it back to zero even when a fatal assertion leaves the scope early.
    explicit FailedAllocations(int count) { Image::SetAllocationFailures(count); }
    ~FailedAllocations() { Image::SetAllocationFailures(0); }
};

} // namespace

TEST(BmpFile, ReadsEveryLayout)
{
    struct Case
    {
        std::uint32_t width;
        std::uint32_t height;
        BmpOptions options;
    };
    // Each case gives width, height and BmpOptions (bits, rows stored top-down, info header size),
    // with defaults where omitted; widths such as 3 and 5 give 24-bit rows of 9 and 15 bytes that
    // need padding to a multiple of four.
    const Case cases[] = {
        {1, 1, {}},         {2, 3, {}},
        {3, 2, {}},         {5, 4, {}},
        {5, 4, {24, true}}, {3, 3, {32, false}},
        {3, 3, {32, true}}, {5, 2, {24, false, 124}},
        {5, 3, {8, false}}, {6, 2, {8, true, 124}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.width << "x" << test.height << " bits "
                                        << test.options.bits << " topDown " << test.options.topDown
                                        << " header " << test.options.infoHeaderSize);
        Picture picture = PatternPicture(test.width, test.height);
        Image image;
        ASSERT_TRUE(Read(ReadBmp, MakeBmp(picture, test.options), image));
        if (test.options.bits == 8)
        {
            // Palette entry k is (k, 255 - k, k / 2).
            for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
            {
                // Red in the pattern doubles as the palette index k, so only green and blue are
                // rewritten: index 10 is expected as (10, 245, 5).
                const std::uint8_t k = picture.rgba[i];
                picture.rgba[i + 1] = static_cast<std::uint8_t>(255 - k);
                picture.rgba[i + 2] = static_cast<std::uint8_t>(k / 2);
            }
        }
        // A palette BMP is expanded to 24 bits, so only a 32-bit file keeps 32 bits per pixel.
        EXPECT_EQ(test.options.bits == 32 ? 32u : 24u, image.GetBitsPerPixel());
        EXPECT_TRUE(MatchesPicture(image, picture));
    }
}

TEST(BmpFile, RoundTripsThroughTheWriter)
{
    for (std::uint32_t bits : {8u, 24u, 32u})
    {
        SCOPED_TRACE(bits);
        Image image;
        const Picture picture = PatternPicture(5, 3);
        Image source;
        // The TGA reader supplies a source of each depth; an 8-bit TGA gives an 8-bit grey image,
        // so the writer is also tried on grey input.
        ASSERT_TRUE(Read(ReadTga, MakeTga(picture, {bits == 8 ? 8u : bits}), source));
        Bytes bytes;
        ASSERT_TRUE(WriteBmp(source, bytes));
        ASSERT_TRUE(Read(ReadBmp, bytes, image));
        // 8-bit images come back through the grey palette as 24 bits.
        EXPECT_TRUE(MatchesPicture(image, bits == 8 ? GreyOf(picture) : picture));
    }
    Image one;
    one.Create(1, 1, 24, true);
    Bytes bytes;
    ASSERT_TRUE(WriteBmp(one, bytes));
    // A 1x1 24-bit picture needs 14 + 40 header bytes plus one 3-byte row padded to 4, giving 58.
    EXPECT_EQ(58u, bytes.size());
}

TEST(BmpFile, HeaderOnlyReadsTheSize)
{
    Image image;
    // With readPixels false the reader takes width, height and depth from the header and allocates
    // no pixel buffer.
    ASSERT_TRUE(Read(ReadBmp, MakeBmp(PatternPicture(7, 3), {32}), image, false));
    EXPECT_EQ(7u, image.GetWidth());
    EXPECT_EQ(3u, image.GetHeight());
    EXPECT_EQ(32u, image.GetBitsPerPixel());
    EXPECT_EQ(nullptr, image.GetData());
}

TEST(BmpFile, RefusesDamagedFiles)
{
    ExpectEveryRefused(ReadBmp, DamagedBmpFiles());
}

TEST(TgaFile, ReadsEveryLayout)
{
    struct Case
    {
        TgaOptions options;
        std::uint32_t imageBits;
    };
    // Cases pair TgaOptions, starting with bits, top-down and run-length, with the depth the image
    // must have; unlike BMP, an 8-bit file stays an 8-bit image.
    const Case cases[] = {
        {{24}, 24},
        {{24, true}, 24},
        {{32}, 32},
        {{32, true, true}, 32},
        {{24, false, true, 5}, 24},
        {{8}, 8},
        {{8, false, true}, 8},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "bits " << test.options.bits << " topDown " << test.options.topDown
                     << " rle " << test.options.runLength);
        Picture picture = PatternPicture(5, 4);
        // Repeated pixels so the run-length packets have runs.
        for (std::uint32_t x = 1; x < 5; ++x)
            std::copy_n(picture.At(0, 1), 4, picture.At(x, 1));
        Image image;
        ASSERT_TRUE(Read(ReadTga, MakeTga(picture, test.options), image));
        EXPECT_EQ(test.imageBits, image.GetBitsPerPixel());
        // An 8-bit result is compared through GreyOf, so only the red channel of the pattern is
        // expected.
        EXPECT_TRUE(MatchesPicture(image, test.imageBits == 8 ? GreyOf(picture) : picture));
    }
}

TEST(TgaFile, ColourMappedPicturesGiveTheirMapColours)
{
    struct Case
    {
        TgaOptions options;
        std::uint32_t imageBits;
    };
    const auto mapped =
        [](std::uint32_t entryBits, bool runLength, bool topDown = false, bool grey = false)
    {
        // Every mapped file stores 8-bit indices into a map whose entries have entryBits bits,
        // optionally holding greys.
        TgaOptions options{8, topDown, runLength, topDown ? 3u : 0u, true, entryBits};
        options.greyMap = grey;
        return options;
    };
    // Expected depths follow the entry size: 16-bit entries expand to 32 bits as 16-bit pixels do,
    // 24 stays 24, 32 stays 32, and a grey map without alpha gives 8 bits.
    const Case cases[] = {
        {mapped(16, false), 32},
        {mapped(16, true), 32},
        {mapped(24, false), 24},
        {mapped(24, true, true), 24},
        {mapped(32, false, true), 32},
        {mapped(32, true), 32},
        // Greys stay an 8-bit picture of the map's greys.
        {mapped(24, false, false, true), 8},
        {mapped(24, true, true, true), 8},
        // A map of greys with alpha keeps its alpha.
        {mapped(32, false, false, true), 32},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "entry bits " << test.options.mapEntryBits << " rle "
                     << test.options.runLength << " grey " << test.options.greyMap);
        Picture picture = PatternPicture(5, 4);
        for (std::uint32_t x = 1; x < 5; ++x)
            std::copy_n(picture.At(0, 1), 4, picture.At(x, 1));
        const Bytes file = MakeTga(picture, test.options);
        Image image;
        ASSERT_TRUE(Read(ReadTga, file, image));
        EXPECT_EQ(test.imageBits, image.GetBitsPerPixel());
        EXPECT_TRUE(MatchesPicture(image, TgaMappedPicture(picture, test.options)));
        Image header;
        // A header-only read must report the same depth as the full read, so the depth cannot
        // depend on decoded pixels.
        ASSERT_TRUE(Read(ReadTga, file, header, false));
        EXPECT_EQ(test.imageBits, header.GetBitsPerPixel());
    }
}

TEST(TgaFile, ExpandsSixteenBitPixels)
{
    ByteWriter file;
    // TGA header: image type 2 (uncompressed true colour), width 3 and height 1 as little-endian
    // words at bytes 12 and 14, 16 bits per pixel, and descriptor 0x20 for rows stored top first.
    const std::uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0, 16, 0x20};
    file.Raw(header, 18);
    // Each word holds one attribute bit, then 5 bits each of red, green and blue: 0x8000 is black
    // with the bit set, 0x7FFF is white without it, and 0x7C1F is red plus blue.
    file.U16(0x8000);
    file.U16(0x7FFF);
    file.U16(0x7C1F);
    Image image;
    ASSERT_TRUE(Read(ReadTga, file.Data(), image));
    ASSERT_EQ(32u, image.GetBitsPerPixel());
    // A 5-bit value of 31 becomes 31 << 3 = 248, and the attribute bit becomes alpha 255 or 0,
    // which is why a 16-bit file is read as 32 bits.
    const std::uint8_t expected[3][4] = {{0, 0, 0, 255}, {248, 248, 248, 0}, {248, 0, 248, 0}};
    for (std::uint32_t x = 0; x < 3; ++x)
        EXPECT_EQ(0, std::memcmp(expected[x], PixelAt(image, x, 0), 4)) << "pixel " << x;

    Image header16;
    ASSERT_TRUE(Read(ReadTga, file.Data(), header16, false));
    EXPECT_EQ(32u, header16.GetBitsPerPixel());
}

TEST(TgaFile, RepeatPacketGivesCopies)
{
    ByteWriter file;
    // Image type 10 is run-length true colour: width 4, height 1, 24 bits, with rows stored bottom
    // first.
    const std::uint8_t header[18] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 1, 0, 24, 0};
    file.Raw(header, 18);
    // 0x83 has its high bit set, so it is a repeat packet of 3 + 1 = 4 copies of the pixel that
    // follows.
    file.U8(0x83);
    // The pixel is stored as blue, green, red, so it reaches the image as 3, 2, 1.
    file.U8(1);
    file.U8(2);
    file.U8(3);
    Image image;
    ASSERT_TRUE(Read(ReadTga, file.Data(), image));
    for (std::uint32_t x = 0; x < 4; ++x)
        EXPECT_EQ(0, std::memcmp("\x03\x02\x01", PixelAt(image, x, 0), 3)) << "pixel " << x;
}

TEST(TgaFile, RoundTripsThroughTheWriter)
{
    for (std::uint32_t bits : {8u, 24u, 32u})
    {
        SCOPED_TRACE(bits);
        const Picture picture = PatternPicture(3, 5, 4);
        Image source;
        // BMP reading never yields 8 bits, so the 8-bit source is a 24-bit read converted with
        // ConvertTo(8).
        ASSERT_TRUE(Read(ReadBmp, MakeBmp(picture, {bits == 8 ? 24u : bits}), source));
        if (bits == 8)
            source.ConvertTo(8);
        Bytes bytes;
        ASSERT_TRUE(WriteTga(source, bytes));
        Image image;
        ASSERT_TRUE(Read(ReadTga, bytes, image));
        EXPECT_EQ(bits, image.GetBitsPerPixel());
        for (std::uint32_t y = 0; y < 5; ++y)
            EXPECT_EQ(0, std::memcmp(source.GetRow(y), image.GetRow(y), source.GetRowBytes()));
    }
}

TEST(TgaFile, RefusesDamagedFiles)
{
    ExpectEveryRefused(ReadTga, DamagedTgaFiles());
}

TEST(PngFile, ReadsEveryColourType)
{
    struct Case
    {
        int colourType;
        int bitDepth;
        bool interlaced;
        std::uint32_t imageBits;
    };
    // Grey expands to 24 bits, grey with alpha to 32, 16-bit RGB is reduced to 24, and a palette
    // gives 32.
    const Case cases[] = {
        {PNG_COLOR_TYPE_RGB, 8, false, 24},     {PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 32},
        {PNG_COLOR_TYPE_RGB, 16, false, 24},    {PNG_COLOR_TYPE_RGB_ALPHA, 8, true, 32},
        {PNG_COLOR_TYPE_GRAY, 8, false, 24},    {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, 32},
        {PNG_COLOR_TYPE_PALETTE, 8, false, 32},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << test.colourType << " depth " << test.bitDepth
                                        << " interlaced " << test.interlaced);
        Picture picture = PatternPicture(7, 5);
        Image image;
        ASSERT_TRUE(Read(ReadPng, MakePng(picture, test.colourType, test.bitDepth, test.interlaced),
                         image));
        EXPECT_EQ(test.imageBits, image.GetBitsPerPixel());
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        {
            std::uint8_t* pixel = &picture.rgba[i];
            // The palette fixture maps index k to (k, 255 - k, k / 2) with alpha 255 - k / 4, so
            // index 40 is expected as (40, 215, 20, 245).
            if (test.colourType == PNG_COLOR_TYPE_PALETTE)
            {
                const std::uint8_t k = pixel[0];
                pixel[1] = static_cast<std::uint8_t>(255 - k);
                pixel[2] = static_cast<std::uint8_t>(k / 2);
                pixel[3] = static_cast<std::uint8_t>(255 - k / 4);
            }
            else if (test.colourType == PNG_COLOR_TYPE_GRAY ||
                     test.colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
                pixel[1] = pixel[2] = pixel[0];
        }
        EXPECT_TRUE(MatchesPicture(image, picture));
    }
}

TEST(PngFile, RoundTripsThroughTheWriter)
{
    for (std::uint32_t bits : {8u, 24u, 32u})
    {
        SCOPED_TRACE(bits);
        const Picture picture = PatternPicture(6, 3, 2);
        Image source;
        ASSERT_TRUE(Read(ReadTga, MakeTga(picture, {bits}), source));
        Bytes bytes;
        ASSERT_TRUE(WritePng(source, bytes));
        Image image;
        ASSERT_TRUE(Read(ReadPng, bytes, image));
        // Grey comes back as RGB.
        EXPECT_EQ(bits == 32 ? 32u : 24u, image.GetBitsPerPixel());
        EXPECT_TRUE(MatchesPicture(image, bits == 8 ? GreyOf(picture) : picture));
    }
}

TEST(PngFile, RefusesDamagedFiles)
{
    std::vector<DamagedFile> files = DamagedPngFiles();
    // An empty buffer is appended so the PNG reader is also checked with no bytes at all.
    files.push_back({"empty", Bytes{}, Refusal::Incorrect});
    ExpectEveryRefused(ReadPng, files);
}

TEST(JpegFile, ReadsGreyColourAndProgressive)
{
    struct Case
    {
        int components;
        bool progressive;
    };
    for (const Case test : {Case{3, false}, Case{3, true}, Case{1, false}})
    {
        SCOPED_TRACE(testing::Message() << test.components << " progressive " << test.progressive);
        const Picture picture = SmoothPicture(32, 16);
        // The 16-row picture counts rows from the top and the image from the bottom, hence the 15
        // - y below; three components give 24 bits and one gives 8.
        Image image;
        ASSERT_TRUE(
            Read(ReadJpeg, MakeJpeg(picture, test.components, 95, test.progressive), image));
        EXPECT_EQ(8u * test.components, image.GetBitsPerPixel());
        // Away from the colour edges the picture is flat, so only rounding differs.
        for (std::uint32_t y : {2u, 13u})
            for (std::uint32_t x : {3u, 28u})
                for (int c = 0; c < test.components; ++c)
                    EXPECT_NEAR(picture.At(x, y)[c], PixelAt(image, x, 15 - y)[c], 4)
                        << x << ", " << y << " channel " << c;
    }
}

TEST(JpegFile, HeaderOnlyKnowsTheComponents)
{
    Image image;
    // For a grey JPEG the header alone gives one component, hence 8 bits, with no pixel buffer.
    ASSERT_TRUE(Read(ReadJpeg, MakeJpeg(SmoothPicture(9, 7), 1), image, false));
    EXPECT_EQ(9u, image.GetWidth());
    EXPECT_EQ(7u, image.GetHeight());
    EXPECT_EQ(8u, image.GetBitsPerPixel());
    EXPECT_EQ(nullptr, image.GetData());
}

TEST(JpegFile, RoundTripKeepsTheOrientation)
{
    for (std::uint32_t bits : {8u, 24u, 32u})
    {
        SCOPED_TRACE(bits);
        const Picture picture = SmoothPicture(16, 16);
        Image source;
        ASSERT_TRUE(Read(ReadTga, MakeTga(picture, {bits}), source));
        Bytes bytes;
        ASSERT_TRUE(WriteJpeg(source, bytes));
        Image image;
        ASSERT_TRUE(Read(ReadJpeg, bytes, image));
        // A 32-bit source loses its alpha in JPEG and comes back as 24 bits, while grey stays 8.
        EXPECT_EQ(bits == 8 ? 8u : 24u, image.GetBitsPerPixel());
        // Top-left quadrant (200, 180, 220), bottom-right (40, 60, 220).
        EXPECT_NEAR(200, PixelAt(image, 2, 13)[0], 6);
        // Row 2 from the bottom is row 13 from the top, so column 13 lies in the bottom-right
        // quadrant, whose red is 40.
        EXPECT_NEAR(40, PixelAt(image, 13, 2)[0], 6);
    }
}

TEST(JpegFile, DamagedStreamsAreRefusedWithoutEndingTheProgram)
{
    const Bytes good = MakeJpeg(SmoothPicture(32, 32));
    // Only the first two bytes of a good file are kept, and 64 patterned bytes then take the place
    // of the rest.
    Bytes garbage = Truncated(good, 2);
    for (int i = 0; i < 64; ++i)
        garbage.push_back(static_cast<std::uint8_t>(i * 7));
    ExpectRefused(ReadJpeg, garbage, L"Incorrect 'pic' file format");
    ExpectRefused(ReadJpeg, Bytes{}, L"Incorrect 'pic' file format");
    // A four-component JPEG is refused as unsupported rather than incorrect.
    ExpectRefused(ReadJpeg, MakeJpeg(SmoothPicture(8, 8), 4), L"Unsupported 'pic' file format");

    // A stream cut short still gives a picture: the library ends it itself.
    Image image;
    EXPECT_TRUE(Read(ReadJpeg, Truncated(good, good.size() - 40), image));
    // Cutting 40 bytes off the end still yields the full 32-pixel width.
    EXPECT_EQ(32u, image.GetWidth());
}

// Memory running out for the pixels inside the library's error frame takes
// the damaged-file path, so the caller shows its placeholder; LeakSanitizer
// checks the library's structures are freed.
TEST(ImageFiles, PixelsThatCannotBeAllocatedAreRefused)
{
    struct Case
    {
        const char* name;
        Reader reader;
        Bytes bytes;
    };
    // One fixture per reader, including interlaced PNG and progressive JPEG.
    const Case cases[] = {
        {"bmp", ReadBmp, MakeBmp(PatternPicture(9, 7))},
        {"tga", ReadTga, MakeTga(PatternPicture(9, 7))},
        {"png", ReadPng, MakePng(PatternPicture(9, 7), PNG_COLOR_TYPE_RGB_ALPHA)},
        {"interlaced png", ReadPng, MakePng(PatternPicture(9, 7), PNG_COLOR_TYPE_RGB, 8, true)},
        {"jpeg", ReadJpeg, MakeJpeg(SmoothPicture(16, 8))},
        {"progressive jpeg", ReadJpeg, MakeJpeg(SmoothPicture(16, 8), 1, 90, true)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        {
            // The inner scope destroys FailedAllocations before the retry below, so that read
            // allocates normally.
            FailedAllocations failing(1);
            ExpectRefused(test.reader, test.bytes, L"Incorrect 'pic' file format");
        }
        // Nothing of the failed read lingers in the next one.
        Image image;
        EXPECT_TRUE(Read(test.reader, test.bytes, image));
    }
}
