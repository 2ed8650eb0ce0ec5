/*
 * Checks how HintSkipTimings::Fill turns a DifficultySettings profile into hint and skip timings.
 * Mode 0 gives a recharge time of 30 seconds and mode 1 gives 60, while mode 2 switches both hint
 * and skip off. Every other value tried behaves as mode 1 and logs one error per timings object.
 * The miss and sparkle switches are copied from the profile, alongside fixed window, count and
 * wait values.
 */
#include "game/logic/HintSkipTimings.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "game/shell/DifficultySettings.h"
#include "tests/support/ScopedServices.h"

using TheGame::DifficultySettings;
using TheGame::HintSkipTimings;

namespace
{

// Counts the frame messages that contain the text anywhere, not only those that match it whole.
std::size_t CountLines(TestSupport::ScopedLog& log, const std::wstring& text)
{
    const auto& lines = log.Log().GetFrameMessages();
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(),
        [&](const auto& line) { return line.text.find(text) != std::wstring::npos; }));
}

} // namespace

TEST(HintSkipTimings, ModesGiveTheirTimings)
{
    struct Case
    {
        std::int32_t mode;
        bool enabled;
        // In every row the restart time is expected to equal the recharge time.
        float recharge;
        float hintConstant;
    };
    // 3 is what a profile can hold; -1 and a huge value are damaged files.
    const Case cases[] = {
        {0, true, 30.0f, 5.0f}, {1, true, 60.0f, 5.0f},  {2, false, 0.0f, 0.0f},
        {3, true, 60.0f, 5.0f}, {-1, true, 60.0f, 5.0f}, {0x7FFFFFFF, true, 60.0f, 5.0f},
    };
    // Collects the error lines written by the unknown modes in the table.
    TestSupport::ScopedLog log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        DifficultySettings settings;
        settings.hintMode = c.mode;
        settings.skipMode = c.mode;
        HintSkipTimings timings;
        timings.Fill(settings);
        EXPECT_EQ(c.enabled, timings.hintEnabled);
        EXPECT_EQ(c.recharge, timings.hintRechargeTime);
        EXPECT_EQ(c.recharge, timings.hintRestartTime);
        EXPECT_EQ(c.hintConstant, timings.hintConstant);
        EXPECT_EQ(c.enabled, timings.skipEnabled);
        EXPECT_EQ(c.recharge, timings.skipRechargeTime);
    }
}

TEST(HintSkipTimings, MissAndSparkleSettingsFollowTheProfile)
{
    for (const bool on : {false, true})
    {
        SCOPED_TRACE(on);
        DifficultySettings settings;
        settings.hiddenObjectPenalty = on;
        settings.sparklesScenes = on;
        // Set opposite to sparklesScenes, so a mix-up of the two fields makes the test fail.
        settings.sparklesHiddenObjects = !on;
        HintSkipTimings timings;
        timings.Fill(settings);
        EXPECT_EQ(on, timings.misses.penalty);
        // The miss window, miss count and glint waits are the same whatever the profile says.
        EXPECT_EQ(1.2f, timings.misses.window);
        EXPECT_EQ(5, timings.misses.count);
        EXPECT_EQ(on, timings.sparklesScenes);
        EXPECT_EQ(6.0f, timings.glints.stepWait);
        EXPECT_EQ(9.0f, timings.glints.cycleWait);
        EXPECT_EQ(5.0f, timings.glints.firstWait);
        EXPECT_EQ(!on, timings.sparklesHiddenObjects);
    }
}

TEST(HintSkipTimings, UnknownModeIsLoggedOncePerRecordNeverFatal)
{
    TestSupport::ScopedLog log;
    DifficultySettings settings;
    settings.hintMode = 3;
    settings.skipMode = 7;
    HintSkipTimings visit;
    // Three Fills on the same object log each unknown mode only once.
    for (int frame = 0; frame < 3; ++frame)
        visit.Fill(settings);
    EXPECT_EQ(1u, CountLines(log, L"Unknown HintDifficultyMode = 3"));
    EXPECT_EQ(1u, CountLines(log, L"Unknown SkipDifficultyMode = 7"));
    // Every line logged so far is at error level.
    for (const auto& line : log.Log().GetFrameMessages())
        EXPECT_EQ(ZephraEngine::MESSAGE_ERROR, line.level);

    // The next visit has a record of its own and says it again.
    HintSkipTimings nextVisit;
    nextVisit.Fill(settings);
    EXPECT_EQ(2u, CountLines(log, L"Unknown HintDifficultyMode = 3"));

    // Known modes say nothing.
    settings.hintMode = 1;
    settings.skipMode = 2;
    HintSkipTimings quiet;
    quiet.Fill(settings);
    // There are four lines in all: the hint and skip errors of the first record and those of the
    // second. The known modes add none.
    EXPECT_EQ(4u, log.Log().GetFrameMessages().size());
}
