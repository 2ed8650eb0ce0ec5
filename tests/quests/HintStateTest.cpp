/*
 * Tests how QuestGraph saves its quests' solved flags to a FileBinary block and restores them, and
 * checks that the progress counts it keeps stay right. The fixture builds a graph of dialog quests
 * from a list of names. Save writes the graph's state to a file and reads the bytes back. Restore
 * writes given bytes and loads them, returning false when loading throws FileError. Solved renders
 * the flags in the graph's iteration order, which these tests expect to follow the names.
 */
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "quests/QuestGraph.h"
#include "scenes/SceneVariableManager.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/HintStateWriter.h"
#include "tests/support/QuestXml.h"

using namespace VovizUrozez;
using namespace TestSupport;
using ZephraEngine::FileBinary;

namespace
{

class HintState : public testing::Test
{
protected:
    std::unique_ptr<QuestGraph> Load(const std::vector<std::string>& names)
    {
        std::string body = "<s>";
        for (const std::string& name : names)
            body += "<" + name + " type=\"dialog\" dialog=\"d\"/>";
        return std::make_unique<QuestGraph>(m_variables,
                                            m_files.WriteQuests(QuestFile("f", body + "</s>")));
    }
    std::string Save(QuestGraph& graph)
    {
        {
            FileBinary stream(m_files.Dir().EnginePath() + L"\\state.ffs", true, 1 << 20, 0);
            graph.SaveState(stream);
            stream.Close();
        }
        return m_files.Dir().ReadFile("state.ffs");
    }
    // Loads bytes into graph; false when it threw FileError.
    bool Restore(QuestGraph& graph, const std::string& bytes)
    {
        m_files.Dir().WriteFile("state.ffs", bytes);
        FileBinary stream(m_files.Dir().EnginePath() + L"\\state.ffs", false, 1 << 20, 0);
        try
        {
            graph.LoadState(stream);
        }
        catch (const ZephraEngine::FileError&)
        {
            return false;
        }
        return true;
    }
    static std::string Solved(const QuestGraph& graph)
    {
        std::string flags;
        // One character per quest in GetQuests order: for quests a and b with only a solved, this
        // gives "10".
        for (const auto& [name, quest] : graph.GetQuests())
            flags += quest->IsSolved() ? '1' : '0';
        return flags;
    }

    ScopedLog m_log;
    QuestXml m_files;
    SceneTools::SceneVariableManager m_variables;
};

} // namespace

TEST_F(HintState, WritesTheGoldenBlockInNameOrder)
{
    // b is declared before a, yet the saved block must list a first.
    auto graph = Load({"b", "a"});
    graph->GetQuest("a")->SetSolved(true);
    EXPECT_EQ(std::string("\x01\0\0\0\x02\0\0\0"
                          "\x02"
                          "a\0\x01"
                          "\x02"
                          "b\0\0",
                          16),
              Save(*graph));
    // Restoring the same bytes into a fresh graph must give the same flags and a solved count of
    // one.
    auto restored = Load({"b", "a"});
    ASSERT_TRUE(Restore(*restored, std::string("\x01\0\0\0\x02\0\0\0\x02"
                                               "a\0\x01\x02"
                                               "b\0\0",
                                               16)));
    EXPECT_EQ("10", Solved(*restored));
    EXPECT_EQ(1u, restored->GetSolvedCounted());
}

TEST_F(HintState, RoundTripsLongAndUtf8Names)
{
    // A name at the longest allowed length and a UTF-8 name must both come back unchanged.
    const std::string longest(QuestGraph::kMaxQuestNameLength, 'n');
    const std::vector<std::string> names = {"\xC3\xA9t\xC3\xA9", longest, "z"};
    auto graph = Load(names);
    graph->GetQuest(longest)->SetSolved(true);
    graph->GetQuest("z")->SetSolved(true);
    const std::string bytes = Save(*graph);
    auto restored = Load(names);
    ASSERT_TRUE(Restore(*restored, bytes));
    EXPECT_EQ(Solved(*graph), Solved(*restored));
    EXPECT_EQ(2u, restored->GetSolvedCounted());
}

TEST_F(HintState, ReadsOddRecordsAsTheFormatSays)
{
    auto graph = Load({"a", "b", "c", "d", "e"});
    graph->GetQuest("e")->SetSolved(true);
    // Trace: the empty name and "gone" are skipped, flag 2 marks a solved, and b is read without
    // its zero byte. c's later 0 replaces its 1, and d's name stops at the embedded zero. That
    // gives a1 b1 c0 d1, with e left untouched.
    ASSERT_TRUE(Restore(*graph, HintStateBytes(7, {
                                                      {"", 1, std::uint8_t{0}},     // L = 0
                                                      {"gone", 1},                  // unknown
                                                      {"a", 2},                     // flag 2
                                                      {"b", 1, std::nullopt, true}, // no zero byte
                                                      {"c", 1},
                                                      {"c", 0}, // the last wins
                                                      {std::string("d\0x", 3), 1,
                                                       std::uint8_t{4}}, // name ends at 0
                                                  })));
    // e is not in the file and keeps its flag.
    EXPECT_EQ("11011", Solved(*graph));
    // The solved count is the 7 passed to HintStateBytes, not the four solved flags, because
    // restoring takes the stored count as it is.
    EXPECT_EQ(7u, graph->GetSolvedCounted());
}

TEST_F(HintState, DamagedBlocksApplyNothing)
{
    auto graph = Load({"a", "b"});
    graph->GetQuest("b")->SetSolved(true);
    // Counting first makes the solved count 1, the value every rejected block must leave in place.
    graph->CountProgress();
    const std::string whole = HintStateBytes(2, {{"a", 1}, {"b", 0}});
    std::vector<std::string> damaged;
    // Every prefix of a valid block, from empty to one byte short, counts as damaged.
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        damaged.push_back(whole.substr(0, cut));
    damaged.push_back(HintStateBytes(2, {{"a", 1}}, 0xFFFFFFFFu));
    damaged.push_back(HintStateBytes(2, {{"a", 1}}, 0x80000000u));
    // A length byte past the end.
    damaged.push_back(HintStateBytes(2, {{"a", 1, std::uint8_t{200}}}));
    for (const std::string& bytes : damaged)
    {
        SCOPED_TRACE(bytes.size());
        // Loading must throw FileError and apply no record. A whole block would solve a and clear
        // b, yet the flags must stay "01".
        EXPECT_FALSE(Restore(*graph, bytes));
        EXPECT_EQ("01", Solved(*graph));
        EXPECT_EQ(1u, graph->GetSolvedCounted());
    }
}

TEST_F(HintState, WriteFailuresPassOut)
{
    auto graph = Load({"a"});
    m_files.Dir().WriteFile("state.ffs", "");
    // The stream is opened with the flag used for reading, so writing to it fails and SaveState
    // must let the FileError out.
    FileBinary readOnly(m_files.Dir().EnginePath() + L"\\state.ffs", false, 1 << 20, 0);
    EXPECT_THROW(graph->SaveState(readOnly), ZephraEngine::FileError);
}

// The graph keeps its counts as flags change; a recount must still agree with
// a walk over every quest after any mix of changes, loaded states and resets.
TEST_F(HintState, KeptProgressCountsMatchAFreshWalk)
{
    // Every fourth quest is a condition quest on variable v<i> and every third is left out of
    // progress, so q0 is both.
    constexpr int kQuests = 40;
    std::string body = "<s>";
    for (int i = 0; i < kQuests; ++i)
    {
        const std::string name = "q" + std::to_string(i);
        body += "<" + name;
        if (i % 4 == 0)
            body += " type=\"condition\" highlight_layer=\"l\" condition=\"v" + std::to_string(i) +
                    "='1'\"";
        else
            body += " type=\"dialog\" dialog=\"d\"";
        if (i % 3 == 0)
            body += " ignore_for_game_progress=\"1\"";
        body += "/>";
    }
    const std::string path = m_files.WriteQuests(QuestFile("q1", body + "</s>"));
    auto graph = std::make_unique<QuestGraph>(m_variables, path);

    // A fixed seed makes all 600 steps the same on every run, so a failing step number can be
    // replayed.
    std::mt19937 random(29034);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto quest = [&] { return "q" + std::to_string(below(kQuests)); };
    for (int step = 0; step < 600; ++step)
    {
        SCOPED_TRACE(step);
        // Ten outcomes weight the actions: four set a flag, two change a condition variable, two
        // restore a random block, one saves and restores, and one rebuilds the graph.
        switch (below(10))
        {
        case 0:
        case 1:
        case 2:
        case 3:
            graph->GetQuest(quest())->SetSolved(below(2) == 1);
            break;
        case 4:
        case 5:
            // below(10) * 4 gives only the condition quests' variables, v0 to v36.
            m_variables.SetVar("v" + std::to_string(below(kQuests / 4) * 4),
                               below(2) == 1 ? "1" : "0");
            graph->UpdateAvailability();
            break;
        case 6:
        case 7:
        {
            // Repeated names, unknown names and a cut block among them.
            std::vector<HintStateRecord> records;
            for (int i = below(12); i > 0; --i)
                records.emplace_back(below(8) == 0 ? "gone" : quest(),
                                     static_cast<std::uint8_t>(below(3)));
            // The block gets a random count field, and a quarter of blocks are cut short.
            // Restore's result is ignored, because a rejected block must leave the graph unchanged
            // anyway.
            std::string bytes = HintStateBytes(below(100), records);
            if (below(4) == 0)
                bytes.resize(static_cast<std::size_t>(below(static_cast<int>(bytes.size()))));
            Restore(*graph, bytes);
            break;
        }
        case 8:
            graph->CountProgress();
            Restore(*graph, Save(*graph));
            break;
        default:
            // A reset builds the gameplay's graph anew.
            graph = std::make_unique<QuestGraph>(m_variables, path);
            graph->UpdateAvailability();
            break;
        }
        // Reference counts from a fresh walk over every quest not ignored for progress.
        std::uint32_t counted = 0;
        std::uint32_t solved = 0;
        for (const auto& [name, item] : graph->GetQuests())
        {
            if (item->IsIgnoredForGameProgress())
                continue;
            ++counted;
            solved += item->IsSolved() ? 1u : 0u;
        }
        // CountProgress must bring the kept counts back to the walk's values, even after a restore
        // took an arbitrary count from the block.
        graph->CountProgress();
        ASSERT_EQ(counted, graph->GetCounted());
        ASSERT_EQ(solved, graph->GetSolvedCounted());
    }
}
