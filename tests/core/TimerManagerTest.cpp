/*
 * Tests Timer and TimerManager against a FakeClock whose reading each test sets or advances, so
 * every expected time is exact. Timers come from the manager with a start time and a precision
 * flag. GetTime adds elapsed clock time scaled by speed, and pausing stops that count. The 32-bit
 * millisecond tick must give the true difference across its wrap. The manager tests check that
 * Update waits for at least a millisecond, that frames per second appear only after more than a
 * second, and that frame pacing still sees single milliseconds after hours of running.
 */
#include "engine/core/TimerManager.h"

#include <gtest/gtest.h>

#include "tests/support/FakeClock.h"

using namespace ZephraEngine;
using TestSupport::FakeClock;

namespace
{

// FakeClock counts nanoseconds, so 1000 * kMillisecond is one second.
constexpr std::uint64_t kMillisecond = 1000000;

} // namespace

TEST(Timer, PauseAndSetTime)
{
    FakeClock clock(1000 * kMillisecond);
    TimerManager timers;
    Timer* timer = timers.CreateTimer(2.0f, false);

    clock.AdvanceMilliseconds(500);
    // The timer started at 2.0 and 500 ms have passed, giving 2.5.
    EXPECT_FLOAT_EQ(2.5f, timer->GetTime());

    timer->SetPaused(true);
    clock.AdvanceMilliseconds(10000);
    EXPECT_FLOAT_EQ(2.5f, timer->GetTime()) << "paused time does not count";

    // Pausing again changes nothing, and keeps the old clock reading.
    const std::uint32_t tick = timer->lastTick;
    clock.AdvanceMilliseconds(100);
    timer->SetPaused(true);
    EXPECT_EQ(tick, timer->lastTick);

    timer->SetPaused(false);
    clock.AdvanceMilliseconds(250);
    // 2.5 before the pause plus 250 ms after it gives 2.75; the 10.1 s spent paused is left out.
    EXPECT_FLOAT_EQ(2.75f, timer->GetTime()) << "unpausing does not count the paused time";

    timer->SetTime(5.0f);
    clock.AdvanceMilliseconds(20);
    EXPECT_FLOAT_EQ(5.02f, timer->GetTime());

    // Speed scales elapsed time: 100 ms at 2x adds 0.2, taking 5.02 to 5.22.
    timer->speed = 2.0f;
    clock.AdvanceMilliseconds(100);
    EXPECT_FLOAT_EQ(5.22f, timer->GetTime());

    timers.ReleaseTimer(timer);
    // The test expects releasing a pointer the manager never made to return quietly.
    int notOurs = 0;
    timers.ReleaseTimer(reinterpret_cast<Timer*>(&notOurs));
}

TEST(Timer, MillisecondWrapGivesTheTrueDifference)
{
    // Three milliseconds before the 32-bit millisecond counter wraps.
    FakeClock clock((0x100000000ull - 3) * kMillisecond);
    for (bool highPrecision : {false, true})
    {
        clock.SetMilliseconds(0x100000000ull - 3);
        TimerManager timers;
        Timer* timer = timers.CreateTimer(0.0f, highPrecision);
        // lastTick keeps the low 32 bits of the millisecond count: 2^32 - 3 is 0xFFFFFFFD.
        EXPECT_EQ(0xFFFFFFFDu, timer->lastTick);
        clock.AdvanceMilliseconds(8);
        EXPECT_FLOAT_EQ(0.008f, timer->GetTime()) << highPrecision;
        // 2^32 + 5 keeps 5, and the unsigned 5 - 0xFFFFFFFD wraps to 8, which is the 8 ms that
        // passed.
        EXPECT_EQ(5u, timer->lastTick);
    }
}

TEST(TimerManager, UpdateWaitsForAMillisecond)
{
    FakeClock clock(5 * kMillisecond);
    TimerManager timers;
    // Each clock read now advances 0.25 ms, so the number of reads shows how long Update waited.
    clock.SetStepNanoseconds(kMillisecond / 4);
    timers.Update();
    EXPECT_GE(timers.GetFrameTime(), 0.001f);
    clock.ResetReadCount();
    timers.Update();
    EXPECT_FLOAT_EQ(0.001f, timers.GetFrameTime());
    // Four reads of 0.25 ms reach exactly 1 ms, which also makes the frame time exactly 0.001.
    EXPECT_EQ(4u, clock.GetReadCount()) << "the wait reads the clock until 1 ms has passed";
}

TEST(TimerManager, FramesPerSecondAfterMoreThanOneSecond)
{
    FakeClock clock(0);
    TimerManager timers;
    // Four frames of 250 ms make exactly one second: not yet counted.
    for (int frame = 0; frame < 4; ++frame)
    {
        clock.AdvanceMilliseconds(250);
        timers.Update();
    }
    // 1000 ms is not more than one second, so no count has been published yet.
    EXPECT_EQ(0, timers.GetFramesPerSecond());
    clock.AdvanceMilliseconds(250);
    timers.Update();
    // At 1250 ms five frames have passed, and the last frame took 250 ms.
    EXPECT_EQ(5, timers.GetFramesPerSecond());
    EXPECT_FLOAT_EQ(0.25f, timers.GetFrameTime());
}

TEST(TimerManager, KeepsPacingAfterHoursOfRunning)
{
    // Past about 32,768 s a float no longer counts single milliseconds; the
    // frame step must still see each one.
    FakeClock clock(0);
    TimerManager timers;
    clock.SetMilliseconds(40000ull * 1000);
    // At 40000 s the gap between adjacent floats is 1/256 s, so a float time cannot tell one
    // millisecond from the next.
    EXPECT_FLOAT_EQ(40000.0f, timers.GetTime());
    timers.Update();

    clock.SetStepNanoseconds(kMillisecond);
    clock.ResetReadCount();
    timers.Update();
    // The wait must notice the first 1 ms step from the clock itself, ending within two reads.
    EXPECT_LE(clock.GetReadCount(), 2u);
    EXPECT_NEAR(0.001f, timers.GetFrameTime(), 1e-5f);
}
