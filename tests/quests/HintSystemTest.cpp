/*
 * Tests how HintSystem answers a hint request on a location, using a quest file and a navigation
 * file. The fixture writes both files, builds the system and clears the log. Ask clears the log
 * again before each query, so Lines holds only that query's messages. The tests follow the search
 * in order: an open quest on the location itself, then the nearest location with work, then the
 * ways from the final quest back through the quests that lock them. Further tests cover fatal
 * errors for unknown locations and the events that solve quests.
 */
#include "quests/HintSystem.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/SceneVariableManager.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/QuestXml.h"

using namespace VovizUrozez;
using namespace TestSupport;
using ZephraEngine::MESSAGE_ERROR;
using ZephraEngine::MESSAGE_INFORMATION;
using ZephraEngine::MESSAGE_WARNING;

namespace
{

class HintQuery : public testing::Test
{
protected:
    HintSystem& Load(const std::string& finalQuest, const std::string& quests,
                     const std::string& navigation)
    {
        const std::string questPath = m_files.WriteQuests(QuestFile(finalQuest, quests));
        const std::string navigationPath = m_files.WriteNavigation(NavigationFile(navigation));
        m_hints = std::make_unique<HintSystem>(m_variables, navigationPath, questPath);
        m_log.Log().ClearFrameMessages();
        return *m_hints;
    }
    HintResult Ask(const std::string& location)
    {
        m_log.Log().ClearFrameMessages();
        HintResult result;
        m_hints->GetHint(location, result);
        return result;
    }
    void Solve(const std::string& name)
    {
        // Solving goes straight to the quest graph, so the next query sees the flag without any
        // event.
        m_hints->GetQuestGraph().GetQuest(name)->SetSolved(true);
    }
    // Every line of the last query, as "<level>:<text>".
    std::vector<std::wstring> Lines()
    {
        std::vector<std::wstring> lines;
        for (const auto& message : m_log.Log().GetFrameMessages())
            lines.push_back(std::to_wstring(message.level) + L":" + message.text);
        return lines;
    }

    ScopedLog m_log;
    QuestXml m_files;
    SceneTools::SceneVariableManager m_variables;
    std::unique_ptr<HintSystem> m_hints;
};

std::string Dialog(const std::string& name, const std::string& extra = "")
{
    // Builds a dialog quest whose hint layer is at_<name>; extra adds attributes such as priority.
    return "<" + name + " type=\"dialog\" dialog=\"d_" + name + "\" highlight_layer=\"at_" + name +
           "\"" + extra + "/>";
}

} // namespace

TEST_F(HintQuery, FirstStrategyTakesTheHighestPriorityOnTheLocation)
{
    const struct
    {
        std::string quests;
        std::string layer;
    } cases[] = {
        {Dialog("x") + Dialog("y"), "at_x"},
        {Dialog("x") + Dialog("y", " priority=\"0.7\""), "at_y"},
        {Dialog("z", " priority=\"9\" inactive_for_current_scene_search=\"1\"") + Dialog("x"),
         "at_x"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.layer);
        Load("f", "<A>" + test.quests + "</A><B>" + Dialog("f") + "</B>", "<A/><B/>");
        const HintResult result = Ask("A");
        EXPECT_EQ(test.layer, result.layer);
        EXPECT_TRUE(result.wasteHint);
    }
    // Only the last case's query is in the log, because Ask clears it first.
    EXPECT_EQ((std::vector<std::wstring>{
                  L"0:Found quest 'x' with priority 0.500000 on scene 'A'.",
              }),
              Lines());

    // A collect quest without a layer points at its item; it spends the charge.
    Load("f", "<A><c type=\"inventory_item\" inventory_item=\"key\"/>" + Dialog("f") + "</A>",
         "<A/>");
    const HintResult collect = Ask("A");
    EXPECT_EQ("key", collect.layer);
    EXPECT_TRUE(collect.wasteHint);
    // The final quest depends on nothing: it is open too, declared later.
    EXPECT_EQ(2u, Lines().size());

    Solve("f");
    // Once the final quest is solved, the answer is empty and nothing is logged.
    EXPECT_EQ("", Ask("A").layer);
    EXPECT_TRUE(Lines().empty());
    // Solved final quest: not even an unknown location is looked up.
    EXPECT_EQ("", Ask("Nowhere").layer);
}

TEST_F(HintQuery, SecondStrategyWalksToTheNearestLocationWithWork)
{
    const struct
    {
        std::string weightB;
        std::string weightC;
        std::string layer;
    } cases[] = {
        {"1.0", "0.5", "toC"},
        {"0.5", "0.5", "toB"},
        {"0.5", "0.4", "toC"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.layer);
        Load("f", "<B>" + Dialog("b") + "</B><C>" + Dialog("c") + "</C><Z>" + Dialog("f") + "</Z>",
             "<A><B layer=\"toB\" weight=\"" + test.weightB +
                 "\" waste_hint=\"1\"/>"
                 "<C layer=\"toC\" weight=\"" +
                 test.weightC +
                 "\" waste_hint=\"1\"/>"
                 "<D layer=\"toD\" condition=\"b\"/></A><B/><C/><D>"
                 "<Z/></D><Z/>");
        const HintResult result = Ask("A");
        EXPECT_EQ(test.layer, result.layer);
        // Never spends the charge, whatever the way says.
        EXPECT_FALSE(result.wasteHint);
        EXPECT_EQ("", result.item);
    }
}

TEST_F(HintQuery, ThirdStrategyFollowsTheLockingQuests)
{
    // Nothing on A is open, and k is excluded from current-scene search. The way to C, where f
    // lies, needs k, so the search goes from f to the locking k and answers with the way to B.
    const std::string quests = "<B>" + Dialog("k", " inactive_for_current_scene_search=\"1\"") +
                               "</B><C>" + Dialog("f") + "</C>";
    for (const std::string waste : {"0", "1"})
    {
        SCOPED_TRACE(waste);
        Load("f", quests,
             "<A><B layer=\"toB\" waste_hint=\"" + waste +
                 "\"/><C layer=\"toC\" condition=\"k\"/>"
                 "</A><B><A layer=\"backA\"/></B><C><A/></C>");
        const HintResult result = Ask("A");
        EXPECT_EQ("toB", result.layer);
        // Here the charge follows the chosen way's waste_hint, unlike in the second strategy.
        EXPECT_EQ(waste == "1", result.wasteHint);
    }
    // The expected log of the last case: the locked path, the quest locking it, then the path to
    // that quest.
    EXPECT_EQ((std::vector<std::wstring>{
                  L"0:In order to solve 'f' required 'f' at 'C'. Path: A -> C",
                  L"0:... but transition to 'C' is locked by 'k'",
                  L"0:In order to solve 'k' required 'k' at 'B'. Path: A -> B",
              }),
              Lines());
}

TEST_F(HintQuery, ThirdStrategyEdgeCasesGiveNoAnswerOrTheNextPath)
{
    // !s with s solved locks the way although no condition quest is open:
    // the next path is tried.
    Load("f",
         "<A>" + Dialog("s") + "</A><C>" + Dialog("f", " inactive_for_current_scene_search=\"1\"") +
             "</C>",
         "<A><C layer=\"toC\" condition=\"!s\"/><B layer=\"toB\"/></A><B><C layer=\"BtoC\"/></B>"
         "<C/>");
    // With s solved, the condition !s fails, so A's direct way to C is locked with no quest to
    // name. The search then takes the longer path through B.
    Solve("s");
    EXPECT_EQ("toB", Ask("A").layer);
    EXPECT_EQ((std::vector<std::wstring>{
                  L"0:In order to solve 'f' required 'f' at 'C'. Path: A -> C",
                  L"0:... but transition to 'C' is locked",
                  L"0:In order to solve 'f' required 'f' at 'C'. Path: A -> B -> C",
              }),
              Lines());

    // The required quest lies on the current location: no way to show.
    EXPECT_EQ("", Ask("C").layer);
    EXPECT_EQ((std::vector<std::wstring>{L"0:In order to solve 'f' required 'f' at 'C'. Path: C"}),
              Lines());

    // A locking quest that needs the target again: the visited list ends it.
    Load("f",
         "<C>" + Dialog("f", " inactive_for_current_scene_search=\"1\"") +
             "<k type=\"dialog\" dialog=\"d\"><dependency><f/></dependency></k></C>",
         "<A><C layer=\"toC\" condition=\"k\"/></A><C/>");
    // k depends on f, so looking for k leads back to f's locked way. That repeat visit stops the
    // search and warns, innermost quest first, that each quest is unreachable.
    EXPECT_EQ("", Ask("A").layer);
    EXPECT_EQ((std::vector<std::wstring>{
                  L"0:In order to solve 'f' required 'f' at 'C'. Path: A -> C",
                  L"0:... but transition to 'C' is locked by 'k'",
                  L"0:In order to solve 'k' required 'f' at 'C'. Path: A -> C",
                  L"0:... but transition to 'C' is locked by 'k'",
                  L"2:Hint system: Quest 'k' is unreachable from current location!",
                  L"2:Hint system: Quest 'f' is unreachable from current location!",
              }),
              Lines());

    // No way at all.
    Load("f", "<C>" + Dialog("f", " inactive_for_current_scene_search=\"1\"") + "</C>", "<A/><C/>");
    EXPECT_EQ("", Ask("A").layer);
    EXPECT_EQ((std::vector<std::wstring>{L"0:Can't find path to 'C' from 'A'"}), Lines());

    // A final quest name that names no quest: the third strategy is skipped.
    Load("missing", "<C>" + Dialog("f", " inactive_for_current_scene_search=\"1\"") + "</C>",
         "<A><C/></A><C/>");
    EXPECT_EQ("", Ask("A").layer);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(HintQuery, UnknownLocationsAreFatalWithTheirNames)
{
    Load("f", "<S>" + Dialog("f") + "</S>", "<A/>");
    // Z is not in the navigation file, so the source lookup fails. From A, f's location S is
    // missing instead, so the destination lookup fails.
    EXPECT_EQ(L"Hints: Cannot find src location ' Z' in navigation.xml",
              FatalText([&] { Ask("Z"); }));
    EXPECT_EQ(L"Hints: Cannot find dst location ' S' in navigation.xml",
              FatalText([&] { Ask("A"); }));
}

TEST_F(HintQuery, EventsSolveTheirQuestsOrLogTheUnknown)
{
    HintSystem& hints = Load("f",
                             "<A><c type=\"inventory_item\" inventory_item=\"key\"/>"
                             "<p type=\"apply_item\" inventory_item=\"key\" drop_zone=\"door\"/>"
                             "<m type=\"complete_mini_game\" mini_game_name=\"puzzle\"/>" +
                                 Dialog("f") + "</A>",
                             "<A/>");
    QuestGraph& graph = hints.GetQuestGraph();
    // Each event solves the quest that matches its item, drop zone or mini game name.
    hints.OnItemCollected("key");
    EXPECT_TRUE(graph.GetQuest("c")->IsSolved());
    EXPECT_EQ(1u, graph.GetSolvedCounted());
    hints.OnItemApplied("key", "door");
    hints.OnMiniGameCompleted("puzzle");
    EXPECT_EQ(3u, graph.GetSolvedCounted());
    // Four quests count towards progress: c, p, m and f.
    EXPECT_EQ(4u, graph.GetCounted());

    // Events that match no quest log one line each and solve nothing, so the solved count stays 3.
    hints.OnItemCollected("rope");
    hints.OnItemApplied("key", "window");
    hints.OnMiniGameCompleted("chess");
    EXPECT_EQ((std::vector<std::wstring>{
                  L"3:Vudevu: Can't find quest for collect item 'rope'!",
                  L"3:Vudevu: Cant find quest for applying item 'key' on drop_zone 'window'!",
                  L"3:Vudevu: Cant find quest for complete mini game with name 'chess'!",
              }),
              Lines());
    EXPECT_EQ(3u, graph.GetSolvedCounted());
}

TEST_F(HintQuery, GeneratedGameplayIsAnsweredThroughTheRequiredQuests)
{
    const GeneratedGameplay gameplay = GenerateGameplay(300, 60, true);
    m_hints =
        std::make_unique<HintSystem>(m_variables, m_files.WriteNavigation(gameplay.navigation),
                                     m_files.WriteQuests(gameplay.quests));
    // q0 (the only open quest) lies on l0; from l30 the way round starts
    // either side.
    const HintResult result = Ask("l30");
    EXPECT_TRUE(result.layer == "to_l29" || result.layer == "to_l31" || result.layer == "to_l0")
        << result.layer;
    // No warning means the search never gave up on a quest as unreachable.
    EXPECT_EQ(0u, CountLines(m_log, MESSAGE_WARNING));
}

TEST_F(HintQuery, ThirdStrategyWalksOnlyWaysThatReachTheRequiredQuest)
{
    // Behind A's second way, 2^20 loop-free paths that never reach T: the
    // search must not spend its bound there before it tries the first way.
    std::string ladder = "<A><T layer=\"toT\"/><d0 layer=\"toLadder\"/></A><T/>";
    // Each level d<i> branches to x<i> and y<i>, both leading to d<i+1>, so twenty levels give
    // 2^20 loop-free paths from d0.
    constexpr int kLevels = 20;
    for (int i = 0; i < kLevels; ++i)
    {
        const std::string level = std::to_string(i);
        const std::string next = std::to_string(i + 1);
        ladder += "<d" + level + "><x" + level + "/><y" + level + "/></d" + level + ">";
        ladder += "<x" + level + "><d" + next + "/></x" + level + ">";
        ladder += "<y" + level + "><d" + next + "/></y" + level + ">";
    }
    ladder += "<d" + std::to_string(kLevels) + "/>";
    Load("f", "<T>" + Dialog("f", " inactive_for_current_scene_search=\"1\"") + "</T>", ladder);
    // The single log line shows that the direct way to T was tried and answered.
    EXPECT_EQ("toT", Ask("A").layer);
    EXPECT_EQ(
        (std::vector<std::wstring>{L"0:In order to solve 'f' required 'f' at 'T'. Path: A -> T"}),
        Lines());

    // Every way of the hub locked by the next quest: the whole chain is
    // followed to the one open way.
    const GeneratedGameplay chain = GenerateLockedExitChain(40);
    m_hints = std::make_unique<HintSystem>(m_variables, m_files.WriteNavigation(chain.navigation),
                                           m_files.WriteQuests(chain.quests));
    EXPECT_EQ("to_l39", Ask("hub").layer);
    EXPECT_EQ(0u, CountLines(m_log, MESSAGE_WARNING));
    // The answer sits at the end of the chain: the last log line names q39 at l39, reached
    // directly from hub.
    EXPECT_EQ(L"0:In order to solve 'q39' required 'q39' at 'l39'. Path: hub -> l39",
              Lines().back());
}

TEST_F(HintQuery, AnswersFollowTheFlagsSolvedBetweenQueries)
{
    // The ways keep their locks between queries until a flag changes.
    const GeneratedGameplay chain = GenerateLockedExitChain(3);
    m_hints = std::make_unique<HintSystem>(m_variables, m_files.WriteNavigation(chain.navigation),
                                           m_files.WriteQuests(chain.quests));
    // The answer moves along the chain as each locking quest is solved: first q2, then q1.
    EXPECT_EQ("to_l2", Ask("hub").layer);
    Solve("q2");
    EXPECT_EQ("to_l1", Ask("hub").layer);
    Solve("q1");
    EXPECT_EQ("to_l0", Ask("hub").layer);

    // A way disabled after a query is left out of the next one's paths.
    Load("f",
         "<C>" + Dialog("f", " inactive_for_current_scene_search=\"1\"") + "</C><Z>" + Dialog("d") +
             "</Z>",
         "<A><C layer=\"toC\"><disable><d/></disable></C><B layer=\"toB\"/></A>"
         "<B><C layer=\"BtoC\"/></B><C/>");
    // Before d is solved the direct way to C is open. Solving d disables it, so the answer turns
    // to the path through B.
    EXPECT_EQ("toC", Ask("A").layer);
    Solve("d");
    EXPECT_EQ("toB", Ask("A").layer);
}

TEST_F(HintQuery, AQueryLeavesNoMarksForTheNext)
{
    // The answer is found deep in the chain of searches.
    const GeneratedGameplay chain = GenerateLockedExitChain(40);
    m_hints = std::make_unique<HintSystem>(m_variables, m_files.WriteNavigation(chain.navigation),
                                           m_files.WriteQuests(chain.quests));
    // Asking twice must give the same deep answer, so no mark left by the first search may block
    // the second.
    EXPECT_EQ("to_l39", Ask("hub").layer);
    EXPECT_EQ("to_l39", Ask("hub").layer);

    // The second search aborts after the first marked its quest.
    Load("f",
         "<C>" + Dialog("f", " inactive_for_current_scene_search=\"1\"") + "</C><S>" + Dialog("k") +
             "</S>",
         "<A><C layer=\"toC\" condition=\"k\"/></A><C/>");
    // k lies on S, which the navigation file lacks, so each query fails on S. The second query
    // must reach k again rather than skip it as already visited.
    for (int query = 0; query < 2; ++query)
        EXPECT_EQ(L"Hints: Cannot find dst location ' S' in navigation.xml",
                  FatalText([&] { Ask("A"); }));
}
