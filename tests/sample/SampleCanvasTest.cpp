// The sample's cairo canvas read back as straight RGBA rows from the top and
// as a video frame.

#include "sample/SampleCanvas.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/support/video/TheoraVideoWriter.h"

namespace
{

using SampleContent::Colour;
using SampleContent::SampleCanvas;

// A fill colour paired with the straight, not premultiplied, RGBA bytes expected back from the
// canvas.
struct StraightCase
{
    Colour fill;
    std::uint8_t rgba[4];
};

// Cairo keeps colour premultiplied by alpha: the picture must not be
// darkened where it is see-through.
TEST(SampleCanvas, ReadsBackStraightColourWhateverTheAlpha)
{
    // Fill (0.2, 0.4, 0.6) at alpha 0.25 must read back as 51, 102, 153, which are the channels
    // times 255. It must not read as the premultiplied 13, 26, 38, and its alpha is 64. A fully
    // transparent fill reads back as four zeros.
    const StraightCase cases[] = {
        {{1.0, 0.0, 0.0, 1.0}, {255, 0, 0, 255}},
        {{0.0, 1.0, 0.0, 0.5}, {0, 255, 0, 128}},
        {{0.2, 0.4, 0.6, 0.25}, {51, 102, 153, 64}},
        {{1.0, 1.0, 1.0, 0.0}, {0, 0, 0, 0}},
    };
    for (const StraightCase& row : cases)
    {
        SampleCanvas canvas(4, 2);
        canvas.FillRectangle(0, 0, 4, 2, row.fill);
        const TestSupport::Picture picture = canvas.Picture();
        // Picture holds one RGBA quadruple per pixel, so a 4 by 2 canvas gives 4×2×4 = 32 bytes.
        ASSERT_EQ(4u * 2u * 4u, picture.rgba.size());
        // A tolerance of 3 allows for rounding lost when a low alpha is premultiplied and then
        // divided out again.
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(row.rgba[channel], picture.At(3, 1)[channel], 3)
                << "alpha " << row.fill.alpha << " channel " << channel;
    }
}

TEST(SampleCanvas, RowsRunFromTheTop)
{
    SampleCanvas canvas(2, 4);
    canvas.FillRectangle(0, 0, 2, 1, {1.0, 0.0, 0.0});
    const TestSupport::Picture picture = canvas.Picture();
    // Only the top row was painted red, so red at y 0 and transparency at y 3 show that the
    // Picture's first row is the top.
    EXPECT_EQ(255, picture.At(0, 0)[0]);
    EXPECT_EQ(0, picture.At(0, 3)[3]);
}

TEST(SampleCanvas, VideoFramesTakeStudioRangeYuvAndRefuseASmallFrame)
{
    SampleCanvas canvas(4, 2);
    canvas.FillRectangle(0, 0, 2, 2, {1.0, 1.0, 1.0});
    canvas.FillRectangle(2, 0, 2, 2, {1.0, 0.0, 0.0});
    TestSupport::YuvFrame frame;
    frame.width = 4;
    frame.height = 2;
    // Eight luma bytes cover the 4 by 2 frame, and U and V get two bytes each, one per 2 by 2
    // block.
    frame.y.resize(8);
    frame.u.resize(2);
    frame.v.resize(2);
    canvas.ToYuv(frame);
    // Studio range means white becomes Y 235 with U and V at 128. Pure red on the right half
    // becomes Y near 82 and V near 240.
    EXPECT_NEAR(235, frame.y[0], 1);
    EXPECT_NEAR(128, frame.u[0], 1);
    EXPECT_NEAR(128, frame.v[0], 1);
    EXPECT_NEAR(82, frame.y[3], 1);
    EXPECT_NEAR(240, frame.v[1], 1);

    // The copy keeps the buffers but claims a width of 2, narrower than the 4-wide canvas, and
    // ToYuv must throw for it.
    TestSupport::YuvFrame small = frame;
    small.width = 2;
    EXPECT_THROW(canvas.ToYuv(small), std::runtime_error);
}

// Panels are what menus and windows stretch: the corners must stay clear,
// the border and fill keep their colours, a see-through fill its alpha.
TEST(SampleCanvas, FramedPanelsRoundTheirCornersInsideTheRectangle)
{
    SampleCanvas canvas(32, 32);
    canvas.FramedPanel(0, 0, 32, 32, 8, 4, {0.0, 0.0, 1.0, 0.5}, {1.0, 0.0, 0.0});
    const TestSupport::Picture picture = canvas.Picture();
    // The corner pixels must stay clear, a pixel one row in from the top is the opaque red border,
    // and the centre is the blue fill with alpha near 128.
    EXPECT_EQ(0, picture.At(0, 0)[3]);
    EXPECT_EQ(0, picture.At(31, 31)[3]);
    const std::uint8_t* border = picture.At(16, 1);
    EXPECT_EQ(255, border[0]);
    EXPECT_EQ(255, border[3]);
    const std::uint8_t* fill = picture.At(16, 16);
    EXPECT_EQ(255, fill[2]);
    EXPECT_EQ(0, fill[0]);
    EXPECT_NEAR(128, fill[3], 1);

    SampleCanvas disc(32, 32);
    disc.FramedDisc(16, 16, 14, 3, {1.0, 1.0, 1.0, 0.25}, {1.0, 0.0, 0.0});
    const TestSupport::Picture round = disc.Picture();
    // The disc's centre keeps the quarter-alpha fill, about 64. The pixel at (16, 3), near the top
    // of the outline, is opaque, and the corner outside the disc is clear.
    EXPECT_NEAR(64, round.At(16, 16)[3], 1);
    EXPECT_EQ(255, round.At(16, 3)[3]);
    EXPECT_EQ(0, round.At(0, 0)[3]);
}

TEST(SampleCanvas, PolygonsFillInsideTheirOutlineAndGlowsFadeOut)
{
    SampleCanvas canvas(32, 32);
    canvas.FillPolygon({{4, 4}, {28, 4}, {28, 28}, {4, 28}}, {0.0, 1.0, 0.0}, 2.0, {1.0, 1.0, 1.0});
    const TestSupport::Picture shape = canvas.Picture();
    // The square's centre is the green fill, (16, 4) on its top edge gets red 255 from the white
    // outline, and (1, 1) outside it is clear.
    EXPECT_EQ(255, shape.At(16, 16)[1]);
    EXPECT_EQ(0, shape.At(16, 16)[0]);
    EXPECT_EQ(255, shape.At(16, 4)[0]);
    EXPECT_EQ(0, shape.At(1, 1)[3]);

    SampleCanvas light(32, 32);
    light.Glow(16, 16, 12, {1.0, 1.0, 1.0, 1.0});
    const TestSupport::Picture glow = light.Picture();
    // The glow must be nearly opaque at its centre and fainter 6 pixels out. At x 30, 14 pixels
    // from the centre and beyond the 12 passed in, it is fully clear.
    EXPECT_GT(glow.At(16, 16)[3], 220);
    EXPECT_GT(glow.At(16, 16)[3], glow.At(22, 16)[3]);
    EXPECT_EQ(0, glow.At(30, 16)[3]);
}

} // namespace
