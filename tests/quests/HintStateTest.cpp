#include <memory>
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
    auto graph = Load({"b", "a"});
    graph->GetQuest("a")->SetSolved(true);
    EXPECT_EQ(std::string("\x01\0\0\0\x02\0\0\0"
                          "\x02"
                          "a\0\x01"
                          "\x02"
                          "b\0\0",
                          16),
              Save(*graph));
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
    EXPECT_EQ(7u, graph->GetSolvedCounted());
}

TEST_F(HintState, DamagedBlocksApplyNothing)
{
    auto graph = Load({"a", "b"});
    graph->GetQuest("b")->SetSolved(true);
    graph->CountProgress();
    const std::string whole = HintStateBytes(2, {{"a", 1}, {"b", 0}});
    std::vector<std::string> damaged;
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        damaged.push_back(whole.substr(0, cut));
    damaged.push_back(HintStateBytes(2, {{"a", 1}}, 0xFFFFFFFFu));
    damaged.push_back(HintStateBytes(2, {{"a", 1}}, 0x80000000u));
    // A length byte past the end.
    damaged.push_back(HintStateBytes(2, {{"a", 1, std::uint8_t{200}}}));
    for (const std::string& bytes : damaged)
    {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(Restore(*graph, bytes));
        EXPECT_EQ("01", Solved(*graph));
        EXPECT_EQ(1u, graph->GetSolvedCounted());
    }
}

TEST_F(HintState, WriteFailuresPassOut)
{
    auto graph = Load({"a"});
    m_files.Dir().WriteFile("state.ffs", "");
    FileBinary readOnly(m_files.Dir().EnginePath() + L"\\state.ffs", false, 1 << 20, 0);
    EXPECT_THROW(graph->SaveState(readOnly), ZephraEngine::FileError);
}
