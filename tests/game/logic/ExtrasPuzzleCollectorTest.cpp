/*
 * Tests a collector that reads a piece number from a scene variable on each Update, keeps it
 * zero-based in a found set, reports an achievement with the piece's id, and raises an
 * all-collected flag when the forty-fifth distinct piece arrives. The fixture binds the collector
 * to its own variable manager and captures the log. Each test sets the collected variable, calls
 * Update, and then checks the variables, the found set and the log. The last test saves the set as
 * forty-five flags and loads it back.
 */
#include "game/logic/ExtrasPuzzleCollector.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/StringUtils.h"
#include "game/shell/ExtrasPuzzleCollectorState.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/ScopedServices.h"

using TheGame::ExtrasPuzzleCollector;

namespace
{

class ExtrasPuzzleCollectorTest : public ::testing::Test
{
protected:
    // Bind must come before any Update, because Update reads and writes only the bound variables.
    void SetUp() override { m_collector.Bind(m_variables); }

    // Collects the piece named by text in one frame.
    void Collect(const std::string& text)
    {
        m_variables.SetVar(ExtrasPuzzleCollector::kCollectedVariable, text);
        m_collector.Update();
    }
    std::string Var(const char* name) const { return m_variables.GetVar(name); }

    TestSupport::ScopedLog m_log;
    SceneTools::SceneVariableManager m_variables;
    ExtrasPuzzleCollector m_collector;
};

} // namespace

TEST_F(ExtrasPuzzleCollectorTest, OnlyPieceNumbersCountAndEachOnce)
{
    struct Case
    {
        const char* text;
        // The achievement id reported; empty when the piece is refused.
        const char* id;
        std::size_t found;
    };
    const Case cases[] = {
        {"7", "7", 1},   {"7", "7", 1}, {"07", "7", 1},         {"abc", "", 1},
        {"0", "", 1},    {"46", "", 1}, {" 7", "", 1},          {"-1", "", 1},
        {"45", "45", 2}, {"1", "1", 3}, {"99999999999", "", 3},
    };
    // All rows share one collector, so the found count grows through the table. A repeated "7" and
    // "07" are reported again but leave the set at one entry. Text with a sign, a space or letters
    // is refused and logged, and so is a number outside 1..45 or one too large to parse.
    for (const Case& expected : cases)
    {
        SCOPED_TRACE(expected.text);
        // Both outputs are cleared first, so each row sees only its own report.
        m_variables.SetVar(ExtrasPuzzleCollector::kAchievementVariable, "");
        m_variables.SetVar(ExtrasPuzzleCollector::kAchievementIdVariable, "");
        Collect(expected.text);
        EXPECT_EQ("", Var(ExtrasPuzzleCollector::kCollectedVariable));
        const bool counted = expected.id[0] != '\0';
        EXPECT_EQ(counted ? "1" : "", Var(ExtrasPuzzleCollector::kAchievementVariable));
        EXPECT_EQ(expected.id, Var(ExtrasPuzzleCollector::kAchievementIdVariable));
        EXPECT_EQ(expected.found, m_collector.GetFound().size());
        EXPECT_EQ(!counted, m_log.Contains(L"Extras puzzle: refused piece '" +
                                           ZephraEngine::NarrowToWide(expected.text) + L"'"));
        EXPECT_EQ("", Var(ExtrasPuzzleCollector::kAllCollectedVariable));
    }
    // Pieces 1, 7 and 45 are kept zero-based as 0, 6 and 44.
    EXPECT_EQ((std::set<std::uint32_t>{0, 6, 44}), m_collector.GetFound());

    // An empty variable is no piece.
    m_variables.SetVar(ExtrasPuzzleCollector::kAchievementVariable, "");
    m_collector.Update();
    EXPECT_EQ("", Var(ExtrasPuzzleCollector::kAchievementVariable));
}

TEST_F(ExtrasPuzzleCollectorTest, TheFortyFifthPieceCompletesThePuzzleOnce)
{
    for (int piece = 1; piece <= 44; ++piece)
        Collect(std::to_string(piece));
    EXPECT_EQ(44u, m_collector.GetFound().size());
    EXPECT_EQ("", Var(ExtrasPuzzleCollector::kAllCollectedVariable));
    Collect("45");
    // The flag rises only once the set holds all forty-five pieces.
    EXPECT_EQ("1", Var(ExtrasPuzzleCollector::kAllCollectedVariable));
    // Found again, or refused: the flag a script cleared stays clear.
    m_variables.SetVar(ExtrasPuzzleCollector::kAllCollectedVariable, "");
    for (const char* text : {"45", "46", "abc"})
        Collect(text);
    EXPECT_EQ(45u, m_collector.GetFound().size());
    EXPECT_EQ("", Var(ExtrasPuzzleCollector::kAllCollectedVariable));
}

TEST_F(ExtrasPuzzleCollectorTest, PiecesAreStoredAsFortyFiveFlags)
{
    Collect("1");
    Collect("45");
    TheGame::ExtrasPuzzleCollectorState state;
    state.values = {9, 9};
    // Store replaces whatever the state held, here two stale values, with one flag per piece.
    m_collector.StoreCollectedPieces(state);
    ASSERT_EQ(45u, state.values.size());
    for (std::size_t i = 0; i < 45; ++i)
        EXPECT_EQ(i == 0 || i == 44 ? 1 : 0, state.values[i]) << i;

    // A state whose size is not forty-five empties the found set instead of loading part of it.
    for (const std::size_t count : {44u, 46u, 0u})
    {
        SCOPED_TRACE(count);
        TheGame::ExtrasPuzzleCollectorState other;
        other.values.assign(count, 1);
        m_collector.LoadCollectedPieces(other);
        EXPECT_TRUE(m_collector.GetFound().empty());
    }
    // Any nonzero flag counts as found, so the 7 at index 3 loads as piece 4.
    state.values[3] = 7;
    m_collector.LoadCollectedPieces(state);
    EXPECT_EQ((std::set<std::uint32_t>{0, 3, 44}), m_collector.GetFound());
}
