/*
 * Tests the Spline path. Points are added, then Build turns them into segments, each with an
 * arc-length sample table at the given sample length. GetPoint maps a distance along the path back
 * to a position and clamps it to the two ends. The cases cover empty and one-point paths,
 * rebuilding with more points, degenerate sample lengths and chords, even spacing of equal
 * distance steps along a curve, and the endpoints of the Catmull-Rom formula.
 */
#include "tools/Spline.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using GameTools::Spline;
using ZephraEngine::Vector2;

namespace
{

// Compares each component on its own. The default tolerance of 1e-3 fits exact end points; callers
// loosen it where the table only approximates the curve.
void ExpectNear(const Vector2& expected, const Vector2& actual, float tolerance = 1e-3f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

TEST(Spline, NoPointsAndOnePoint)
{
    Spline empty;
    empty.Build(10.0f);
    ExpectNear({0.0f, 0.0f}, empty.GetPoint(5.0f));
    // Zero points give no segments, and GetPoint still answers with the origin instead of failing.
    EXPECT_EQ(0u, empty.GetSegmentCount());

    Spline single;
    single.AddPoint({3.0f, 4.0f});
    single.Build(10.0f);
    for (float distance : {-1.0f, 0.0f, 50.0f})
        ExpectNear({3.0f, 4.0f}, single.GetPoint(distance));
    EXPECT_EQ(0.0f, single.GetLength());
}

TEST(Spline, StraightLineSamplesAndClamping)
{
    Spline spline;
    spline.AddPoint({0.0f, 0.0f});
    spline.AddPoint({100.0f, 0.0f});
    spline.Build(10.0f);
    ASSERT_EQ(1u, spline.GetSegmentCount());
    // The samples match the chord over the sample length, plus one for the far end: 100 / 10 = 10
    // steps, so 11 samples.
    EXPECT_EQ(11u, spline.GetSampleCount(0));
    EXPECT_NEAR(100.0f, spline.GetLength(), 1e-3f);

    ExpectNear({0.0f, 0.0f}, spline.GetPoint(-5.0f));
    ExpectNear({100.0f, 0.0f}, spline.GetPoint(100.0f));
    ExpectNear({100.0f, 0.0f}, spline.GetPoint(1000.0f));
    // The curve eases in and out, so the arc-length table is what makes 25
    // units land at x = 25.
    ExpectNear({25.0f, 0.0f}, spline.GetPoint(25.0f), 0.5f);
}

TEST(Spline, BuildingAgainReplacesTheTable)
{
    Spline spline;
    spline.AddPoint({0.0f, 0.0f});
    spline.AddPoint({0.0f, 30.0f});
    spline.Build(10.0f);
    EXPECT_EQ(1u, spline.GetSegmentCount());
    spline.AddPoint({40.0f, 30.0f});
    spline.Build(5.0f);
    ASSERT_EQ(2u, spline.GetSegmentCount());
    // Rebuilding at 5 units gives segment 0 its 30-unit chord in 6 steps (7 samples) and segment 1
    // its 40-unit chord in 8 steps (9 samples).
    EXPECT_EQ(7u, spline.GetSampleCount(0));
    EXPECT_EQ(9u, spline.GetSampleCount(1));
    ExpectNear({40.0f, 30.0f}, spline.GetPoint(spline.GetLength()));
    // A path is never shorter than its chords, 30 + 40 = 70, so a limit of 69 leaves room only for
    // sampling error.
    EXPECT_GT(spline.GetLength(), 69.0f);
}

TEST(Spline, DegenerateSampleLengthsGiveOneSample)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float sampleLength;
        Vector2 far;
    };
    // Every case must fall back to a single sample. These are zero, negative, NaN and infinite
    // lengths, and a length so small that 10 / 0.00005 would ask for 200000 steps. The last two
    // have an infinite or overflowing chord.
    const std::vector<Case> cases = {
        {0.0f, {10.0f, 0.0f}},
        {-3.0f, {10.0f, 0.0f}},
        {0.00005f, {10.0f, 0.0f}},
        {nan, {10.0f, 0.0f}},
        {inf, {10.0f, 0.0f}},
        {1.0f, {inf, 0.0f}},
        // The chord overflows to infinity.
        {1.0f, {3e38f, 3e38f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "sample length " << c.sampleLength << ", far " << c.far.x);
        Spline spline;
        spline.AddPoint({0.0f, 0.0f});
        spline.AddPoint(c.far);
        spline.Build(c.sampleLength);
        ASSERT_EQ(1u, spline.GetSegmentCount());
        EXPECT_EQ(1u, spline.GetSampleCount(0));
        ExpectNear({0.0f, 0.0f}, spline.GetPoint(-1.0f));
    }
}

TEST(Spline, EqualDistanceStepsAreEquallyFarAlongACurve)
{
    Spline spline;
    for (const Vector2& point : std::vector<Vector2>{{0, 0}, {100, 80}, {200, 0}, {300, 120}})
        spline.AddPoint(point);
    // One unit a sample gives a dense table over a path several hundred units long.
    spline.Build(1.0f);

    // Measure the path with a far finer walk than the table's.
    std::vector<Vector2> fine;
    const int kSteps = 20000;
    for (int i = 0; i <= kSteps; ++i)
        fine.push_back(spline.GetPoint(spline.GetLength() * static_cast<float>(i) / kSteps));
    auto arcBetween = [&](int from, int to)
    {
        float length = 0.0f;
        for (int i = from; i < to; ++i)
            length += (fine[i + 1] - fine[i]).Length();
        return length;
    };

    const int kParts = 10;
    const float expected = arcBetween(0, kSteps) / kParts;
    for (int part = 0; part < kParts; ++part)
    {
        SCOPED_TRACE(part);
        // Each part spans 2000 fine steps, and its length must lie within 1% of the mean part
        // length.
        EXPECT_NEAR(expected, arcBetween(part * kSteps / kParts, (part + 1) * kSteps / kParts),
                    expected * 0.01f);
    }
    // The length the table reports must match the finely measured path to within 0.1%.
    EXPECT_NEAR(spline.GetLength(), arcBetween(0, kSteps), spline.GetLength() * 0.001f);
}

TEST(Spline, CatmullRomEndsAtItsInnerPoints)
{
    const Vector2 p0{-5, 2}, p1{0, 0}, p2{10, 4}, p3{20, -3};
    // At t = 0 and t = 1 the curve passes through p1 and p2; p0 and p3 only bend it in between.
    ExpectNear(p1, Spline::CatmullRom(p0, p1, p2, p3, 0.0f));
    ExpectNear(p2, Spline::CatmullRom(p0, p1, p2, p3, 1.0f));
}

} // namespace
