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

struct StraightCase
{
    Colour fill;
    std::uint8_t rgba[4];
};

// Cairo keeps colour premultiplied by alpha: the picture must not be
// darkened where it is see-through.
TEST(SampleCanvas, ReadsBackStraightColourWhateverTheAlpha)
{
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
        ASSERT_EQ(4u * 2u * 4u, picture.rgba.size());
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
    frame.y.resize(8);
    frame.u.resize(2);
    frame.v.resize(2);
    canvas.ToYuv(frame);
    EXPECT_NEAR(235, frame.y[0], 1);
    EXPECT_NEAR(128, frame.u[0], 1);
    EXPECT_NEAR(128, frame.v[0], 1);
    EXPECT_NEAR(82, frame.y[3], 1);
    EXPECT_NEAR(240, frame.v[1], 1);

    TestSupport::YuvFrame small = frame;
    small.width = 2;
    EXPECT_THROW(canvas.ToYuv(small), std::runtime_error);
}

} // namespace
