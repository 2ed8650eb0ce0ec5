/*
 * Tests Image's in-memory operations (buffer creation and release, the placeholder, depth
 * conversion, fill, channel swap, resize, paste, alpha drawing and crop) and its Save and Load
 * paths through a scoped file manager, including the log lines for unknown types, missing files
 * and folders that cannot be made. Get and Set read and write pixels directly through row
 * pointers, with rows counted from the bottom as in PixelAt. Numbered gives each pixel the value x
 * + 10 * y, so each expected number names its source position.
 */
#include "engine/resources/Image.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/StringUtils.h"
#include "tests/resources/ImageTestHelpers.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using namespace TestSupport;
using ResourceTests::MatchesPicture;
using ResourceTests::PixelAt;

namespace
{

using Pixel = std::vector<int>;

// Returns as many channels as the image's depth has, so an 8-bit pixel compares with a one-element
// Pixel.
Pixel Get(const Image& image, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* pixel = PixelAt(image, x, y);
    return Pixel(pixel, pixel + image.GetBytesPerPixel());
}

void Set(Image& image, std::uint32_t x, std::uint32_t y, const Pixel& value)
{
    // Only value.size() channels are written, and the rest of the pixel keeps its old bytes.
    std::uint8_t* pixel = image.GetRow(y) + std::size_t(x) * image.GetBytesPerPixel();
    for (std::size_t c = 0; c < value.size(); ++c)
        pixel[c] = static_cast<std::uint8_t>(value[c]);
}

// A w x h image whose pixel (x, y) has every channel x + 10 * y (alpha 200).
void Numbered(Image& image, std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    image.Create(width, height, bits, true);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
        {
            // One entry per byte; pixel (2, 1) gets 12. Values stay unique only while x is below
            // 10, which every caller's width respects.
            Pixel value(bits / 8, static_cast<int>(x + 10 * y));
            if (bits == 32)
                value[3] = 200;
            Set(image, x, y, value);
        }
}

} // namespace

TEST(Image, CreateKeepsTheBufferOnlyForAnUnchangedShape)
{
    Image image;
    EXPECT_TRUE(image.IsEmpty());
    image.Create(4, 2, 24, true);
    EXPECT_FALSE(image.IsEmpty());
    // 4 x 2 pixels of 3 bytes each make 24 bytes.
    EXPECT_EQ(24u, image.GetByteSize());
    EXPECT_EQ(2, image.GetFormatCode());
    const std::uint8_t* buffer = image.GetData();
    image.Create(4, 2, 24, true);
    EXPECT_EQ(buffer, image.GetData());
    // A fifth argument of 64 sets the byte size beyond the 24 the shape needs.
    image.Create(4, 2, 24, true, 64);
    EXPECT_EQ(64u, image.GetByteSize());
    image.Create(4, 2, 32, false);
    // With the fourth argument false no pixel buffer is made, and the format code follows the
    // depth, 4 for 32 bits against 2 for 24; a sixth argument sets it directly.
    EXPECT_EQ(nullptr, image.GetData());
    EXPECT_EQ(4, image.GetFormatCode());
    image.Create(1, 1, 32, true, 0, 5);
    EXPECT_EQ(5, image.GetFormatCode());
    image.Release();
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(0u, image.GetWidth());
}

TEST(Image, PlaceholderIsAYellowAndBlackCheckerboard)
{
    Image image;
    image.CreatePlaceholder();
    ASSERT_EQ(64u, image.GetWidth());
    ASSERT_EQ(64u, image.GetHeight());
    ASSERT_EQ(24u, image.GetBitsPerPixel());
    const Pixel yellow{255, 255, 0};
    const Pixel black{0, 0, 0};
    // Squares are 8 pixels wide: (8, 0) and (0, 8) fall in squares whose index sum is odd and are
    // black, while (63, 63) is in square (7, 7) and is yellow like (0, 0).
    EXPECT_EQ(yellow, Get(image, 0, 0));
    EXPECT_EQ(yellow, Get(image, 7, 7));
    EXPECT_EQ(black, Get(image, 8, 0));
    EXPECT_EQ(black, Get(image, 0, 8));
    EXPECT_EQ(yellow, Get(image, 8, 8));
    EXPECT_EQ(black, Get(image, 63, 0));
    EXPECT_EQ(yellow, Get(image, 63, 63));
}

TEST(Image, ConvertsBetweenDepths)
{
    struct Case
    {
        std::uint32_t from;
        Pixel source;
        std::uint32_t to;
        Pixel expected;
    };
    // For example, (100, 200, 50) gives 22.2 + 141.4 + 3.55 = 167.15, truncated to 167.
    const Case cases[] = {
        {32, {10, 20, 30, 40}, 8, {40}}, // alpha becomes the mask
        {8, {77}, 32, {77, 77, 77, 77}}, // alpha equals grey
        {8, {77}, 24, {77, 77, 77}},
        {24, {100, 200, 50}, 8, {167}}, // 0.222, 0.707, 0.071 truncated
        {24, {1, 2, 3}, 32, {1, 2, 3, 255}},
        {32, {1, 2, 3, 4}, 24, {1, 2, 3}},
        {24, {9, 8, 7}, 24, {9, 8, 7}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.from << " -> " << test.to);
        Image image;
        image.Create(1, 1, test.from, true);
        Set(image, 0, 0, test.source);
        Image target;
        // With a target the source keeps its depth; without one, as below, the image converts in
        // place and takes that depth's format code.
        image.ConvertTo(test.to, &target);
        EXPECT_EQ(test.expected, Get(target, 0, 0));
        EXPECT_EQ(test.from, image.GetBitsPerPixel());
        image.ConvertTo(test.to);
        EXPECT_EQ(test.expected, Get(image, 0, 0));
        EXPECT_EQ(Image::FormatCodeForDepth(test.to), image.GetFormatCode());
    }
}

TEST(Image, FillTruncatesEachChannel)
{
    const Color colour{1.0f, 0.5f, 0.25f, 0.1f};
    for (std::uint32_t bits : {8u, 24u, 32u})
    {
        SCOPED_TRACE(bits);
        Image image;
        image.Create(3, 2, bits, true);
        image.Fill(colour);
        // Each channel is 255 times its component, truncated: 0.5 gives 127, 0.25 gives 63, and
        // alpha 0.1 gives 25.
        const Pixel expected = bits == 8    ? Pixel{151} // 255 * (0.222 + 0.3535 + 0.01775)
                               : bits == 24 ? Pixel{255, 127, 63}
                                            : Pixel{255, 127, 63, 25};
        EXPECT_EQ(expected, Get(image, 0, 0));
        EXPECT_EQ(expected, Get(image, 2, 1));
    }
}

TEST(Image, SwapRedBlueLeavesGreyAlone)
{
    Image image;
    image.Create(1, 1, 32, true);
    Set(image, 0, 0, {1, 2, 3, 4});
    image.SwapRedBlue();
    EXPECT_EQ((Pixel{3, 2, 1, 4}), Get(image, 0, 0));
    Image grey;
    grey.Create(1, 1, 8, true);
    Set(grey, 0, 0, {9});
    grey.SwapRedBlue();
    EXPECT_EQ(Pixel{9}, Get(grey, 0, 0));
}

TEST(Image, ResizeTakesNearestPixelsOverSizeMinusOne)
{
    Image image;
    Numbered(image, 3, 3, 24);
    image.Resize(5, 2);
    ASSERT_EQ(5u, image.GetWidth());
    ASSERT_EQ(2u, image.GetHeight());
    // columns j * 2 / 4 = 0, 0, 1, 1, 2; rows i * 2 / 1 = 0, 2
    const int expectedColumns[5] = {0, 0, 1, 1, 2};
    for (std::uint32_t j = 0; j < 5; ++j)
    {
        EXPECT_EQ(expectedColumns[j], Get(image, j, 0)[0]);
        // Row 1 of the result is source row 2, so each value is its column plus 20.
        EXPECT_EQ(expectedColumns[j] + 20, Get(image, j, 1)[0]);
    }

    Image one;
    Numbered(one, 4, 4, 8);
    one.Resize(1, 1);
    // A one-pixel target takes the source's first pixel, value 0.
    EXPECT_EQ(Pixel{0}, Get(one, 0, 0));

    Image none;
    Numbered(none, 4, 4, 8);
    none.Resize(0, 3);
    // A zero width leaves the image empty.
    EXPECT_TRUE(none.IsEmpty());

    Image same;
    Numbered(same, 2, 2, 32);
    same.Resize(2, 2);
    EXPECT_EQ((Pixel{11, 11, 11, 200}), Get(same, 1, 1));
}

TEST(Image, PasteClipsOnEverySide)
{
    struct Case
    {
        std::int32_t x;
        std::int32_t y;
        std::uint32_t probeX;
        std::uint32_t probeY;
        int expected; // source value at the probe, or -1 for untouched
    };
    // Target pixel (tx, ty) takes source pixel (tx - x, ty - y); at offset (-2, -1), target column
    // 2 would need column 4 of the 4-wide source, so it keeps the 255 fill.
    const Case cases[] = {
        {1, 1, 1, 1, 0},                      // source (0, 0)
        {1, 1, 3, 3, 22},                     // source (2, 2), clipped at the right and top
        {-2, -1, 0, 0, 12},                   // source (2, 1)
        {-2, -1, 1, 2, 33},                   // source (3, 3)
        {-2, -1, 2, 0, -1}, {4, 0, 0, 0, -1}, // entirely outside
        {0, -4, 0, 0, -1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.x << ", " << test.y);
        Image target;
        target.Create(4, 4, 24, true);
        target.Fill(Color{1.0f, 1.0f, 1.0f, 1.0f});
        Image source;
        Numbered(source, 4, 4, 24);
        target.Paste(source, test.x, test.y);
        const int expected = test.expected < 0 ? 255 : test.expected;
        EXPECT_EQ(expected, Get(target, test.probeX, test.probeY)[0]);
    }
}

TEST(Image, PasteConvertsTheSourceDepth)
{
    Image target;
    target.Create(2, 2, 24, true);
    target.Fill(Color{});
    Image source;
    source.Create(1, 1, 8, true);
    Set(source, 0, 0, {90});
    target.Paste(source, 1, 0);
    // The 8-bit grey 90 is widened into all three channels.
    EXPECT_EQ((Pixel{90, 90, 90}), Get(target, 1, 0));
}

TEST(Image, DrawImageBlendsBySourceAlpha)
{
    struct Case
    {
        std::uint32_t targetBits;
        Pixel old;
        Pixel source; // RGBA
        Pixel expected;
    };
    // Alpha 51 is 0.2 of 255: red 100 * 0.8 + 200 * 0.2 = 120, green 80, blue 90, and a 32-bit
    // target's alpha 100 * 0.8 + 255 * 0.2 = 131.
    const Case cases[] = {
        {24, {10, 20, 30}, {200, 200, 200, 0}, {10, 20, 30}},             // transparent
        {32, {10, 20, 30, 40}, {200, 100, 50, 255}, {200, 100, 50, 255}}, // opaque
        {32, {100, 100, 100, 100}, {200, 0, 50, 51}, {120, 80, 90, 131}},
        {24, {100, 100, 100}, {200, 0, 50, 51}, {120, 80, 90}},
        {8, {90}, {30, 60, 90, 102}, {78}}, // mean 60: 60 * 0.4 + 0.6 * 90
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.targetBits << " bits, alpha " << test.source[3]);
        Image target;
        target.Create(2, 1, test.targetBits, true);
        Set(target, 0, 0, test.old);
        Set(target, 1, 0, test.old);
        Image source;
        source.Create(1, 1, 32, true);
        Set(source, 0, 0, test.source);
        target.DrawImage(source, 1, 0);
        EXPECT_EQ(test.expected, Get(target, 1, 0));
        // The neighbour at (0, 0) must keep its old value, so drawing changes only the covered
        // pixel.
        EXPECT_EQ(test.old, Get(target, 0, 0));
    }
}

TEST(Image, DrawImageClipsNegativePositions)
{
    Image target;
    target.Create(2, 2, 24, true);
    target.Fill(Color{});
    Image source;
    Numbered(source, 3, 3, 24);
    target.DrawImage(source, -1, -1); // 24-bit source counts as opaque
    // At (-1, -1), target (0, 0) takes source (1, 1) = 11 and target (1, 1) takes source (2, 2) =
    // 22.
    EXPECT_EQ(11, Get(target, 0, 0)[0]);
    EXPECT_EQ(22, Get(target, 1, 1)[0]);
    // At (-5, 0) the whole 3-wide source falls left of the target, so nothing changes.
    target.DrawImage(source, -5, 0);
    EXPECT_EQ(11, Get(target, 0, 0)[0]);
}

TEST(Image, CropClipsToTheSource)
{
    struct Case
    {
        std::int32_t x;
        std::int32_t y;
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t expectedWidth;
        std::uint32_t expectedHeight;
        int firstValue;
    };
    // (2, 2, 5, 5) is clipped to the 2x2 corner starting at value 22; (-1, 0, 2, 1) loses its
    // off-image column and keeps one pixel of value 0; a start at or past an edge empties the
    // image.
    const Case cases[] = {
        {1, 1, 2, 2, 2, 2, 11}, {2, 2, 5, 5, 2, 2, 22}, {-1, 0, 2, 1, 1, 1, 0},
        {4, 0, 2, 2, 0, 0, -1}, {0, 9, 2, 2, 0, 0, -1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.x << ", " << test.y);
        Image image;
        Numbered(image, 4, 4, 32);
        image.Crop(test.x, test.y, test.width, test.height);
        EXPECT_EQ(test.expectedWidth, image.GetWidth());
        EXPECT_EQ(test.expectedHeight, image.GetHeight());
        if (test.firstValue < 0)
            EXPECT_TRUE(image.IsEmpty());
        else
            EXPECT_EQ(test.firstValue, Get(image, 0, 0)[0]);
    }
}

TEST(ImageFile, SavesAndLoadsEveryFormatThroughTheFileManager)
{
    TempDir dir;
    ScopedFileManager files(dir.EnginePath(), false);
    ScopedLog log;
    const Picture picture = SmoothPicture(64, 32);
    Image source;
    source.Create(64, 32, 24, true);
    // Rows are written flipped (31 - y), so the bottom-up image holds the top-first picture
    // upright for MatchesPicture.
    for (std::uint32_t y = 0; y < 32; ++y)
        for (std::uint32_t x = 0; x < 64; ++x)
            Set(source, x, 31 - y, {picture.At(x, y)[0], picture.At(x, y)[1], picture.At(x, y)[2]});
    for (const char* name : {"a.bmp", "a.tga", "a.png", "a.jpg", "b.jpeg", "c.PNG"})
    {
        SCOPED_TRACE(name);
        // Names containing "jp" are JPEG files and are compared with a tolerance instead of
        // exactly.
        const bool lossy = std::string(name).find("jp") != std::string::npos;
        // Paths are built with backslashes; the logged paths below show them as slashes after the
        // engine path.
        const std::wstring path = dir.EnginePath() + L"\\saved\\" + NarrowToWide(name);
        ASSERT_TRUE(source.Save(path));
        Image loaded;
        if (std::string(name) == "c.PNG")
        {
            // Saving lower-cases the extension; loading compares it exactly.
            EXPECT_FALSE(loaded.LoadFile(path));
            EXPECT_TRUE(
                log.Contains(L"Unknown '" + dir.EnginePath() + L"/saved/c.PNG' image file type"));
            std::filesystem::rename(dir.Path() / "saved" / "c.PNG", dir.Path() / "saved" / "c.png");
            // Load takes a path relative to the file manager's root; true reads pixels, while
            // false, as below, reads only the header.
            ASSERT_TRUE(loaded.Load("saved\\c.png", true));
        }
        else
            ASSERT_TRUE(loaded.LoadFile(path));
        if (!lossy)
        {
            EXPECT_TRUE(MatchesPicture(loaded, picture, 0, false));
            continue;
        }
        // JPEG: the middle of each flat quadrant, with the same orientation.
        for (std::uint32_t y : {8u, 24u})
            for (std::uint32_t x : {16u, 48u})
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(picture.At(x, y)[c], PixelAt(loaded, x, 31 - y)[c], 6);
    }
    Image header;
    ASSERT_TRUE(header.Load("saved\\a.tga", false));
    EXPECT_EQ(64u, header.GetWidth());
    EXPECT_EQ(nullptr, header.GetData());
}

TEST(ImageFile, ReportsUnknownTypesAndMissingFiles)
{
    TempDir dir;
    ScopedFileManager files(dir.EnginePath(), false);
    ScopedLog log;
    Image image;
    EXPECT_FALSE(image.Load("data\\picture.PNG", true));
    // The capital .PNG is not recognised, because Load compares the extension exactly.
    EXPECT_TRUE(log.Contains(L"Unknown 'data\\picture.PNG' image file type"));
    EXPECT_FALSE(image.Load("data\\picture.jpeg", true)); // only LoadFile knows "jpeg"
    EXPECT_FALSE(image.Load("data\\missing.png", true));
    EXPECT_TRUE(log.Contains(L"missing.png"));
    // After these failed loads the image stays empty.
    EXPECT_TRUE(image.IsEmpty());

    image.Create(2, 2, 24, true);
    EXPECT_FALSE(image.Save(dir.EnginePath() + L"\\x.gif"));
    EXPECT_TRUE(log.Contains(L"image file type"));
    // A folder that cannot be made: a file stands in its place.
    dir.WriteFile("blocked", "x");
    // PNG and JPEG saves must both fail and log the slash-separated path.
    for (const std::wstring name : {L"a.png", L"a.jpg"})
    {
        EXPECT_FALSE(image.Save(dir.EnginePath() + L"\\blocked\\" + name));
        EXPECT_TRUE(
            log.Contains(L"Failed to save '" + dir.EnginePath() + L"/blocked/" + name + L"'"));
    }
    // A TGA save under the blocked folder fails too, and no PNG file is left there.
    EXPECT_FALSE(image.Save(dir.EnginePath() + L"\\blocked\\a.tga"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "blocked" / "a.png"));
    Image empty;
    // An image with no pixels is refused with the same 'Failed to save' message.
    EXPECT_FALSE(empty.Save(dir.EnginePath() + L"\\x.png"));
    EXPECT_TRUE(log.Contains(L"Failed to save '" + dir.EnginePath() + L"/x.png'"));
}
