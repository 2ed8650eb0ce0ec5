/*
 * Checks GlintGroup's timing: the glints of a group light one at a time, and the schedule keeps
 * running even with no eligible glint, while disabled, or while inactive. Build writes a glints
 * file and makes a manager for the room location. Run steps 0.125 s frames and records every lit
 * glint per frame, counting frames from 1 on each call. From the cases, the first lighting comes
 * at 5 s, the next ones 6 s apart, and a wait of 9 s after the first glint of the list.
 */
#include "quests/GlintGroup.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "quests/Glint.h"
#include "quests/GlintManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "tests/quests/GlintTestSystem.h"

using namespace VovizUrozez;
using namespace TestSupport;

namespace
{

// What lit in which frame, as (frame number, glint).
using Lightings = std::vector<std::pair<int, std::string>>;

class GlintGroupTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_glints.Ok()); }

    GlintManager& Build(const std::vector<LevelEntry>& glints)
    {
        m_glints.WriteGlints("glints.xml", glints);
        // Each Build replaces the previous manager, so every case starts its timing from zero.
        return m_glints.Build(GlintTestSystem::Location("glints.xml"));
    }
    // Frames of 0.125 s: frame 40 ends at 5 s.
    Lightings Run(int frames, bool enabled = true)
    {
        Lightings lit;
        for (int frame = 1; frame <= frames; ++frame)
        {
            m_glints.Step(enabled);
            // Every glint is checked each frame, so two glints lit at once would both be recorded.
            for (const auto& glint : m_glints.Manager().GetGlints())
            {
                if (m_glints.IsLit(glint->GetName()))
                    lit.emplace_back(frame, glint->GetName());
            }
        }
        return lit;
    }

    GlintTestSystem m_glints;
};

// Frames 40, 88, 136 and 208 are 5, 11, 17 and 26 s. The first lighting picks the second glint,
// "b", and the wrap to "a" is followed by the 9 s wait.
TEST_F(GlintGroupTest, LightsInTurnAfterTheFirstStepAndCycleWaits)
{
    struct Case
    {
        std::vector<LevelEntry> glints;
        Lightings lit;
    };
    const std::vector<Case> cases = {
        // 5, 11, 17 s, then 9 s after the first of the list: 26 s.
        {{GlintEntry("a", "lamp"), GlintEntry("b", "cart"), GlintEntry("c", "frame/inner/chest")},
         {{40, "b"}, {88, "c"}, {136, "a"}, {208, "b"}}},
        // One glint: 5, 14, 23 s.
        {{GlintEntry("a", "lamp")}, {{40, "a"}, {112, "a"}, {184, "a"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.glints.size());
        Build(c.glints);
        EXPECT_EQ(c.lit, Run(210));
    }
}

TEST_F(GlintGroupTest, NoEligibleGlintStillResetsAndLeavesTheLastWait)
{
    // qa and qb get solved, so "solved" has no open quest, while "half" keeps the unsolved qc.
    m_glints.SetQuests("<room><qa type=\"dialog\" dialog=\"d\" glints=\"solved\"/>"
                       "<qb type=\"dialog\" dialog=\"d\" glints=\"solved|half\"/>"
                       "<qc type=\"dialog\" dialog=\"d\" glints=\"half\"/></room>");
    m_glints.Solve("qa");
    m_glints.Solve("qb");
    struct Case
    {
        std::vector<LevelEntry> glints;
        std::uint32_t index;
        float wait;
    };
    // Ineligible: all quests solved, a disabled layer, a hidden layer.
    const std::vector<Case> cases = {
        {{GlintEntry("solved", "lamp")}, 0, 9.0f},
        {{GlintEntry("solved", "lamp"), GlintEntry("off", "cupboard/shelf"),
          GlintEntry("hidden", "cart")},
         1,
         6.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.glints.size());
        GlintManager& manager = Build(c.glints);
        m_glints.Room().GetLayer("cart")->GetControl()->SetVisible(false);
        const GlintGroup& group = *manager.GetLocationGroup();
        EXPECT_TRUE(Run(39).empty());
        // 39 frames of 0.125 s are 4.875 s, just before the first lighting time.
        EXPECT_EQ(4.875f, group.GetElapsed());
        EXPECT_TRUE(Run(1).empty());
        // At 5 s the elapsed time resets even though nothing lit. The index and wait then show
        // which step was passed over: 9 s after index 0, or 6 s after index 1.
        EXPECT_EQ(0.0f, group.GetElapsed());
        EXPECT_EQ(c.index, group.GetIndex());
        EXPECT_EQ(c.wait, group.GetWait());
        m_glints.Room().GetLayer("cart")->GetControl()->SetVisible(true);
    }

    // One open quest of two keeps a glint eligible; the hidden layer shows
    // again, so both light in turn.
    Build({GlintEntry("half", "lamp"), GlintEntry("hidden", "cart")});
    // "hidden", at index 1, lights first at 5 s, then "half" 6 s later at frame 88.
    EXPECT_EQ((Lightings{{40, "hidden"}, {88, "half"}}), Run(88));
}

TEST_F(GlintGroupTest, SchedulerRunsWhileDisabledOrInactive)
{
    GlintManager& manager = Build({GlintEntry("a", "lamp"), GlintEntry("b", "cart")});
    // Opening the desk subscreen makes the location group inactive.
    m_glints.Subscreens().OpenSubscreen("desk");
    // Disabled steps still advance the schedule: "b" counts as lit at frame 40 but is not shown.
    EXPECT_EQ((Lightings{{40, "b"}}), Run(40, false));
    EXPECT_FALSE(manager.GetLocationGroup()->IsActive());
    EXPECT_FALSE(m_glints.IsShown("b"));
    // Frame numbers restart with this Run, so frame 48 is 6 s after "b". "a" lights but stays
    // hidden while the subscreen is open.
    EXPECT_EQ((Lightings{{48, "a"}}), Run(48, true));
    EXPECT_FALSE(m_glints.IsShown("a"));
}

} // namespace
