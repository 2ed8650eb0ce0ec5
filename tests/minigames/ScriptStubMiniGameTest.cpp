/*
 * Tests a minigame that completes only through a script variable named by its entry's
 * complete_mini_game_variable attribute. Each test builds a MiniGameHarness, prepares the "stub"
 * entry of type "script_stub", opens it and steps frames. The table test checks two things: a
 * non-empty variable such as "yes", "0" or "x", or a skip through Complete(true), completes the
 * game exactly once; and the completion writes "1" back to the variable and, unless the completion
 * was a skip alone, to the reported variable. The other tests check that the completed flag comes
 * back from base_info.mgs in a new run, and that an entry without the attribute aborts on Open.
 */
#include "game/minigames/ScriptStubMiniGame.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "quests/GameplayProgress.h"
#include "quests/MiniGameBase.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"

using namespace TestSupport;

namespace
{

constexpr const char* kName = "stub";
constexpr const char* kVariable = "stub_solved";
// Variable where a completion is reported; the rows expect "1" there after a completion by the
// variable and nothing after a skip alone.
constexpr const char* kReported = "_complete_mini_game-stub";

// Fixture for the persistence test; SetUp prepares the same entry that the table test prepares for
// each row.
class ScriptStubMiniGameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_harness = std::make_unique<MiniGameHarness>();
        // An ASSERT in SetUp ends the test before Prepare when the harness could not start.
        ASSERT_TRUE(m_harness->Ok());
        m_harness->Prepare(kName, "script_stub", {{"complete_mini_game_variable", kVariable}});
    }

    std::unique_ptr<MiniGameHarness> m_harness;
};

} // namespace

// Each row gets its own harness, so no variable, flag or completion count carries over from an
// earlier row.
TEST(ScriptStubMiniGame, TheVariableOrASkipCompletesItOnce)
{
    enum class Action
    {
        None,
        Set,
        Skip,
    };
    // Worked row: "skipped after it was set" opens with the variable at "1", so the game completes
    // before Complete(true) arrives; skipped stays false, and both the variable and the report
    // read "1".
    const struct
    {
        const char* name;
        const char* before; // the variable's value when the minigame opens
        Action action;      // after the first frame
        const char* value;  // what Set writes
        // Expected IsCompleted after the frames; IsActive is expected to be its opposite.
        bool completed;
        bool skipped;
        // Expected value of kReported; empty when the game was skipped without the variable or
        // never completed.
        const char* reported;
    } rows[] = {
        {"running", "", Action::None, "", false, false, ""},
        {"set before opening", "yes", Action::None, "", true, false, "1"},
        {"set to 0 while open", "", Action::Set, "0", true, false, "1"},
        {"set while open", "", Action::Set, "x", true, false, "1"},
        {"skipped", "", Action::Skip, "", true, true, ""},
        {"skipped after it was set", "1", Action::Skip, "", true, false, "1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        MiniGameHarness harness;
        ASSERT_TRUE(harness.Ok());
        harness.Prepare(kName, "script_stub", {{"complete_mini_game_variable", kVariable}});
        // The variable is set before Open, to "" in most rows, so this is the value the game finds
        // when it opens.
        harness.SetVar(kVariable, row.before);
        harness.Open();
        // One frame runs before the action, so Set and Skip happen while the game is already
        // running.
        harness.Step();
        if (row.action == Action::Set)
            harness.SetVar(kVariable, row.value);
        else if (row.action == Action::Skip)
            harness.Game()->Complete(true);
        // Three frames give the game time to see the variable and complete.
        harness.Step(3);
        VovizUrozez::MiniGameBase& game = *harness.Game();
        EXPECT_EQ(row.completed, game.IsCompleted());
        EXPECT_EQ(row.skipped, game.WasSkipped());
        EXPECT_EQ(!row.completed, game.IsActive());
        // A completion rewrites the variable to "1" whatever set it, so "0" and "x" both read back
        // as "1"; a game still open leaves the opening value alone.
        EXPECT_EQ(row.completed ? "1" : row.before, harness.Var(kVariable));
        EXPECT_EQ(row.reported, harness.Var(kReported));
        // One completion call per completed row, whether the completion came from the variable or
        // from the skip.
        EXPECT_EQ(row.completed ? 1u : 0u, harness.CompleteCalls());
        // The stub's text is expected exactly once in every row, completed or not.
        EXPECT_EQ(1u, harness.CountText(L"SCRIPT STUB TEST"));

        // Clearing the variable afterwards changes nothing.
        harness.SetVar(kVariable, "");
        harness.Step(2);
        EXPECT_EQ(row.completed, game.IsCompleted());
        EXPECT_EQ(row.completed ? 1u : 0u, harness.CompleteCalls());
    }
}

// The first run completes through the variable, closes and saves; the second run gets only the
// saved flags, so its completion must come from base_info.mgs.
TEST_F(ScriptStubMiniGameTest, CompletionSurvivesClosingAndTheSavedGame)
{
    m_harness->Open();
    m_harness->SetVar(kVariable, "1");
    m_harness->Step();
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    // Only the first of the three saved flags is set.
    EXPECT_EQ(MiniGameStateWriter::BaseInfo(true, false, false),
              m_harness->ReadStateFile(kName, "base_info.mgs"));

    // Another run of the program: the flags come from the file.
    m_harness.reset();
    MiniGameHarness restarted;
    ASSERT_TRUE(restarted.Ok());
    restarted.Prepare(kName, "script_stub", {{"complete_mini_game_variable", kVariable}});
    // The second run writes flags equal to those the first run saved, before it opens.
    restarted.WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(1, 0, 0));
    restarted.Open();
    restarted.Step(2);
    EXPECT_TRUE(restarted.Game()->IsCompleted());
    // A game restored as completed makes no new completion call and writes nothing to the
    // variable, which stays empty in this run.
    EXPECT_EQ(0u, restarted.CompleteCalls());
    EXPECT_EQ("", restarted.Var(kVariable));
}

TEST(ScriptStubMiniGame, AnEntryWithoutItsVariableAborts)
{
    MiniGameHarness harness;
    ASSERT_TRUE(harness.Ok());
    // Prepared without attributes, so Open has no variable to watch and aborts; AbortMessage runs
    // the lambda and returns the abort text.
    harness.Prepare(kName, "script_stub");
    EXPECT_EQ(L"Mini game 'stub' has no 'complete_mini_game_variable' attribute!",
              SceneTestSystem::AbortMessage([&] { harness.Open(); }));
}
