/*
 * Tests RapidClickManager against a fake clock, with settings of penalty on, a 1.2 second window
 * and 5 misses. The cases show that a miss is only recorded when it is registered and is tested on
 * the next Update, which raises IsRapid for that one frame when five recorded misses fall within
 * the window. Time that passes during paused updates does not count toward the window. The fixture
 * installs its own TimerManager as the global instance before it creates the manager, and it
 * destroys the manager before removing that instance.
 */
#include "quests/RapidClickManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/TimerManager.h"
#include "tests/support/FakeClock.h"

using namespace VovizUrozez;

namespace
{

class RapidClickManagerTest : public testing::Test
{
protected:
    RapidClickManagerTest()
    {
        // The instance is set before the manager is built, and the manager is built in the body,
        // after every member.
        ZephraEngine::TimerManager::instance = &m_timers;
        m_manager = std::make_unique<RapidClickManager>(RapidClickSettings{true, 1.2f, 5});
    }
    ~RapidClickManagerTest() override
    {
        // The manager goes first, while the timer instance it was built with still exists.
        m_manager.reset();
        ZephraEngine::TimerManager::instance = nullptr;
    }

    // A miss at that many milliseconds of the clock, then one frame.
    bool MissAt(std::uint64_t milliseconds)
    {
        m_clock.SetMilliseconds(milliseconds);
        m_manager->RegisterMiss();
        return Update(milliseconds);
    }
    bool Update(std::uint64_t milliseconds, bool paused = false)
    {
        m_clock.SetMilliseconds(milliseconds);
        m_manager->Update(paused);
        return m_manager->IsRapid();
    }

    TestSupport::FakeClock m_clock;
    ZephraEngine::TimerManager m_timers;
    std::unique_ptr<RapidClickManager> m_manager;
};

TEST_F(RapidClickManagerTest, FiveMissesWithinTheWindowRaiseTheFlagForOneFrame)
{
    EXPECT_TRUE(m_manager->IsPenaltyOn());
    struct Case
    {
        std::vector<std::uint64_t> misses;
        bool rapid;
    };
    const std::vector<Case> cases = {
        {{0, 250, 500, 750, 1000}, true},
        {{0, 375, 750, 1125, 1500}, false},
        {{0, 250, 500, 750}, false},
    };
    // Each case starts 10 seconds after the last, so earlier misses lie far outside the window.
    std::uint64_t start = 10000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.misses.size());
        m_manager->ClearMisses();
        bool rapid = false;
        for (const std::uint64_t at : c.misses)
            rapid = MissAt(start + at);
        EXPECT_EQ(c.rapid, rapid);
        // Four misses are not tested and not dropped; five leave four.
        EXPECT_EQ(4u, m_manager->GetMisses().size());
        // A frame with no new miss drops the flag again.
        EXPECT_FALSE(Update(start + 1300));
        start += 10000;
    }
}

TEST_F(RapidClickManagerTest, PausedTimeDoesNotCount)
{
    MissAt(0);
    MissAt(250);
    MissAt(500);
    Update(600, true);
    EXPECT_FALSE(m_manager->IsRapid());
    // Five seconds pass paused; misses while paused are not tested.
    m_clock.SetMilliseconds(3000);
    m_manager->RegisterMiss();
    EXPECT_FALSE(Update(5600, true));
    EXPECT_EQ(4u, m_manager->GetMisses().size());
    EXPECT_TRUE(MissAt(5700));
    // The last miss stands at 0.6 s of unpaused time: 500 ms before the first paused frame plus
    // the 100 ms from 5600 to 5700, while the 5100 ms across the paused frames is left out.
    EXPECT_NEAR(0.6f, m_manager->GetMisses().back(), 1e-3f);
}

TEST_F(RapidClickManagerTest, TwoMissesInOneFrameDoNotEndDetection)
{
    MissAt(0);
    MissAt(100);
    MissAt(200);
    MissAt(300);
    // Two misses before one update: six in the queue.
    m_clock.SetMilliseconds(400);
    m_manager->RegisterMiss();
    m_clock.SetMilliseconds(450);
    m_manager->RegisterMiss();
    EXPECT_TRUE(Update(450));
    EXPECT_EQ(4u, m_manager->GetMisses().size());
    EXPECT_FALSE(Update(460));
    // Later quick misses raise it again; slow ones do not.
    EXPECT_TRUE(MissAt(500));
    EXPECT_FALSE(MissAt(5000));
    EXPECT_FALSE(MissAt(5100));
    EXPECT_FALSE(MissAt(5200));
    EXPECT_FALSE(MissAt(5300));
    // Five misses 100 ms apart, from 5000 to 5400, fill the window again.
    EXPECT_TRUE(MissAt(5400));
}

} // namespace
