/*
 * Checks VideoFrameConverter, which turns 4:2:0 Y, U and V planes into four-byte texels stored
 * blue, green, red, alpha. Rows are written bottom-up, so texture row 0 holds the last video row.
 * Alpha comes from a second video's red value or the right half of the same picture, and can be
 * scaled by a one-byte mask. Alpha below 3 clears the whole texel. A still image can supply colour
 * while an alpha video supplies alpha. Padded planes and a marker-filled target show which texels
 * are written and which are left alone.
 */
#include "tools/VideoFrameConverter.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/Image.h"

using namespace GameTools;

namespace
{

// Synthetic planes with padded strides, as the decoder hands them out.
struct SyntheticPlanes
{
    // Luma stride is width + 8 and chroma stride width / 2 + 4. A reader that ignores the stride
    // lands on padding, which keeps the fill value while tests change the visible bytes.
    SyntheticPlanes(std::uint32_t width, std::uint32_t height, std::uint8_t luma,
                    std::uint8_t cb = 128, std::uint8_t cr = 128)
        : width(width), height(height), y(std::size_t(width + 8) * height, luma),
          u(std::size_t(width / 2 + 4) * (height / 2), cb),
          v(std::size_t(width / 2 + 4) * (height / 2), cr)
    {
    }

    std::uint8_t& Y(std::uint32_t x, std::uint32_t row) { return y[row * (width + 8) + x]; }
    std::uint8_t& U(std::uint32_t x, std::uint32_t row) { return u[row * (width / 2 + 4) + x]; }
    std::uint8_t& V(std::uint32_t x, std::uint32_t row) { return v[row * (width / 2 + 4) + x]; }

    // The views point into this object's vectors, so the object must outlive every Convert that
    // uses them.
    VideoPlanes Planes() const
    {
        VideoPlanes p;
        p.y = y.data();
        p.u = u.data();
        p.v = v.data();
        p.yWidth = width;
        p.yHeight = height;
        p.yStride = static_cast<std::int32_t>(width + 8);
        p.uvWidth = width / 2;
        p.uvHeight = height / 2;
        p.uvStride = static_cast<std::int32_t>(width / 2 + 4);
        return p;
    }

    std::uint32_t width, height;
    std::vector<std::uint8_t> y, u, v;
};

// A texture of stride x rows, filled with a marker outside what is written.
struct Target
{
    // stride counts pixels. Each texel is four bytes, all set to 0xEE, so an untouched texel reads
    // back as four 0xEE bytes.
    Target(std::uint32_t stride, std::uint32_t rows)
        : stride(stride), bytes(std::size_t(stride) * rows * 4, 0xEE)
    {
    }
    // Returns the texel's bytes in memory order, blue first.
    std::array<std::uint8_t, 4> At(std::uint32_t x, std::uint32_t row) const
    {
        std::array<std::uint8_t, 4> bgra;
        std::memcpy(bgra.data(), &bytes[(std::size_t(row) * stride + x) * 4], 4);
        return bgra;
    }
    std::uint32_t stride;
    std::vector<std::uint8_t> bytes;
};

using Bgra = std::array<std::uint8_t, 4>;

TEST(VideoFrameConverter, IntegerBt601WithClampingAndFlooredTerms)
{
    // Y 16 is black, and Y 235 gives 254, not 255. Alpha is 255 throughout because no alpha source
    // is given.
    const struct
    {
        std::uint8_t y, u, v;
        Bgra expected;
    } cases[] = {
        {16, 128, 128, {0, 0, 0, 255}},        // black
        {235, 128, 128, {254, 254, 254, 255}}, // white
        {255, 255, 255, {255, 124, 255, 255}}, // red and blue above 255
        {0, 0, 0, {0, 135, 0, 255}},           // red and blue below 0
        // Each negative term floors on its own: -1.6 is -2, -0.39 is -1.
        {100, 129, 127, {99, 96, 95, 255}},
        {82, 90, 240, {0, 0, 254, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.y) << " " << int(c.u) << " " << int(c.v));
        SyntheticPlanes planes(2, 2, c.y, c.u, c.v);
        const VideoPlanes p = planes.Planes();
        Target out(2, 2);
        // The last argument is the target stride in pixels. Uniform planes make every texel equal,
        // so two corners are enough to check.
        VideoFrameConverter::Convert({.colour = &p}, 2, 2, out.bytes.data(), 2);
        EXPECT_EQ(c.expected, out.At(0, 0));
        EXPECT_EQ(c.expected, out.At(1, 1));
    }
}

TEST(VideoFrameConverter, ChromaPerTwoByTwoAndRowsBottomUp)
{
    SyntheticPlanes planes(4, 4, 0);
    for (std::uint32_t row = 0; row < 4; ++row)
        for (std::uint32_t x = 0; x < 4; ++x)
            planes.Y(x, row) = static_cast<std::uint8_t>(40 + row * 40 + x);
    // Chroma column 1 of row 0 covers luma columns 2 and 3 of video rows 0 and 1.
    planes.U(1, 0) = 200; // the top right 2 x 2 block
    const VideoPlanes p = planes.Planes();
    // The 8 by 6 target is larger than the 4 by 4 video, which checks that writing stops at the
    // picture's width and height.
    Target out(8, 6);
    VideoFrameConverter::Convert({.colour = &p}, 4, 4, out.bytes.data(), 8);
    for (std::uint32_t row = 0; row < 4; ++row)
        for (std::uint32_t x = 0; x < 4; ++x)
        {
            // Texture row r shows video row 3 - r.
            const std::uint32_t videoRow = 3 - row;
            const std::uint8_t u = (x >= 2 && videoRow < 2) ? 200 : 128;
            // Pixel gives the packed 32-bit value. Copying its bytes compares the same memory
            // order the converter writes.
            const std::uint32_t expected =
                VideoFrameConverter::Pixel(planes.Y(x, videoRow), u, 128, 255);
            Bgra bgra;
            std::memcpy(bgra.data(), &expected, 4);
            EXPECT_EQ(bgra, out.At(x, row)) << x << "," << row;
        }
    // Outside the video area nothing is touched.
    EXPECT_EQ((Bgra{0xEE, 0xEE, 0xEE, 0xEE}), out.At(4, 0));
    EXPECT_EQ((Bgra{0xEE, 0xEE, 0xEE, 0xEE}), out.At(0, 4));
}

TEST(VideoFrameConverter, AlphaVideoCutsOffBelowThreeAndMaskScales)
{
    // Colour and alpha luma are both 235, so an untouched alpha is 254, matching the white colour.
    SyntheticPlanes colour(4, 2, 235);
    SyntheticPlanes alpha(4, 2, 235);
    // Red of luma 18 is 2, of 19 is 3 (chroma neutral).
    alpha.Y(0, 1) = 18;
    alpha.Y(1, 1) = 19;
    const VideoPlanes c = colour.Planes();
    const VideoPlanes a = alpha.Planes();
    Target out(4, 2);
    VideoFrameConverter::Convert({.colour = &c, .alpha = &a}, 4, 2, out.bytes.data(), 4);
    // Video row 1 is texture row 0.
    EXPECT_EQ((Bgra{0, 0, 0, 0}), out.At(0, 0));
    // Alpha 3 is kept, while alpha 2 at column 0 clears the colour too.
    EXPECT_EQ((Bgra{254, 254, 254, 3}), out.At(1, 0));
    EXPECT_EQ((Bgra{254, 254, 254, 254}), out.At(2, 0));

    // The mask, bottom row first, one byte per pixel: a = mask * a >> 8.
    ZephraEngine::Image mask;
    mask.Create(4, 2, 8, true);
    std::memset(mask.GetData(), 255, mask.GetByteSize());
    mask.GetRow(1)[0] = 128; // texture row 1 = video row 0
    mask.GetRow(1)[1] = 3;   // 3 * 254 >> 8 = 2: cut off
    VideoFrameConverter::Convert({.colour = &c, .alpha = &a, .mask = &mask}, 4, 2, out.bytes.data(),
                                 4);
    // Mask 128 turns 254 into 128 * 254 >> 8 = 127. The full 255 mask at column 2 gives 255 * 254
    // >> 8 = 253.
    EXPECT_EQ((Bgra{254, 254, 254, 127}), out.At(0, 1));
    EXPECT_EQ((Bgra{0, 0, 0, 0}), out.At(1, 1));
    EXPECT_EQ((Bgra{254, 254, 254, 253}), out.At(2, 1));
    // The mask alone scales an opaque picture.
    VideoFrameConverter::Convert({.colour = &c, .mask = &mask}, 4, 2, out.bytes.data(), 4);
    // With no alpha video, alpha starts at 255, and 128 * 255 >> 8 is again 127.
    EXPECT_EQ((Bgra{254, 254, 254, 127}), out.At(0, 1));
}

TEST(VideoFrameConverter, SameFileTakesAlphaFromTheRightHalf)
{
    // The 8-wide picture splits into 4 colour columns on the left and 4 alpha columns on the
    // right.
    SyntheticPlanes planes(8, 2, 235);
    planes.Y(4, 0) = 19;  // right half, alpha 3 for pixel 0 of video row 0
    planes.Y(5, 0) = 126; // alpha 128 for pixel 1
    const VideoPlanes p = planes.Planes();
    ZephraEngine::Image mask; // a mask never applies to a same-file alpha
    mask.Create(8, 2, 8, true);
    std::memset(mask.GetData(), 0, mask.GetByteSize());
    Target out(8, 2);
    VideoFrameConverter::Convert({.colour = &p, .mask = &mask, .alphaInSameFile = true}, 8, 2,
                                 out.bytes.data(), 8);
    // Pixel 0 reads its alpha from 4 columns to the right, where luma 19 gives 3. The all-zero
    // mask would have cleared it had the mask applied.
    EXPECT_EQ((Bgra{254, 254, 254, 3}), out.At(0, 1));
    EXPECT_EQ(VideoFrameConverter::Red(126, 128), out.At(1, 1)[3]);
    EXPECT_EQ((Bgra{254, 254, 254, 254}), out.At(3, 1));
    // The right half of the output, where the alpha columns sit, comes out as transparent black.
    for (std::uint32_t x = 4; x < 8; ++x)
        EXPECT_EQ((Bgra{0, 0, 0, 0}), out.At(x, 1));
}

TEST(VideoFrameConverter, StillPictureKeepsItsTrueColours)
{
    SyntheticPlanes alpha(2, 2, 235);
    alpha.Y(1, 0) = 18; // cut off
    const VideoPlanes a = alpha.Planes();
    // Still bytes 10, 20, 30 come out with blue 30 and red 10 at format code 0, and in stored
    // order at code 5. An 8-bit still repeats 10 in each colour. Alpha is the alpha video's 254,
    // not the still's fourth byte.
    const struct
    {
        std::uint32_t bits;
        std::int32_t formatCode;
        Bgra expected;
    } cases[] = {{24, 0, {30, 20, 10, 254}},
                 {32, 0, {30, 20, 10, 254}},
                 {32, 5, {10, 20, 30, 254}},
                 {8, 0, {10, 10, 10, 254}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bits);
        ZephraEngine::Image still;
        still.Create(2, 2, c.bits, true, 0, c.formatCode);
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            // Each pixel takes as many of the four bytes as its depth holds, so the 8-bit case
            // stores only 10.
            std::uint8_t* pixel = still.GetData() + i * still.GetBytesPerPixel();
            const std::uint8_t bytes[4] = {10, 20, 30, 40};
            std::memcpy(pixel, bytes, still.GetBytesPerPixel());
        }
        Target out(2, 2);
        VideoFrameConverter::Convert({.alpha = &a, .still = &still}, 2, 2, out.bytes.data(), 2);
        EXPECT_EQ(c.expected, out.At(0, 0));
        // Output (1, 1) is video row 0, column 1, where alpha luma 18 cuts the texel off.
        EXPECT_EQ((Bgra{0, 0, 0, 0}), out.At(1, 1));
    }
    // Without its alpha video a still picture writes nothing.
    ZephraEngine::Image still;
    still.Create(2, 2, 24, true);
    Target out(2, 2);
    VideoFrameConverter::Convert({.still = &still}, 2, 2, out.bytes.data(), 2);
    EXPECT_EQ((Bgra{0xEE, 0xEE, 0xEE, 0xEE}), out.At(0, 0));
}

TEST(VideoFrameConverter, PicturesAreReadFromTheirPlaceInThePlanes)
{
    // 7 x 3 pictures inside 16 x 8 planes, at an even and an odd column; the
    // alpha picture lies elsewhere in its own planes.
    for (const auto& [left, top] : {std::pair{6u, 2u}, std::pair{5u, 3u}})
    {
        SCOPED_TRACE(testing::Message() << "at " << left << ", " << top);
        SyntheticPlanes colour(16, 8, 0);
        SyntheticPlanes alpha(16, 8, 0);
        for (std::uint32_t row = 0; row < 8; ++row)
            for (std::uint32_t x = 0; x < 16; ++x)
            {
                // Every plane value depends on both column and row, so reading from a wrong offset
                // gives a different texel.
                colour.Y(x, row) = static_cast<std::uint8_t>(20 + x * 10 + row);
                alpha.Y(x, row) = static_cast<std::uint8_t>(100 + x * 8 + row * 2);
                colour.U(x / 2, row / 2) = static_cast<std::uint8_t>(60 + x / 2 * 15 + row / 2);
                colour.V(x / 2, row / 2) = static_cast<std::uint8_t>(200 - x / 2 * 10 - row / 2);
            }
        VideoPlanes c = colour.Planes();
        c.offsetX = left;
        c.offsetY = top;
        VideoPlanes a = alpha.Planes();
        a.offsetX = 2;
        a.offsetY = 4;
        Target opaque(8, 4);
        VideoFrameConverter::Convert({.colour = &c}, 7, 3, opaque.bytes.data(), 8);
        Target blended(8, 4);
        VideoFrameConverter::Convert({.colour = &c, .alpha = &a}, 7, 3, blended.bytes.data(), 8);
        const auto expected = [&](std::uint32_t x, std::uint32_t row, std::uint8_t alphaValue)
        {
            const std::uint32_t px = left + x;
            const std::uint32_t py = top + row;
            const std::uint32_t pixel = VideoFrameConverter::Pixel(
                colour.Y(px, py), colour.U(px / 2, py / 2), colour.V(px / 2, py / 2), alphaValue);
            Bgra bgra;
            std::memcpy(bgra.data(), &pixel, 4);
            return bgra;
        };
        for (std::uint32_t row = 0; row < 3; ++row)
            for (std::uint32_t x = 0; x < 7; ++x)
            {
                SCOPED_TRACE(testing::Message() << "picture pixel " << x << ", " << row);
                EXPECT_EQ(expected(x, row, 255), opaque.At(x, 2 - row));
                // Alpha comes from the alpha picture's own offset (2, 4), using its luma and V
                // value, wherever the colour picture sits.
                const std::uint8_t alphaValue = VideoFrameConverter::Red(
                    alpha.Y(2 + x, 4 + row), alpha.V((2 + x) / 2, (4 + row) / 2));
                EXPECT_EQ(expected(x, row, alphaValue), blended.At(x, 2 - row));
            }
        // Target column 7 and row 3 lie outside the 7 by 3 picture.
        EXPECT_EQ((Bgra{0xEE, 0xEE, 0xEE, 0xEE}), opaque.At(7, 0));
        EXPECT_EQ((Bgra{0xEE, 0xEE, 0xEE, 0xEE}), opaque.At(0, 3));
    }
}

TEST(VideoFrameConverter, SmallerPlanesFillOnlyWhatTheyHold)
{
    SyntheticPlanes colour(4, 4, 235);
    SyntheticPlanes alpha(2, 2, 235);
    const VideoPlanes c = colour.Planes();
    const VideoPlanes a = alpha.Planes();
    Target out(4, 4);
    // Output is limited to the smaller of the two sources: the 2 by 2 alpha leaves the rest of the
    // 4 by 4 colour picture unwritten.
    VideoFrameConverter::Convert({.colour = &c, .alpha = &a}, 4, 4, out.bytes.data(), 4);
    // Video rows 0 and 1 (texture rows 3 and 2), columns 0 and 1 only.
    EXPECT_EQ((Bgra{254, 254, 254, 254}), out.At(1, 2));
    EXPECT_EQ((Bgra{0xEE, 0xEE, 0xEE, 0xEE}), out.At(2, 2));
    EXPECT_EQ((Bgra{0xEE, 0xEE, 0xEE, 0xEE}), out.At(0, 1));
}

} // namespace
