/*
 * Tests AchievementManager: the counting of progress keys toward targets, the '|'-joined states
 * text, the revision number, logged errors, and the _achievements.ffs file. It checks the file
 * against a byte table and the support writer, and records matched by name. Damaged files and
 * failed saves must change nothing and log one error. The fixture gives each test a temporary
 * engine folder, a log to count error lines in, and helpers to register and advance three
 * achievements.
 */
#include "quests/AchievementManager.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/MessageManager.h"
#include "quests/Achievement.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/SavedGameWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace VovizUrozez;
using namespace TestSupport;
using ZephraEngine::MESSAGE_ERROR;
using ZephraEngine::MESSAGE_INFORMATION;

namespace
{

class AchievementManagerTest : public testing::Test
{
protected:
    // The engine path is written with backslashes, while the file helpers take a path relative to
    // the temporary folder; both name the same file.
    std::wstring Path() const { return m_dir.EnginePath() + L"\\p\\_achievements.ffs"; }
    void WriteFile(const std::string& bytes) const
    {
        m_dir.WriteFile("p/_achievements.ffs", bytes);
    }
    std::string ReadFile() const { return m_dir.ReadFile("p/_achievements.ffs"); }
    std::size_t Errors() { return CountLines(m_log, MESSAGE_ERROR); }
    std::wstring FirstError() { return FirstLine(m_log, MESSAGE_ERROR); }
    // name:received:current/target:keys for every achievement in order.
    static std::string Dump(const AchievementManager& manager)
    {
        std::string text;
        for (const auto& achievement : manager.GetAchievements())
        {
            // Entries look like "goal:r:1/1:a,b, ": r or -, current/target, each key followed by a
            // comma, then a space.
            text += achievement->GetName() + ":" + (achievement->IsReceived() ? "r" : "-") + ":" +
                    std::to_string(achievement->GetCurrent()) + "/" +
                    std::to_string(achievement->GetTarget()) + ":";
            for (const std::string& key : achievement->GetKeys())
                text += key + ",";
            text += " ";
        }
        return text;
    }
    // explorer (3 steps; rooms a, b counted), collector (received, target
    // -1), sleeper (untouched, 2 steps).
    static void Register(AchievementManager& manager)
    {
        manager.AddAchievement("explorer", 3);
        manager.AddAchievement("collector", -1);
        manager.AddAchievement("sleeper", 2);
    }
    static void Progress(AchievementManager& manager)
    {
        manager.SetProgress("explorer", "a");
        manager.SetProgress("explorer", "b");
        manager.SetProgress("collector", "all");
    }

    // m_dir is declared before m_files, so the file manager is built from a temporary folder that
    // already exists.
    ScopedLog m_log;
    TempDir m_dir;
    ScopedFileManager m_files{m_dir.EnginePath(), false};
};

TEST_F(AchievementManagerTest, ProgressAndStateTextFollowTheSteps)
{
    struct Step
    {
        const char* key;
        const char* state;
        bool received;
    };
    const struct
    {
        std::int32_t target;
        std::vector<Step> steps;
    } cases[] = {
        {3,
         {{nullptr, "locked", false},
          {"a", "1/3", false},
          {"a", "1/3", false},
          {"b", "2/3", false},
          {"c", "unlocked", true},
          {"d", "unlocked", true}}},
        {1, {{"a", "unlocked", true}}},
        {0, {{nullptr, "locked", false}, {"a", "unlocked", true}}},
        {-1, {{nullptr, "locked", false}, {"a", "unlocked", true}, {"b", "unlocked", true}}},
        {-5, {{"a", "unlocked", true}}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.target);
        AchievementManager manager;
        Achievement& achievement = manager.AddAchievement("goal", test.target);
        for (const Step& step : test.steps)
        {
            SCOPED_TRACE(step.key == nullptr ? "(none)" : step.key);
            if (step.key != nullptr)
                manager.SetProgress("goal", step.key);
            EXPECT_EQ(step.state, manager.GetStatesString());
            EXPECT_EQ(step.received, achievement.IsReceived());
            if (step.key != nullptr)
            {
                // The count never passes the target, even a zero or negative one; with target 3,
                // the keys c and d leave it at 3.
                EXPECT_LE(achievement.GetCurrent(), test.target);
            }
        }
    }
    // A received achievement still takes new keys; a known one counts once.
    AchievementManager manager;
    manager.AddAchievement("goal", 1);
    manager.SetProgress("goal", "a");
    manager.SetProgress("goal", "b");
    manager.SetProgress("goal", "a");
    // The second "a" is not added again, and "b" is kept after receipt, but the count stays capped
    // at 1/1.
    EXPECT_EQ("goal:r:1/1:a,b, ", Dump(manager));
}

TEST_F(AchievementManagerTest, StatesAreJoinedInRegistrationOrder)
{
    AchievementManager manager;
    // With nothing registered the text is empty, and it has no separators.
    EXPECT_EQ("", manager.GetStatesString());
    manager.AddAchievement("done", 1);
    manager.AddAchievement("half", 4);
    manager.AddAchievement("none", 2);
    manager.SetProgress("done", "x");
    manager.SetProgress("half", "x");
    manager.SetProgress("half", "y");
    EXPECT_EQ("unlocked|2/4|locked", manager.GetStatesString());
}

// The game logic rebuilds the states text only when the revision moves.
TEST_F(AchievementManagerTest, TheRevisionMovesWithEveryChangeOfState)
{
    AchievementManager manager;
    std::uint64_t last = manager.GetRevision();
    struct Step
    {
        const char* what;
        std::function<void()> change;
        // Each step says whether the revision must differ from its value after the previous step.
        bool moves;
    };
    const Step steps[] = {
        {"added", [&] { manager.AddAchievement("steps", 2); }, true},
        {"added too", [&] { manager.AddAchievement("once", -1); }, true},
        {"a step", [&] { manager.SetProgress("steps", "a"); }, true},
        {"the same step", [&] { manager.SetProgress("steps", "a"); }, false},
        {"received", [&] { manager.FindAchievement("once")->Receive("k"); }, true},
        {"received again", [&] { manager.FindAchievement("once")->Receive("k"); }, false},
        {"restored", [&] { manager.FindAchievement("steps")->Restore(false, 0, 2, {}); }, true},
        {"a state read", [&] { manager.GetStatesString(); }, false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(step.moves, manager.GetRevision() != last);
        last = manager.GetRevision();
    }
}

TEST_F(AchievementManagerTest, RegistrationAndProgressErrorsAreLogged)
{
    AchievementManager manager;
    Achievement& first = manager.AddAchievement("goal", 2);
    manager.SetProgress("goal", "a");
    m_log.Log().ClearFrameMessages();

    // Registering a name again returns the existing achievement and keeps its target of 2 rather
    // than 9.
    EXPECT_EQ(&first, &manager.AddAchievement("goal", 9));
    EXPECT_EQ(2, first.GetTarget());
    EXPECT_EQ(1u, manager.GetAchievements().size());
    EXPECT_TRUE(HasLine(m_log, L"Achievement 'goal' is already received!", MESSAGE_ERROR));

    manager.SetProgress("missing", "a");
    EXPECT_TRUE(
        HasLine(m_log, L"Can't find achievement 'missing' to set progress!", MESSAGE_ERROR));

    // A key the file could not hold is not counted.
    manager.SetProgress("goal", std::string(255, 'k'));
    manager.SetProgress("goal", std::string(254, 'k'));
    // The three errors are the duplicate name, the unknown name, and the 255-character key; the
    // 254-character key is accepted.
    EXPECT_EQ(3u, Errors());
    // The key "a" plus the 254-character key make 2, which reaches the target of 2.
    EXPECT_EQ(2, first.GetCurrent());
    EXPECT_EQ(std::string(254, 'k'), first.GetKeys().back());

    // A name the file could not hold is a fault of the code that registers it.
    manager.AddAchievement(std::string(254, 'n'), 1);
    // A 254-character name is accepted. FatalText returns "(no fatal)" unless the call raised a
    // fatal, so this checks that 255 characters do, and that nothing is added.
    EXPECT_NE(L"(no fatal)", FatalText([&] { manager.AddAchievement(std::string(255, 'n'), 1); }));
    EXPECT_EQ(2u, manager.GetAchievements().size());
}

TEST_F(AchievementManagerTest, TheFileFollowsItsByteTable)
{
    AchievementManager manager;
    Register(manager);
    Progress(manager);
    ASSERT_TRUE(manager.SaveFile(Path()));
    // Spelled out once, so the writer and the support writer cannot share a
    // mistake.
    const char golden[] = "\x09"
                          "explorer\0"
                          "\0\2\0\0\0\3\0\0\0\2\0\0\0"
                          "\2a\0\2b\0"
                          "\x0a"
                          "collector\0"
                          "\1\xff\xff\xff\xff\xff\xff\xff\xff\1\0\0\0"
                          "\4all\0"
                          "\x08"
                          "sleeper\0"
                          "\0\0\0\0\0\2\0\0\0\0\0\0\0";
    // sizeof counts the literal's closing zero, which the file does not hold.
    EXPECT_EQ(std::string(golden, sizeof golden - 1), ReadFile());
    // The support writer's records read here as name, received, current, target and keys, and it
    // must give the same bytes.
    EXPECT_EQ(AchievementsBytes({{"explorer", 0, 2, 3, {"a", "b"}},
                                 {"collector", 1, -1, -1, {"all"}},
                                 {"sleeper", 0, 0, 2, {}}}),
              ReadFile());

    AchievementManager read;
    Register(read);
    ASSERT_TRUE(read.LoadFile(Path()));
    // A manager registered the same way reads back every field the first one saved.
    EXPECT_EQ(Dump(manager), Dump(read));
    EXPECT_EQ(0u, Errors());
}

TEST_F(AchievementManagerTest, RecordsFindTheirAchievementsByName)
{
    // The file holds an unregistered "retired" record and lists the records in another order than
    // they are registered.
    WriteFile(AchievementsBytes({{"sleeper", 0, 1, 2, {"z"}},
                                 {"retired", 1, 5, 5, {"q"}},
                                 {"explorer", 1, 3, 3, {"a", "b", "c"}},
                                 {"collector", 0, 0, -1, {}}}));
    AchievementManager manager;
    // Registered in another order than the file's.
    manager.AddAchievement("collector", -1);
    manager.AddAchievement("explorer", 3);
    manager.AddAchievement("sleeper", 2);
    manager.SetProgress("collector", "kept");
    m_log.Log().ClearFrameMessages();
    ASSERT_TRUE(manager.LoadFile(Path()));
    // Counts follow the file; no keys in the file keeps the keys held.
    EXPECT_EQ("collector:-:0/-1:kept, explorer:r:3/3:a,b,c, sleeper:-:1/2:z, ", Dump(manager));
    // An unregistered record is logged as skipped, not as an error.
    EXPECT_TRUE(HasLine(m_log, L"Saved achievement 'retired' is not registered; skipped"));
    EXPECT_EQ(0u, Errors());
    EXPECT_EQ("locked|unlocked|1/2", manager.GetStatesString());
}

TEST_F(AchievementManagerTest, ADamagedFileAppliesNothingWithOneErrorLine)
{
    const std::string whole = AchievementsBytes({{"explorer", 1, 3, 3, {"a", "b", "c"}},
                                                 {"collector", 1, 0, -1, {}},
                                                 {"sleeper", 1, 2, 2, {"x", "y"}}});
    std::vector<std::pair<std::string, std::string>> cases;
    // Every prefix of a whole file is tried, from empty to one byte short.
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        cases.emplace_back("cut at " + std::to_string(cut), whole.substr(0, cut));
    // A sixth value gives a key count that differs from the keys actually written.
    cases.emplace_back("a huge key count",
                       AchievementsBytes({{"explorer", 1, 3, 3, {"a"}, 0xFFFFFFFFu},
                                          {"collector", 1, 0, -1, {}},
                                          {"sleeper", 1, 2, 2, {}}}));
    cases.emplace_back("a key count past the end",
                       AchievementsBytes({{"explorer", 1, 3, 3, {"a"}},
                                          {"collector", 1, 0, -1, {}},
                                          {"sleeper", 1, 2, 2, {"x"}, 0x7FFFFFFFu}}));
    cases.emplace_back("a name length past the end",
                       AchievementsBytes({{"explorer", 1, 3, 3, {}},
                                          {"collector", 1, 0, -1, {}},
                                          {{"sleeper", 0xFF}, 1, 2, 2, {}}}));
    cases.emplace_back("a name missing its zero",
                       AchievementsBytes({{"explorer", 1, 3, 3, {}},
                                          {"collector", 1, 0, -1, {}},
                                          {{"sleeper", 8, true}, 1, 2, 2, {}}}));
    // A file with fewer records than registered achievements counts as damaged too.
    cases.emplace_back("fewer records than registered",
                       AchievementsBytes({{"explorer", 1, 3, 3, {}}, {"collector", 1, 0, -1, {}}}));

    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        WriteFile(bytes);
        AchievementManager manager;
        Register(manager);
        Progress(manager);
        const std::string before = Dump(manager);
        m_log.Log().ClearFrameMessages();
        EXPECT_FALSE(manager.LoadFile(Path()));
        // Nothing is applied, not even the records read before the damage.
        EXPECT_EQ(before, Dump(manager));
        ASSERT_EQ(1u, Errors());
        EXPECT_NE(std::wstring::npos, FirstError().find(L"_achievements.ffs"));
    }

    // A missing file also fails, with one error.
    std::filesystem::remove(m_dir.Path() / "p/_achievements.ffs");
    AchievementManager manager;
    Register(manager);
    m_log.Log().ClearFrameMessages();
    EXPECT_FALSE(manager.LoadFile(Path()));
    EXPECT_EQ(1u, Errors());
}

TEST_F(AchievementManagerTest, OddButWholeRecordsAreRead)
{
    // An empty name (n = 0) and a name whose length byte counts no zero are
    // whole records; neither names a registered achievement.
    WriteFile(AchievementsBytes({{{"", 0, true}, 1, 1, 1, {}},
                                 {{"ghost", std::nullopt, true}, 1, 1, 1, {}},
                                 {"explorer", 0, 1, 3, {{"", 0, true}}},
                                 {"collector", 0, 0, -1, {}},
                                 {"sleeper", 0, 0, 2, {}}}));
    AchievementManager manager;
    Register(manager);
    ASSERT_TRUE(manager.LoadFile(Path()));
    // The empty key is added to explorer's keys and counted, which is why its entry shows "1/3:,".
    EXPECT_EQ("explorer:-:1/3:, collector:-:0/-1: sleeper:-:0/2: ", Dump(manager));
}

TEST_F(AchievementManagerTest, AFailedSaveKeepsTheOldFile)
{
    AchievementManager manager;
    Register(manager);
    ASSERT_TRUE(manager.SaveFile(Path()));
    const std::string old = ReadFile();
    Progress(manager);
    // The write is made to fail at several points, including at the very start.
    for (std::int64_t after : {0, 1, 20, 40})
    {
        SCOPED_TRACE(after);
        m_log.Log().ClearFrameMessages();
        compat::SetWriteFailureAfter(after);
        EXPECT_FALSE(manager.SaveFile(Path()));
        // The failure is turned off before the file is read back.
        compat::SetWriteFailureAfter(-1);
        // Each failed save leaves the earlier file's bytes, written before Progress, exactly as
        // they were.
        EXPECT_EQ(old, ReadFile());
        ASSERT_EQ(1u, Errors());
        EXPECT_NE(std::wstring::npos, FirstError().find(L"_achievements.ffs"));
    }
}

} // namespace
