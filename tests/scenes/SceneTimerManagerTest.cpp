/*
 * Tests scene timers: how durations are chosen, how timers elapse and are purged frame by frame,
 * and how a manager's timers are saved and loaded. The fixture installs its own engine
 * TimerManager as the global instance for its lifetime. Its Frame advances the fake clock, updates
 * the engine timers and then advances the scene timers, in that order. Exact millisecond frames
 * let the float checks use EXPECT_EQ.
 */
#include "scenes/SceneTimerManager.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/TimerManager.h"
#include "scenes/SceneTimerManagerState.h"
#include "tests/support/FakeClock.h"

using namespace SceneTools;

namespace
{

// Frames of a whole number of milliseconds, exact in binary.
class SceneTimerFrames : public testing::Test
{
protected:
    // The global is set in the constructor and cleared in the destructor, so it never points at a
    // destroyed manager.
    SceneTimerFrames() { ZephraEngine::TimerManager::instance = &m_timers; }
    ~SceneTimerFrames() override { ZephraEngine::TimerManager::instance = nullptr; }

    void Frame(std::uint64_t milliseconds)
    {
        m_clock.AdvanceMilliseconds(milliseconds);
        m_timers.Update();
        m_scene.Advance();
    }

    TestSupport::FakeClock m_clock;
    ZephraEngine::TimerManager m_timers;
    SceneTimerManager m_scene;
};

} // namespace

TEST(SceneTimer, DurationsFromOneOrTwoBounds)
{
    struct Case
    {
        float minimum;
        float maximum;
        float expected;
    };
    // A maximum of 0, a maximum almost equal to the minimum, and a tiny maximum below the minimum
    // each give the fixed minimum.
    const Case cases[] = {
        {5.0f, 0.0f, 5.0f},
        {2.0f, 2.00005f, 2.0f},
        {3.0f, 0.0001f, 3.0f},
    };
    for (const Case& c : cases)
    {
        SceneTimer timer;
        timer.SetDuration(c.minimum, c.maximum);
        EXPECT_EQ(c.expected, timer.duration) << c.minimum << ".." << c.maximum;
    }

    // A range draws from the global generator, reproducibly.
    ZephraEngine::SetRandomSeed(1234);
    const float expected = ZephraEngine::RandomBetween(1.0f, 3.0f);
    ZephraEngine::SetRandomSeed(1234);
    SceneTimer drawn;
    drawn.SetDuration(1.0f, 3.0f);
    EXPECT_EQ(expected, drawn.duration);
    EXPECT_GE(drawn.duration, 1.0f);
    EXPECT_LE(drawn.duration, 3.0f);
}

TEST_F(SceneTimerFrames, ATimerRunsOutForOneFrameThenIsGone)
{
    // After 0.5 s the timer has not run out, and purging leaves it. At 1.25 s it has elapsed with
    // an overshoot of 0.25, and the next purge removes it.
    m_scene.CreateTimer("door", 1.0f, 0.0f);
    Frame(500);
    EXPECT_FALSE(m_scene.IsTimerElapsed("door"));
    m_scene.PurgeElapsed();
    Frame(750);
    EXPECT_TRUE(m_scene.IsTimerElapsed("door"));
    EXPECT_EQ(0.25f, m_scene.FindTimer("door")->overshoot);
    m_scene.PurgeElapsed();
    EXPECT_EQ(nullptr, m_scene.FindTimer("door"));
    EXPECT_FALSE(m_scene.IsTimerElapsed("door"));
}

TEST_F(SceneTimerFrames, RecreatingRestartsAndZeroRunsOutAtOnce)
{
    m_scene.CreateTimer("bell", 2.0f, 0.0f);
    Frame(1500);
    // Recreating a timer resets its elapsed time to 0, so 1.5 s later it is still short of 2 s.
    m_scene.CreateTimer("bell", 2.0f, 0.0f);
    EXPECT_EQ(0.0f, m_scene.FindTimer("bell")->elapsed);
    Frame(1500);
    EXPECT_FALSE(m_scene.IsTimerElapsed("bell"));

    // A zero duration counts as elapsed at once, with no frame. The purge then removes only that
    // timer.
    m_scene.CreateTimer("now", 0.0f, 0.0f);
    EXPECT_TRUE(m_scene.IsTimerElapsed("now"));
    m_scene.PurgeElapsed();
    EXPECT_EQ(nullptr, m_scene.FindTimer("now"));
    EXPECT_NE(nullptr, m_scene.FindTimer("bell"));
}

TEST_F(SceneTimerFrames, SavedTimersComeBackInNameOrder)
{
    // Created as b then a, but the state lists a first: timers are saved in name order.
    m_scene.CreateTimer("b", 4.0f, 0.0f);
    m_scene.CreateTimer("a", 1.0f, 0.0f);
    Frame(500);
    SceneTimerManagerState state;
    m_scene.SaveState(state);
    ASSERT_EQ(2u, state.timers.size());
    EXPECT_EQ("a", state.timers[0].name);
    EXPECT_EQ(0.5f, state.timers[0].elapsed);
    EXPECT_EQ(4.0f, state.timers[1].duration);

    SceneTimerManager restored;
    restored.CreateTimer("gone", 9.0f, 0.0f);
    // LoadState replaces the existing timers, so "gone" is dropped. Timer a comes back with an
    // overshoot of 0.5 - 1 = -0.5.
    restored.LoadState(state);
    EXPECT_EQ(nullptr, restored.FindTimer("gone"));
    ASSERT_NE(nullptr, restored.FindTimer("a"));
    EXPECT_EQ(-0.5f, restored.FindTimer("a")->overshoot);
    EXPECT_EQ(0.5f, restored.FindTimer("b")->elapsed);
}
