/*
 * Tests the hint system's navigation graph, which loads a file over a QuestGraph. Each top-level
 * element is a location, and its child elements are transitions to other locations. Transition
 * attributes give a layer, a waste-hint flag, a weight, a condition and a <disable> quest, while a
 * location's map_location is read from its own element. Conditions over the quests' solved flags
 * lock or open transitions. The graph offers FindPath, CollectPaths (bounded by kMaxPaths) and
 * FindReachable. The fixture builds dialog quests q, a and b, Load clears the log and builds a
 * graph, and Names joins location names so that a path reads as "ABC".
 */
#include "quests/NavigationGraph.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FileBinary.h"
#include "quests/QuestGraph.h"
#include "scenes/SceneVariableManager.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/QuestXml.h"

using namespace VovizUrozez;
using namespace TestSupport;

namespace
{

class NavigationGraphFile : public testing::Test
{
protected:
    NavigationGraphFile()
    {
        const std::string dialog = " type=\"dialog\" dialog=\"d\"";
        // Quests q, a and b sit under group s; every condition and disable element in these tests
        // refers to them.
        m_quests = std::make_unique<QuestGraph>(
            m_variables, m_files.WriteQuests(QuestFile("q", "<s><q" + dialog + "/><a" + dialog +
                                                                "/><b" + dialog + "/></s>")));
    }
    std::unique_ptr<NavigationGraph> Load(const std::string& body)
    {
        // The log is cleared so each test checks only the messages from this load.
        m_log.Log().ClearFrameMessages();
        return std::make_unique<NavigationGraph>(*m_quests,
                                                 m_files.WriteNavigation(NavigationFile(body)));
    }
    std::wstring LoadFatal(const std::string& body)
    {
        return FatalText([&] { Load(body); });
    }
    void Solve(const std::string& name, bool solved)
    {
        m_quests->GetQuest(name)->SetSolved(solved);
    }
    static std::string Names(const std::vector<LocationNode*>& locations)
    {
        std::string names;
        for (const LocationNode* location : locations)
            names += location->GetName();
        return names;
    }
    static std::vector<std::string> Names(const std::vector<std::unique_ptr<NavigationPath>>& paths)
    {
        std::vector<std::string> names;
        for (const auto& path : paths)
            names.push_back(Names(path->GetLocations()));
        return names;
    }

    ScopedLog m_log;
    QuestXml m_files;
    SceneTools::SceneVariableManager m_variables;
    std::unique_ptr<QuestGraph> m_quests;
};

} // namespace

// Covers duplicate locations, duplicate transitions, unknown targets, unknown or quoted quest
// names, a forbidden '=', and an unbalanced parenthesis. The last message shows the expression
// after q was rewritten to q='1'.
TEST_F(NavigationGraphFile, ContentFaultsAreFatalWithTheirText)
{
    const struct
    {
        std::string body;
        std::wstring message;
    } cases[] = {
        {"<A/><B/><A/>", L"Hints navigation: Location 'A' already exist!"},
        {"<A><B/><B/></A><B/>", L"Transition to 'B' is already exist!"},
        {"<A><X/></A>", L"Hints: Cannot find 'X' location!"},
        {"<A><B condition=\"q|z\"/></A><B/>",
         L"VovizUrozez::Transition constructor.\n No such quest 'z' in quest graph"},
        {"<A><B condition=\"q|'1'\"/></A><B/>",
         L"VovizUrozez::Transition constructor.\n No such quest ''1'' in quest graph"},
        {"<A><B condition=\"q='1'\"/></A><B/>",
         L"Hints navigation: The condition of the transition from 'A' to 'B' may not hold '='!"},
        {"<A><B condition=\"(q\"/></A><B/>", L"Error in expression: ((q='1')"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.body);
        EXPECT_EQ(test.message, LoadFatal(test.body));
    }
}

TEST_F(NavigationGraphFile, ReadsLocationsAndTransitions)
{
    // A file holding only a comment gives an empty graph; it is loaded straight from the path that
    // WriteNavigation writes to.
    m_files.WriteNavigation("<!-- nothing -->");
    EXPECT_TRUE(
        NavigationGraph(*m_quests, "data\\hint_system\\navigation_se.xml").GetLocations().empty());

    // Stray text nodes are skipped, and an unknown element under <disable> leaves C with no
    // disable quest. The weight 'inf' falls back to 0.5 and logs an error.
    auto graph = Load("text<A map_location=\"hall\">x<B layer=\"door\" waste_hint=\"1\""
                      " weight=\"2.5\"><disable>y<a/></disable></B>"
                      "<C weight=\"inf\"><disable><unknown/></disable></C></A><B/><C/>");
    LocationNode& a = *graph->GetLocation("A");
    EXPECT_EQ("hall", a.GetMapLocation());
    EXPECT_EQ("", graph->GetLocation("B")->GetMapLocation());
    ASSERT_EQ(2u, a.GetTransitions().size());
    const Transition& toB = *a.FindTransition("B");
    EXPECT_EQ("door", toB.GetLayer());
    EXPECT_TRUE(toB.GetWasteHint());
    EXPECT_EQ(2.5f, toB.GetWeight());
    EXPECT_EQ(m_quests->GetQuest("a"), toB.GetDisableQuest());
    const Transition& toC = *a.FindTransition("C");
    EXPECT_FALSE(toC.GetWasteHint());
    EXPECT_EQ(0.5f, toC.GetWeight());
    EXPECT_EQ(nullptr, toC.GetDisableQuest());
    EXPECT_TRUE(HasLine(m_log,
                        L"Hints: The weight of the transition from 'A' to 'C' 'inf' is not a "
                        L"finite number, 0.5 is used",
                        ZephraEngine::MESSAGE_ERROR));
    // A location has no transition to itself, and a location name that was never declared gives
    // null.
    EXPECT_EQ(nullptr, a.FindTransition("A"));
    EXPECT_EQ(nullptr, graph->GetLocation("D"));
}

TEST_F(NavigationGraphFile, ConditionsLockByQuestFlags)
{
    // The table shows that "!" negates, "^" requires both sides, spaces are allowed, and "q^q"
    // lists q twice among the condition quests. An empty condition stays locked and logs a
    // warning.
    auto graph =
        Load("<A><B/><C condition=\"q\"/><D condition=\"!q\"/><E condition=\"q^q\"/>"
             "<F condition=\" a ^ ! b \"/><G condition=\"\"/></A><B/><C/><D/><E/><F/><G/>");
    EXPECT_TRUE(HasLine(m_log,
                        L"Hints navigation: The transition from 'A' to 'G' has an empty condition, "
                        L"it stays locked",
                        ZephraEngine::MESSAGE_WARNING));
    LocationNode& a = *graph->GetLocation("A");
    EXPECT_EQ(2u, a.FindTransition("E")->GetConditionQuests().size());
    // Open targets for each combination of q, a, b solved.
    const struct
    {
        bool q, a, b;
        std::string open;
    } cases[] = {
        {false, false, false, "BD"},
        {true, false, false, "BCE"},
        {false, true, false, "BDF"},
        {false, true, true, "BD"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.open);
        Solve("q", test.q);
        Solve("a", test.a);
        Solve("b", test.b);
        std::string open;
        for (const auto& transition : a.GetTransitions())
        {
            if (!transition->IsLocked())
                open += transition->GetTarget()->GetName();
        }
        EXPECT_EQ(test.open, open);
    }
}

// A lock is kept between queries: it must follow every later change of a
// flag, by a setter or by a loaded state.
TEST_F(NavigationGraphFile, KeptLocksFollowLaterFlagChanges)
{
    auto graph = Load("<A><B condition=\"q\"/><C condition=\"a^!b\"/></A><B/><C/>");
    LocationNode& a = *graph->GetLocation("A");
    Transition& toB = *a.FindTransition("B");
    Transition& toC = *a.FindTransition("C");
    const std::wstring state = m_files.Dir().EnginePath() + L"\\state.ffs";
    Solve("a", true);
    {
        // The first stream writes the saved state and the second reads it back; a was solved when
        // the state was saved, q and b were not.
        ZephraEngine::FileBinary stream(state, true, 1 << 16, 0);
        m_quests->SaveState(stream);
        stream.Close();
    }
    Solve("a", false);

    // lockingC names the first condition quest of C not solved, "" none.
    const auto expect = [&](bool bLocked, bool cLocked, const std::string& lockingC)
    {
        EXPECT_EQ(bLocked, toB.IsLocked());
        EXPECT_EQ(bLocked ? m_quests->GetQuest("q") : nullptr, toB.GetLockingQuest());
        EXPECT_EQ(cLocked, toC.IsLocked());
        EXPECT_EQ(lockingC.empty() ? nullptr : m_quests->GetQuest(lockingC), toC.GetLockingQuest());
    };
    expect(true, true, "a");
    Solve("q", true);
    expect(false, true, "a");
    Solve("b", true);
    Solve("a", true);
    // a and b are both solved but !b fails, so C stays locked with no unsolved condition quest to
    // name.
    expect(false, true, "");
    Solve("q", false);
    expect(true, true, "");
    {
        ZephraEngine::FileBinary stream(state, false, 1 << 16, 0);
        m_quests->LoadState(stream);
    }
    // After the load, C is open because a is solved and b is not, yet b is still named as C's
    // locking quest: the first unsolved condition quest is reported whether or not the transition
    // is locked.
    expect(true, false, "b");
}

TEST_F(NavigationGraphFile, FindsTheWayToEachTarget)
{
    std::string body = "<A>";
    std::string targets;
    // Forty targets, so the lookup must find each transition by its target, not just the first
    // few.
    for (int i = 0; i < 40; ++i)
    {
        body += "<T" + std::to_string(i) + "/>";
        targets += "<T" + std::to_string(i) + "/>";
    }
    auto graph = Load(body + "</A>" + targets);
    const LocationNode& a = *graph->GetLocation("A");
    for (const auto& transition : a.GetTransitions())
        EXPECT_EQ(transition.get(), a.FindTransitionTo(transition->GetTarget()));
    // A location, a null pointer and a target with no transition back all give null.
    EXPECT_EQ(nullptr, a.FindTransitionTo(&a));
    EXPECT_EQ(nullptr, a.FindTransitionTo(nullptr));
    EXPECT_EQ(nullptr, graph->GetLocation("T0")->FindTransitionTo(&a));
}

TEST_F(NavigationGraphFile, SearchesInFileOrder)
{
    auto graph = Load("<A><B/><C/></A><B><C/></B><C/>");
    LocationNode* a = graph->GetLocation("A");
    LocationNode* c = graph->GetLocation("C");
    NavigationPath path;
    EXPECT_TRUE(graph->FindPath(path, a, c));
    // The result is ABC, not AC, even though A leads straight to C: B comes first in the file and
    // is followed first.
    EXPECT_EQ("ABC", Names(path.GetLocations()));
    EXPECT_EQ(L"A -> B -> C", path.ToString());
    EXPECT_EQ(a->FindTransition("B"), path.GetFirstTransition());
    // A failed search leaves the path holding only the start location, with no first transition.
    EXPECT_FALSE(graph->FindPath(path, c, a));
    EXPECT_EQ("C", Names(path.GetLocations()));
    EXPECT_EQ(nullptr, path.GetFirstTransition());

    // A→C is locked while q is unsolved, and D→A is disabled once q is solved.
    auto diamond = Load("<A><B/><C condition=\"q\"/></A><B><D/></B><C><D/></C>"
                        "<D><A><disable><q/></disable></A></D>");
    LocationNode* da = diamond->GetLocation("A");
    LocationNode* dd = diamond->GetLocation("D");
    std::vector<std::unique_ptr<NavigationPath>> paths;
    diamond->CollectPaths(da, dd, paths);
    // Path collection includes the path through the locked A→C, and FindLockedTransition reports
    // that transition for it.
    EXPECT_EQ((std::vector<std::string>{"ABD", "ACD"}), Names(paths));
    EXPECT_EQ(nullptr, paths[0]->FindLockedTransition());
    EXPECT_EQ(da->FindTransition("C"), paths[1]->FindLockedTransition());
    paths.clear();
    // A path from a location to itself is that location alone.
    diamond->CollectPaths(da, da, paths);
    EXPECT_EQ((std::vector<std::string>{"A"}), Names(paths));
    paths.clear();
    diamond->CollectPaths(dd, diamond->GetLocation("C"), paths);
    EXPECT_EQ((std::vector<std::string>{"DAC"}), Names(paths));

    // A solved disable quest leaves searches over open ways alone.
    Solve("q", true);
    paths.clear();
    diamond->CollectPaths(dd, diamond->GetLocation("C"), paths);
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(diamond->FindPath(path, dd, diamond->GetLocation("C")));
    EXPECT_EQ("DAC", Names(path.GetLocations()));
    std::vector<LocationNode*> reachable;
    diamond->FindReachable(dd, reachable);
    // Reachable locations come out in the order DABC.
    EXPECT_EQ("DABC", Names(reachable));

    Solve("q", false);
    auto locked = Load("<A><B condition=\"q\"/><C condition=\"a\"/></A><B><A/></B><C/>");
    // Nothing is open from A, so A reaches only itself. The call on B shows the vector is refilled
    // rather than appended to: it holds "BA", not "ABA".
    locked->FindReachable(locked->GetLocation("A"), reachable);
    EXPECT_EQ("A", Names(reachable));
    locked->FindReachable(locked->GetLocation("B"), reachable);
    EXPECT_EQ("BA", Names(reachable));
}

TEST_F(NavigationGraphFile, PathEnumerationStopsAtItsBound)
{
    // 12 locations, every one leading to every other: far more than 4,096
    // loop-free paths.
    std::string body;
    // Each of the twelve locations A to L has a transition to every other one.
    for (char from = 'A'; from <= 'L'; ++from)
    {
        body += std::string("<") + from + ">";
        for (char to = 'A'; to <= 'L'; ++to)
        {
            if (to != from)
                body += std::string("<") + to + "/>";
        }
        body += std::string("</") + from + ">";
    }
    auto graph = Load(body);
    std::vector<std::unique_ptr<NavigationPath>> paths;
    graph->CollectPaths(graph->GetLocation("A"), graph->GetLocation("L"), paths);
    // Hitting the bound logs one warning, and the collected paths stay within kMaxPaths.
    EXPECT_EQ(1u, CountLines(m_log, ZephraEngine::MESSAGE_WARNING));
    ASSERT_FALSE(paths.empty());
    EXPECT_LE(paths.size(), NavigationGraph::kMaxPaths);
    // Only finished, loop-free paths are kept.
    for (const auto& path : paths)
    {
        std::string names = Names(path->GetLocations());
        EXPECT_EQ('A', names.front());
        EXPECT_EQ('L', names.back());
        std::sort(names.begin(), names.end());
        // After sorting, adjacent_find finds no repeated letter, so no path visits a location
        // twice.
        EXPECT_EQ(names.end(), std::adjacent_find(names.begin(), names.end()));
    }
    // A stopped search leaves no marks behind: the next finds the same paths.
    std::vector<std::unique_ptr<NavigationPath>> again;
    graph->CollectPaths(graph->GetLocation("A"), graph->GetLocation("L"), again);
    EXPECT_EQ(Names(paths), Names(again));
}

TEST_F(NavigationGraphFile, LongChainsNeedNoDeepStack)
{
    // A chain of 100,000 locations, each leading only to the next; all three searches must return
    // the whole chain.
    constexpr int kLocations = 100000;
    std::string body;
    for (int i = 0; i < kLocations; ++i)
    {
        body += "<l" + std::to_string(i) + ">";
        if (i + 1 < kLocations)
            body += "<l" + std::to_string(i + 1) + "/>";
        body += "</l" + std::to_string(i) + ">";
    }
    auto graph = Load(body);
    LocationNode* first = graph->GetLocation("l0");
    LocationNode* last = graph->GetLocation("l" + std::to_string(kLocations - 1));
    NavigationPath path;
    EXPECT_TRUE(graph->FindPath(path, first, last));
    EXPECT_EQ(static_cast<std::size_t>(kLocations), path.GetLocations().size());
    std::vector<std::unique_ptr<NavigationPath>> paths;
    graph->CollectPaths(first, last, paths);
    ASSERT_EQ(1u, paths.size());
    EXPECT_EQ(static_cast<std::size_t>(kLocations), paths[0]->GetLocations().size());
    std::vector<LocationNode*> reachable;
    graph->FindReachable(first, reachable);
    EXPECT_EQ(static_cast<std::size_t>(kLocations), reachable.size());
}
