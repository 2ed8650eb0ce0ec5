/*
 * Checks how AnimationControl turns a float time into a current frame, a next frame and a blend
 * within a chosen frame range, and when it loops, clamps, finishes or leaves the time alone. The
 * fixture installs its own TimerManager as the global instance and drives it from a fake clock.
 * Each test ends a frame with EndFrame before calling Update, and the step is the speed times that
 * frame time. Later tests cover ranges kept per control and per copy, the fixed-size state record
 * read and written through FileBinary, the single random draw of SetRandomTime, and that
 * PrepareUsual, Moves and UpdateUsual reproduce Update exactly.
 */
#include "engine/resources/AnimationControl.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FileBinary.h"
#include "engine/core/Random.h"
#include "engine/core/TimerManager.h"
#include "tests/support/AnimationStateWriter.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using TestSupport::AnimationStateDamage;
using TestSupport::AnimationStateRecord;
using TestSupport::FakeClock;
using TestSupport::MakeAnimationState;
using TestSupport::TempDir;

namespace
{

// The id the constructor fills with the range from frame 0 to the last frame, as
// RangesAndSingleFrames checks.
constexpr std::uint32_t kAll = AnimationControl::kAllFrames;
// Non-finite values fed in as speeds and times; an update must not pass them on to the frames or
// the blend.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The main timer's frame time comes from a clock the test drives.
class AnimationControlTest : public ::testing::Test
{
protected:
    // Publishing m_timers before any Update is what lets AnimationControl read this fixture's
    // frame time; the destructor clears it so the global does not point at a destroyed member.
    AnimationControlTest() { TimerManager::instance = &m_timers; }
    ~AnimationControlTest() override { TimerManager::instance = nullptr; }

    // Ends a frame of the given length, so the next update steps by it.
    void EndFrame(std::uint64_t milliseconds)
    {
        // The clock moves first and the timers update second, so the frame time the next control
        // update uses is exactly this length: EndFrame(250) at speed 4 adds 1.0 to the time.
        m_clock.AdvanceMilliseconds(milliseconds);
        m_timers.Update();
    }

    FakeClock m_clock{1000 * 1000000ull};
    TimerManager m_timers;
};

struct Range
{
    std::uint32_t first;
    std::uint32_t last;
};

// One row of FramesAndBlendFromTheTime: frameCount and mode go to the constructor, the flags and
// time are set before a single Update, and the last five fields are what that Update must leave.
struct StepCase
{
    const char* name;
    std::uint32_t frameCount;
    std::uint32_t mode;
    std::optional<Range> range; // set as range 1 and played; else all frames
    bool loop;
    bool interpolate;
    float time;
    std::uint32_t current;
    std::uint32_t next;
    float blend;
    // The time Update stores back, which differs from time after a wrap or a clamp: 3.2 in an open
    // loop of 4 becomes 0.2.
    float timeAfter;
    bool finished;
};

// Besides the frame fields, a case that expects finished also expects playing to be cleared, and
// any other case expects playing to stay set, since every case starts playing.
void ExpectStep(const StepCase& step, const AnimationControl& control)
{
    EXPECT_EQ(step.current, control.currentFrame);
    EXPECT_EQ(step.next, control.nextFrame);
    EXPECT_NEAR(step.blend, control.blend, 1e-6f);
    EXPECT_NEAR(step.timeAfter, control.time, 1e-6f);
    EXPECT_EQ(step.finished, control.finished);
    EXPECT_EQ(!step.finished, control.playing);
}

} // namespace

// Time set directly by the owner and one update at a frame time of 0.
TEST_F(AnimationControlTest, FramesAndBlendFromTheTime)
{
    // Mode 1 is the one the cases named closed use: its last frame blends back into the first, so
    // a loop of 4 spans 4 frames of time instead of 3, and 3.5 gives frame 3 into 0 at 0.5. A
    // backwards range counts down from its first frame: (5, 2) at 0.25 sits at 4.75, so frame 4
    // into 5 at 0.75. Range (8, 12) at 1.5 sits at 9.5, and next frame 10 is past the count of 10,
    // so it becomes 0.
    const StepCase cases[] = {
        {"open loop of 4 wraps at 3", 4, 0, {}, true, true, 3.2f, 0, 1, 0.2f, 0.2f, false},
        {"open loop of 4 blends 2 into 3", 4, 0, {}, true, true, 2.5f, 2, 3, 0.5f, 2.5f, false},
        {"backwards range (5, 2)", 10, 0, Range{5, 2}, false, true, 0.25f, 4, 5, 0.75f, 0.25f,
         false},
        {"closed loop frame 0", 4, 1, Range{0, 3}, true, true, 0.0f, 0, 1, 0.0f, 0.0f, false},
        {"closed loop frame 1", 4, 1, Range{0, 3}, true, true, 1.0f, 1, 2, 0.0f, 1.0f, false},
        {"closed loop frame 2", 4, 1, Range{0, 3}, true, true, 2.0f, 2, 3, 0.0f, 2.0f, false},
        {"closed loop: 3 blends into 0", 4, 1, Range{0, 3}, true, true, 3.5f, 3, 0, 0.5f, 3.5f,
         false},
        {"closed loop wraps at 4", 4, 1, Range{0, 3}, true, true, 4.25f, 0, 1, 0.25f, 0.25f, false},
        {"closed, not looping: like open", 4, 1, Range{0, 3}, false, true, 2.5f, 2, 3, 0.5f, 2.5f,
         false},
        {"no interpolation", 4, 0, {}, true, false, 1.75f, 1, 2, 0.0f, 1.75f, false},
        {"end of an open range", 10, 0, {}, false, true, 12.0f, 9, 9, 0.0f, 9.0f, true},
        {"end of a closed range", 4, 1, Range{0, 3}, false, true, 3.0f, 3, 3, 0.0f, 3.0f, true},
        {"frames past the count become 0", 10, 0, Range{8, 12}, false, true, 1.5f, 9, 0, 0.5f, 1.5f,
         false},
        {"one-frame range ends at once", 10, 0, Range{6, 6}, true, true, 0.5f, 6, 6, 0.0f, 0.0f,
         true},
        // A 32-bit length of the range of all 2^32 frames would wrap to 0.
        {"range of 2^32 frames", 10, 1, Range{0, 0xFFFFFFFF}, true, true, 5.5f, 5, 6, 0.5f, 5.5f,
         false},
        {"backwards range of 2^32 frames", 10, 0, Range{0xFFFFFFFF, 0}, false, true, 0.0f, 0, 0,
         1.0f, 0.0f, false},
    };
    for (const StepCase& step : cases)
    {
        SCOPED_TRACE(step.name);
        AnimationControl control(step.frameCount, step.mode);
        if (step.range)
        {
            // Setting a range does not select it; rangeId must name it too, otherwise the
            // all-frames range is played.
            control.SetRange(1, step.range->first, step.range->last);
            control.rangeId = 1;
        }
        control.loop = step.loop;
        control.interpolate = step.interpolate;
        control.playing = true;
        control.time = step.time;
        // Update also writes the wrapped or clamped time back into control.time, which ExpectStep
        // reads as timeAfter.
        control.Update();
        ExpectStep(step, control);
    }
}

// At speed 10 each 50 ms frame adds 0.5, so 19 frames reach 9.5, past the last frame 9 of this
// open range; without loop the time clamps to 9.0, finished is set and playing is cleared.
TEST_F(AnimationControlTest, OpenRangePlayedToItsEndStops)
{
    AnimationControl control(10, AnimationControl::kOpen);
    control.speed = 10.0f;
    control.playing = true;
    for (int frame = 0; frame < 19; ++frame)
    {
        EndFrame(50);
        control.Update();
    }
    EXPECT_EQ(9u, control.currentFrame);
    EXPECT_EQ(9u, control.nextFrame);
    EXPECT_TRUE(control.finished);
    EXPECT_FALSE(control.playing);
    EXPECT_EQ(9.0f, control.time);

    // A finished control holds its frame.
    EndFrame(50);
    // playing is now false, so this frame's 50 ms adds nothing.
    control.Update();
    EXPECT_EQ(9.0f, control.time);
    EXPECT_EQ(9u, control.currentFrame);
}

TEST_F(AnimationControlTest, WhatAdvancesTheTime)
{
    struct Case
    {
        const char* name;
        float speed;
        bool playing;
        bool paused;
        bool noFrameSkip;
        std::uint64_t frameMilliseconds;
        float timeAfter;
    };
    // Each case starts at 0.25. Playing: 0.25 + 4 × 0.25 = 1.25. With noFrameSkip the step is
    // capped at one frame, so 30 × 0.5 = 15 still gives 1.25, while 2 × 0.25 = 0.5 is under the
    // cap and gives 0.75. A stopped or paused control, and a speed that is tiny, negative or not
    // finite, leave 0.25 as it was.
    const Case cases[] = {
        {"playing", 4.0f, true, false, false, 250, 1.25f},
        {"no frame skip: one frame at most", 30.0f, true, false, true, 500, 1.25f},
        {"no frame skip below one frame", 2.0f, true, false, true, 250, 0.75f},
        {"stopped", 4.0f, false, false, false, 250, 0.25f},
        {"paused", 4.0f, true, true, false, 250, 0.25f},
        {"too slow", 0.0001f, true, false, false, 1000, 0.25f},
        {"backwards speed", -4.0f, true, false, false, 250, 0.25f},
        {"infinite speed", kInfinity, true, false, false, 250, 0.25f},
        {"NaN speed", kNaN, true, false, false, 250, 0.25f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // 100 frames keep every expected time far below the end, so no case is clamped or
        // finished.
        AnimationControl control(100, AnimationControl::kOpen);
        control.speed = test.speed;
        control.playing = test.playing;
        control.paused = test.paused;
        control.noFrameSkip = test.noFrameSkip;
        control.time = 0.25f;
        EndFrame(test.frameMilliseconds);
        control.Update();
        EXPECT_FLOAT_EQ(test.timeAfter, control.time);
    }
}

// Each update ends at once with a usable time, however far the time is.
TEST_F(AnimationControlTest, HugeNegativeAndNonFiniteTimes)
{
    struct Case
    {
        const char* name;
        float time;
        bool loop;
        float speed;
        std::uint64_t frameMilliseconds;
    };
    // The huge step is 1e37 per second for one second; 3e38 per second for two seconds overflows
    // float to infinity before it reaches the time. Every case must still end inside the 4-frame
    // open range.
    const Case cases[] = {
        {"huge, looping", 1e30f, true, 0.0f, 1},
        {"huge, not looping", 1e30f, false, 0.0f, 1},
        {"largest float, looping", std::numeric_limits<float>::max(), true, 0.0f, 1},
        {"huge step, looping", 0.0f, true, 1e37f, 1000},
        {"step overflowing to infinity", 3e38f, true, 3e38f, 2000},
        {"negative", -5.5f, true, 0.0f, 1},
        {"negative, not looping", -5.5f, false, 0.0f, 1},
        {"infinite", kInfinity, true, 0.0f, 1},
        {"minus infinity", -kInfinity, false, 0.0f, 1},
        {"NaN", kNaN, true, 0.0f, 1},
        {"NaN, playing", kNaN, false, 2.0f, 250},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        AnimationControl control(4, AnimationControl::kOpen);
        control.loop = test.loop;
        control.playing = true;
        control.speed = test.speed;
        control.time = test.time;
        EndFrame(test.frameMilliseconds);
        control.Update();
        // ASSERT stops this case at once, since the range checks after it mean nothing for a
        // non-finite time.
        ASSERT_TRUE(std::isfinite(control.time));
        EXPECT_GE(control.time, 0.0f);
        EXPECT_LE(control.time, 3.0f);
        // currentFrame must be the whole part of the stored time, so frames and time agree after
        // any repair.
        EXPECT_EQ(static_cast<std::uint32_t>(control.time), control.currentFrame);
        EXPECT_LT(control.nextFrame, 4u);
        EXPECT_TRUE(control.blend >= 0.0f && control.blend < 1.0f);
    }

    // What they become: a wrap keeps the remainder, an unusable time is 0.
    AnimationControl looping(4, AnimationControl::kOpen);
    looping.loop = true;
    looping.time = 1e10f; // 1e10 - 3 rounds back to 1e10 in float
    looping.Update();
    // The remainder of 1e10 over the span 3 of an open loop of 4 is 1, because 1e10 = 3 ×
    // 3333333333 + 1.
    EXPECT_EQ(1.0f, looping.time);
    EXPECT_EQ(1u, looping.currentFrame);

    // A negative, NaN or infinite time is reset to 0, giving frame 0 into 1; these controls keep
    // the constructor's flags.
    for (float unusable : {-5.5f, kNaN, kInfinity})
    {
        AnimationControl control(4, AnimationControl::kOpen);
        control.time = unusable;
        control.Update();
        EXPECT_EQ(0.0f, control.time) << unusable;
        EXPECT_EQ(0u, control.currentFrame);
        EXPECT_EQ(1u, control.nextFrame);
    }
}

TEST_F(AnimationControlTest, RangesAndSingleFrames)
{
    // The constructor's only range is kAll, from 0 to frameCount - 1, here 0 to 7.
    AnimationControl control(8, AnimationControl::kOpen);
    EXPECT_EQ(1u, control.GetRanges().size());
    EXPECT_EQ(0u, control.GetRanges().at(kAll).first);
    EXPECT_EQ(7u, control.GetRanges().at(kAll).second);

    // A second SetRange under id 3 replaces the first, and a reversed pair is stored as given, not
    // swapped.
    control.SetRange(3, 2, 5);
    control.SetRange(3, 6, 4);
    EXPECT_EQ(6u, control.GetRanges().at(3).first);
    EXPECT_EQ(4u, control.GetRanges().at(3).second);

    // An unknown range id is added as the single frame 0.
    control.rangeId = 9;
    control.time = 0.5f;
    control.Update();
    EXPECT_EQ(0u, control.GetRanges().at(9).first);
    EXPECT_EQ(0u, control.GetRanges().at(9).second);
    // Being a single frame, the added range finishes at once, like the one-frame case in
    // FramesAndBlendFromTheTime.
    EXPECT_TRUE(control.finished);

    // One frame, or none, leaves everything as it is.
    for (std::uint32_t frames : {1u, 0u})
    {
        // Counts of 1 and 0 both report a frame count of 1 and a kAll range of (0, 0).
        AnimationControl single(frames, AnimationControl::kClosed);
        EXPECT_EQ(1u, single.GetFrameCount());
        EXPECT_EQ(0u, single.GetRanges().at(kAll).second);
        single.playing = true;
        single.speed = 5.0f;
        single.time = 7.5f;
        single.currentFrame = 3;
        EndFrame(100);
        // With one frame Update changes nothing: 7.5 and frame 3 stay, though frame 3 is past the
        // count, and the 0.1 s at speed 5 is not added.
        single.Update();
        EXPECT_EQ(7.5f, single.time);
        EXPECT_EQ(3u, single.currentFrame);
        EXPECT_FALSE(single.finished);
    }
}

// A range replaced under the same id, or another id set directly, reaches
// the next update; a copy goes on with its own ranges.
TEST_F(AnimationControlTest, RangeChangesReachTheNextUpdate)
{
    AnimationControl control(10, AnimationControl::kOpen);
    // Range (2, 5) at 1.5 sits at 3.5: frame 3 into 4.
    control.SetRange(1, 2, 5);
    control.rangeId = 1;
    control.time = 1.5f;
    control.Update();
    EXPECT_EQ(3u, control.currentFrame);
    EXPECT_EQ(4u, control.nextFrame);

    // Replacing id 1 with (8, 6) while it stays selected counts down from 8: 0.5 sits at 7.5,
    // frame 7 into 8.
    control.SetRange(1, 8, 6);
    control.time = 0.5f;
    control.Update();
    EXPECT_EQ(7u, control.currentFrame);
    EXPECT_EQ(8u, control.nextFrame);

    // kAll at 4.25 gives frame 4 into 5.
    control.rangeId = kAll;
    control.time = 4.25f;
    control.Update();
    EXPECT_EQ(4u, control.currentFrame);
    EXPECT_EQ(5u, control.nextFrame);

    // The copy gets its own range map: changing its kAll to (0, 1) leaves control mapping 4.25 to
    // frames 4 and 5, while the copy maps 0.5 to 0 and 1.
    AnimationControl copy(control);
    copy.SetRange(kAll, 0, 1);
    control.Update();
    EXPECT_EQ(4u, control.currentFrame);
    EXPECT_EQ(5u, control.nextFrame);
    copy.time = 0.5f;
    copy.Update();
    EXPECT_EQ(0u, copy.currentFrame);
    EXPECT_EQ(1u, copy.nextFrame);
}

TEST_F(AnimationControlTest, CopyTakesEveryField)
{
    // Every field gets a distinct value so that a member the copy constructor skipped shows as a
    // mismatch.
    AnimationControl original(12, AnimationControl::kClosed);
    original.SetRange(4, 3, 9);
    original.noFrameSkip = true;
    original.speed = 2.5f;
    original.time = 1.25f;
    original.loop = true;
    original.interpolate = false;
    original.playing = true;
    original.paused = true;
    original.finished = true;
    original.rangeId = 4;
    original.currentFrame = 5;
    original.nextFrame = 6;
    original.blend = 0.125f;

    const AnimationControl copy(original);
    EXPECT_EQ(AnimationControl::kClosed, copy.GetMode());
    EXPECT_EQ(12u, copy.GetFrameCount());
    EXPECT_EQ(original.GetRanges(), copy.GetRanges());
    EXPECT_TRUE(copy.noFrameSkip);
    EXPECT_EQ(2.5f, copy.speed);
    EXPECT_EQ(1.25f, copy.time);
    EXPECT_TRUE(copy.loop);
    EXPECT_FALSE(copy.interpolate);
    EXPECT_TRUE(copy.playing);
    EXPECT_TRUE(copy.paused);
    EXPECT_TRUE(copy.finished);
    EXPECT_EQ(4u, copy.rangeId);
    EXPECT_EQ(5u, copy.currentFrame);
    EXPECT_EQ(6u, copy.nextFrame);
    EXPECT_EQ(0.125f, copy.blend);
}

namespace
{

// Presents a byte string to LoadState as a FileBinary named "state" of the string's length,
// narrowed to 32 bits.
std::unique_ptr<FileBinary> OpenMemory(std::string& bytes)
{
    return std::make_unique<FileBinary>("state", 0, static_cast<std::uint32_t>(bytes.size()),
                                        reinterpret_cast<std::uint8_t*>(bytes.data()), false,
                                        nullptr, 0, 0);
}

} // namespace

TEST_F(AnimationControlTest, StateRoundTripLeavesPausedAlone)
{
    AnimationControl saved(20, AnimationControl::kOpen);
    saved.SetRange(2, 4, 10);
    saved.speed = 12.5f;
    saved.time = 3.75f;
    saved.loop = true;
    saved.interpolate = false;
    saved.playing = true;
    saved.paused = true;
    saved.finished = true;
    saved.rangeId = 2;
    saved.currentFrame = 7;
    saved.nextFrame = 8;
    saved.blend = 0.75f;

    TempDir dir;
    {
        FileBinary file(dir.EnginePath() + L"/state.bin", true, 0, 0);
        saved.SaveState(file);
        file.Close();
    }
    // The record the test writer builds has no paused field, so pausing is not part of the saved
    // state; everything else must match byte for byte.
    AnimationStateRecord expected;
    expected.speed = 12.5f;
    expected.time = 3.75f;
    expected.loop = 1;
    expected.interpolate = 0;
    expected.playing = 1;
    expected.finished = 1;
    expected.rangeId = 2;
    expected.currentFrame = 7;
    expected.nextFrame = 8;
    expected.blend = 0.75f;
    std::string bytes = dir.ReadFile("state.bin");
    ASSERT_EQ(MakeAnimationState(expected), bytes);

    AnimationControl loaded(20, AnimationControl::kOpen);
    // loaded starts unpaused and must stay so, although saved was paused.
    loaded.paused = false;
    const auto file = OpenMemory(bytes);
    loaded.LoadState(*file);
    EXPECT_EQ(12.5f, loaded.speed);
    EXPECT_EQ(3.75f, loaded.time);
    EXPECT_TRUE(loaded.loop);
    EXPECT_FALSE(loaded.interpolate);
    EXPECT_TRUE(loaded.playing);
    EXPECT_TRUE(loaded.finished);
    EXPECT_EQ(2u, loaded.rangeId);
    EXPECT_EQ(7u, loaded.currentFrame);
    EXPECT_EQ(8u, loaded.nextFrame);
    EXPECT_EQ(0.75f, loaded.blend);
    EXPECT_FALSE(loaded.paused);
    // LoadState consumes exactly kStateSize bytes, leaving the file positioned after one record.
    EXPECT_EQ(AnimationControl::kStateSize, file->Tell());
}

TEST_F(AnimationControlTest, LoadingReadsAnyNonZeroFlagAsSet)
{
    AnimationStateRecord record;
    record.loop = 2;
    record.interpolate = 0;
    // Flags of 2, 0x80 and 0xFF all read as true and 0 as false; paused stays true because the
    // record carries no paused flag.
    record.playing = 0x80;
    record.finished = 0xFF;
    std::string bytes = MakeAnimationState(record);

    AnimationControl control(4, AnimationControl::kOpen);
    control.paused = true;
    control.LoadState(*OpenMemory(bytes));
    EXPECT_TRUE(control.loop);
    EXPECT_FALSE(control.interpolate);
    EXPECT_TRUE(control.playing);
    EXPECT_TRUE(control.finished);
    EXPECT_TRUE(control.paused);
}

TEST_F(AnimationControlTest, ShortStateChangesNothing)
{
    AnimationStateRecord record;
    record.speed = 9.0f;
    record.time = 2.0f;
    record.loop = 1;
    record.playing = 1;
    record.rangeId = 5;
    record.currentFrame = 2;
    record.nextFrame = 3;
    record.blend = 0.5f;
    // The writer drops the last byte, one short of kStateSize.
    std::string bytes = MakeAnimationState(record, AnimationStateDamage::Short);
    ASSERT_EQ(AnimationControl::kStateSize - 1, bytes.size());

    AnimationControl control(4, AnimationControl::kOpen);
    // A copy taken before the load is the reference: a short record must change no field at all,
    // not only the ones past the cut.
    const AnimationControl before(control);
    control.LoadState(*OpenMemory(bytes));
    EXPECT_EQ(before.speed, control.speed);
    EXPECT_EQ(before.time, control.time);
    EXPECT_EQ(before.loop, control.loop);
    EXPECT_EQ(before.interpolate, control.interpolate);
    EXPECT_EQ(before.playing, control.playing);
    EXPECT_EQ(before.finished, control.finished);
    EXPECT_EQ(before.rangeId, control.rangeId);
    EXPECT_EQ(before.currentFrame, control.currentFrame);
    EXPECT_EQ(before.nextFrame, control.nextFrame);
    EXPECT_EQ(before.blend, control.blend);
}

TEST_F(AnimationControlTest, RandomTimeFallsInsideTheCurrentRange)
{
    struct Case
    {
        const char* name;
        std::uint32_t rangeId;
        float span;
    };
    // The span is the distance between a range's ends whichever way it runs: all 10 frames give 9,
    // (2, 8) and (8, 2) both give 6, (4, 4) gives 0, and an id with no range also gives 0.
    const Case cases[] = {
        {"all frames", kAll, 9.0f}, {"forward", 1, 6.0f},    {"backwards", 2, 6.0f},
        {"one frame", 3, 0.0f},     {"missing id", 7, 0.0f},
    };
    for (const Case& c : cases)
    {
        AnimationControl control(10, AnimationControl::kOpen);
        control.SetRange(1, 2, 8);
        control.SetRange(2, 8, 2);
        control.SetRange(3, 4, 4);
        control.rangeId = c.rangeId;
        control.time = 123.0f;

        // Seeding 77, drawing once and seeding 77 again makes SetRandomTime draw that same unit,
        // so the expected time is span × unit and the seed afterwards must equal after.
        SetRandomSeed(77);
        const float unit = RandomUnit();
        const std::uint32_t after = GetRandomSeed();
        SetRandomSeed(77);
        control.SetRandomTime();

        EXPECT_FLOAT_EQ(c.span * unit, control.time) << c.name;
        // One draw, even for an empty span, so later draws stay in step.
        EXPECT_EQ(after, GetRandomSeed()) << c.name;
        // Four ranges still: unlike Update, SetRandomTime does not add a missing id.
        EXPECT_EQ(4u, control.GetRanges().size()) << c.name;
    }
}

// An owner that keeps to UpdateUsual while PrepareUsual and Moves allow, as
// the scene movement does, sees every field exactly as Update leaves it: over
// seeded ranges, modes, flags, times, speeds and frame times, frame by frame.
TEST_F(AnimationControlTest, UsualUpdateEqualsUpdateBitForBit)
{
    // A fixed linear congruential generator seeded 7 makes every run repeatable; each draw takes
    // the bits above the lowest 8 before reducing mod n.
    std::uint32_t seed = 7;
    auto next = [&seed](std::size_t n)
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::uint32_t>((seed >> 8) % n);
    };
    // Times include -0.0, NaN and infinity, and speeds include 0, negative, tiny, huge and NaN, so
    // both paths must repair the same bad inputs in the same way.
    const float times[] = {0.0f,  0.25f, 0.7f,   1.999f, 2.0f,     5.5f,
                           -0.5f, -0.0f, 1.0e6f, kNaN,   kInfinity};
    const float speeds[] = {0.5f, 4.0f, 70.0f / 120.0f, 1.5f, 0.0f, 1.0e-5f, -3.0f, 1.0e9f, kNaN};
    // 20 is listed twice so it is drawn twice as often.
    const std::uint64_t frames[] = {1, 2, 16, 20, 20, 33, 250, 5000};
    // Compares raw bits, so a NaN matches only an identical NaN and -0.0 does not match 0.0;
    // ordinary float equality would reject the first and hide the second.
    auto bits = [](float value)
    {
        std::uint32_t out;
        std::memcpy(&out, &value, sizeof out);
        return out;
    };
    int usualSteps = 0;
    for (int run = 0; run < 400; ++run)
    {
        SCOPED_TRACE(testing::Message() << "run " << run);
        const std::uint32_t count = 1 + next(6);
        AnimationControl control(count, next(2) == 0 ? AnimationControl::kOpen
                                                     : AnimationControl::kClosed);
        if (next(3) != 0)
        {
            // Reversed ranges and ones past the count too.
            control.SetRange(1, next(count + 1), next(count + 1));
            control.rangeId = 1;
        }
        // Mostly the usual state, so its step runs often.
        control.loop = next(4) != 0;
        control.interpolate = next(8) != 0;
        control.playing = next(8) != 0;
        control.paused = next(8) == 0;
        control.noFrameSkip = next(8) == 0;
        control.time = times[next(std::size(times))];
        control.speed = speeds[next(std::size(speeds))];
        // usual begins as an exact copy and is then driven through the fast path wherever it is
        // allowed.
        AnimationControl usual = control;
        // The fast path is entered only when PrepareUsual accepts the state and Moves accepts the
        // speed; otherwise the full Update runs.
        bool prepared = usual.PrepareUsual() && AnimationControl::Moves(usual.speed);
        for (int frame = 0; frame < 40; ++frame)
        {
            EndFrame(frames[next(std::size(frames))]);
            control.Update();
            if (prepared)
            {
                // UpdateUsual's result says whether the next frame may use it again; once false,
                // the next frame falls back to Update and asks PrepareUsual again.
                prepared = usual.UpdateUsual();
                ++usualSteps;
            }
            else
            {
                usual.Update();
                prepared = usual.PrepareUsual() && AnimationControl::Moves(usual.speed);
            }
            ASSERT_EQ(bits(control.time), bits(usual.time)) << "frame " << frame;
            ASSERT_EQ(bits(control.blend), bits(usual.blend)) << "frame " << frame;
            ASSERT_EQ(control.currentFrame, usual.currentFrame) << "frame " << frame;
            ASSERT_EQ(control.nextFrame, usual.nextFrame) << "frame " << frame;
            ASSERT_EQ(control.playing, usual.playing) << "frame " << frame;
            ASSERT_EQ(control.finished, usual.finished) << "frame " << frame;
        }
    }
    // The usual step did run, not only the fallback.
    EXPECT_GT(usualSteps, 1000);
}
