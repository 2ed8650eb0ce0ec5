/*
 * Covers how QuestGraph loads a quests XML file and answers queries about it: which malformed
 * content is fatal and with what text, what is skipped with only a logged line, the common
 * attributes and each kind's highlight, progress counting, the walk to the next required quest,
 * and condition quests that follow scene variables. Each test writes the file through QuestXml,
 * then builds the graph from that path and the fixture's variable manager. Loading clears the log
 * first, so each HasLine check sees only lines from that load. Condition quests read m_variables,
 * so setting a variable and then calling UpdateAvailability changes their solved state.
 */
#include "quests/QuestGraph.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quests/ApplyInventoryItemQuest.h"
#include "quests/ClickQuest.h"
#include "quests/CollectInventoryItemQuest.h"
#include "quests/CompleteMiniGameQuest.h"
#include "quests/DialogQuest.h"
#include "scenes/SceneVariableManager.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/QuestXml.h"

using namespace VovizUrozez;
using namespace TestSupport;
using ZephraEngine::MESSAGE_ERROR;
using ZephraEngine::MESSAGE_WARNING;

namespace
{

class QuestGraphFile : public testing::Test
{
protected:
    // The body is wrapped by QuestFile with finalQuest as the final quest name, so a body need
    // only list scenes and their quests.
    std::unique_ptr<QuestGraph> Load(const std::string& body, const std::string& finalQuest = "f")
    {
        m_log.Log().ClearFrameMessages();
        return std::make_unique<QuestGraph>(m_variables,
                                            m_files.WriteQuests(QuestFile(finalQuest, body)));
    }
    // The XML is written as given, unwrapped, so a case can leave out the final_quest attribute or
    // the root element; the graph is built inside FatalText, so a FatalError from its constructor
    // comes back as text and a clean load gives "(no fatal)".
    std::wstring LoadFatal(const std::string& xml)
    {
        m_log.Log().ClearFrameMessages();
        const std::string path = m_files.WriteQuests(xml);
        return FatalText([&] { QuestGraph graph(m_variables, path); });
    }
    // The names keep the input order, so comparing them checks order as well as membership.
    std::vector<std::string> Names(const std::vector<QuestItem*>& quests)
    {
        std::vector<std::string> names;
        for (const QuestItem* quest : quests)
            names.push_back(quest->GetName());
        return names;
    }

    ScopedLog m_log;
    QuestXml m_files;
    SceneTools::SceneVariableManager m_variables;
};

// The smallest valid quest, a dialog quest on dialog "d", for cases where the kind does not
// matter; the leading space lets it follow an element name directly.
const std::string kDialog = " type=\"dialog\" dialog=\"d\"";

} // namespace

TEST_F(QuestGraphFile, ContentFaultsAreFatalWithTheirText)
{
    // The fatal and error messages quote the quests file under this path.
    const std::wstring path = L"data\\hint_system\\quest_se.xml";
    // 255 bytes is one over the 254-byte limit named in the last case; the check after the loop
    // loads 254 bytes to show that the limit itself loads.
    const std::string longName(255, 'n');
    // Each case pairs the XML of one loaded file with the exact fatal text it must raise.
    const struct
    {
        std::string xml;
        std::wstring message;
    } cases[] = {
        {"<quests><s/></quests>", L"final_quest attribute not found in " + path},
        {"<!-- no root -->", L"final_quest attribute not found in " + path},
        {QuestFile("f", "<s><a/></s>"), L"type attribute not found in " + path},
        {QuestFile("f", "<s><a" + kDialog + "/></s><t><a" + kDialog + "/></t>"),
         L"Hint system: Quest 'a' already exist!"},
        {QuestFile("f", "<s><a type=\"inventory_item\" inventory_item=\"i\"/>"
                        "<b type=\"inventory_item\" inventory_item=\"i\"/></s>"),
         L"Hint system: Get inventory item quest with item 'i' is already exist!"},
        {QuestFile("f", "<s><a type=\"apply_item\" inventory_item=\"\" drop_zone=\"z\"/></s>"),
         L"Vudevu: Quest 'a' has empty item name !"},
        {QuestFile("f", "<s><a type=\"apply_item\" drop_zone=\"z\"/></s>"),
         L"Vudevu: Quest 'a' has empty item name !"},
        {QuestFile("f", "<s><a type=\"apply_item\" inventory_item=\"i\"/></s>"),
         L"Vudevu: Quest 'a' has no 'drop_zone' attribute!"},
        {QuestFile("f", "<s><a type=\"condition\" condition=\"v='1'\"/></s>"),
         L"Vudevu: Quest 'a' has no layer to highlight!"},
        {QuestFile("f", "<s><a type=\"condition\" highlight_layer=\"l\"/></s>"),
         L"Vudevu: Quest 'a' has no 'condition' attribute!"},
        {QuestFile("f", "<s><a type=\"condition\" highlight_layer=\"l\" condition=\"(v='1'\"/>"
                        "</s>"),
         L"Error in expression: (v='1'"},
        {QuestFile("f", "<s><a type=\"dialog\"/></s>"),
         L"Vudevu: Quest 'a' has no 'dialog' attribute!"},
        {QuestFile("f", "<s><a type=\"click\"/></s>"),
         L"Vudevu: Quest 'a' has no 'click_layer' attribute!"},
        {QuestFile("f", "<s><a type=\"inventory_item\"/></s>"),
         L"Vudevu: Quest 'a' has no 'inventory_item' attribute!"},
        {QuestFile("f", "<s><a type=\"complete_mini_game\"/></s>"),
         L"Vudevu: Quest 'a' has no 'mini_game_name' attribute!"},
        {QuestFile("f", "<s><a" + kDialog + "><dependency><x/></dependency></a></s>"),
         L"Hint system: Can't find 'x' quest to set dependency for 'a'!"},
        // A quest of an unknown type is not in the graph.
        {QuestFile("f", "<s><x type=\"jump\"/><a" + kDialog +
                            "><dependency><x/></dependency></a>"
                            "</s>"),
         L"Hint system: Can't find 'x' quest to set dependency for 'a'!"},
        {QuestFile("f", "<s><b" + kDialog + "/><a" + kDialog +
                            "><dependency><b/><b/></dependency>"
                            "</a></s>"),
         L"Hint system: Parent quest 'b' for 'ais already exist!"},
        {QuestFile("f", "<s><" + longName + kDialog + "/></s>"),
         L"Hint system: Quest name '" + std::wstring(longName.begin(), longName.end()) + L"' in " +
             path + L" is longer than 254 bytes!"},
    };
    // Each case must both return its text and leave it in the log as a fatal line, prefixed with
    // "PROGRAM ABORTING: " and ending in a newline.
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.xml);
        EXPECT_EQ(test.message, LoadFatal(test.xml));
        EXPECT_TRUE(HasLine(m_log, L"PROGRAM ABORTING: " + test.message + L"\n",
                            ZephraEngine::MESSAGE_FATAL));
    }
    // The root is never closed, so the parser fails; only the start of the message is fixed, and
    // find returning 0 means the text begins with "XML format error".
    EXPECT_EQ(0u, LoadFatal("<quests final_quest=\"f\">").find(L"XML format error"));
    m_log.Log().ClearFrameMessages();
    // A name of exactly 254 bytes loads without a fatal.
    EXPECT_EQ(L"(no fatal)",
              FatalText([&] { Load("<s><" + longName.substr(1) + kDialog + "/></s>"); }));
}

// Text nodes anywhere are ignored, an unknown type is logged as an error and left out of the
// graph, and only the first dependency list of a quest is used.
TEST_F(QuestGraphFile, SkipsUnknownTypesAndTextAndUsesTheFirstDependencyList)
{
    auto graph =
        Load("text<s>more<u type=\"jump\"/><b" + kDialog + "/><c" + kDialog + "/><a" + kDialog +
             ">x<dependency>y<b/></dependency>"
             "<dependency><c/></dependency></a></s>");
    EXPECT_TRUE(HasLine(m_log, L"Hints: Unknown quest type 'jump'!", MESSAGE_ERROR));
    EXPECT_TRUE(HasLine(m_log,
                        L"Hint system: Quest 'a' has more than one dependency list, only the "
                        L"first is used",
                        MESSAGE_WARNING));
    EXPECT_EQ(nullptr, graph->GetQuest("u"));
    // The scene list keeps file order (b, c, a) and leaves out the unknown "u".
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), Names(*graph->GetSceneQuests("s")));
    // "c" came only from the second list, so it is not a dependency.
    EXPECT_EQ((std::vector<std::string>{"b"}), Names(graph->GetQuest("a")->GetDependencies()));
    // "f" names no quest: an error at load, not a fatal.
    EXPECT_EQ(nullptr, graph->GetFinalQuest());
    EXPECT_TRUE(HasLine(m_log,
                        L"Hint system: Final quest 'f' not found in "
                        L"data\\hint_system\\quest_se.xml!",
                        MESSAGE_ERROR));
}

// A missing or non-finite priority falls back to 0.5 with an error logged; "1" and also "7" set
// the boolean flags.
TEST_F(QuestGraphFile, ReadsTheCommonAttributes)
{
    auto graph = Load("<s><a" + kDialog + "/><b" + kDialog + " priority=\"2\"/><c" + kDialog +
                      " priority=\"nan\" inactive_for_current_scene_search=\"1\""
                      " ignore_for_game_progress=\"7\"/></s>");
    EXPECT_EQ(0.5f, graph->GetQuest("a")->GetPriority());
    EXPECT_FALSE(graph->GetQuest("a")->IsInactiveForCurrentSceneSearch());
    EXPECT_EQ(2.0f, graph->GetQuest("b")->GetPriority());
    EXPECT_EQ(0.5f, graph->GetQuest("c")->GetPriority());
    EXPECT_TRUE(HasLine(m_log,
                        L"Hints: Quest 'c' priority 'nan' is not a finite number, 0.5 is used",
                        MESSAGE_ERROR));
    EXPECT_TRUE(graph->GetQuest("c")->IsInactiveForCurrentSceneSearch());
    EXPECT_TRUE(graph->GetQuest("c")->IsIgnoredForGameProgress());

    using Names = std::vector<std::string>;
    // ParseGlints splits on '|' and trims spaces; it drops empty fields at either end but keeps
    // one between two separators ("a||b"), removes control bytes such as tab and 0x7F, and keeps
    // bytes above 0x7F; the 0x7F literal is split from "c" so the hex escape does not take the 'c'
    // as a digit.
    const struct
    {
        std::string text;
        Names names;
    } glints[] = {
        {"", {}},
        {"a|b", {"a", "b"}},
        {"|a|", {"a"}},
        {"||a||", {"a"}},
        {"a||b", {"a", "", "b"}},
        {" a | b ", {"a", "b"}},
        {"\xC3\xA9|b", {"\xC3\xA9", "b"}},
        {"a\tb|\x7F"
         "c",
         {"ab", "c"}},
    };
    for (const auto& test : glints)
        EXPECT_EQ(test.names, QuestItem::ParseGlints(test.text)) << test.text;
}

// Each quest kind has its own default highlight, which highlight_layer replaces: a collect quest
// shows its item name as the layer (c1 gives "key"); an apply quest shows its drop_zone as the
// layer and its item; a click quest shows its click_layer; a mini-game quest shows nothing.
TEST_F(QuestGraphFile, EachKindHighlightsItsOwnThing)
{
    auto graph = Load(
        "<s><c1 type=\"inventory_item\" inventory_item=\"key\"/>"
        "<c2 type=\"inventory_item\" inventory_item=\"rope\" highlight_layer=\"shelf\""
        " highlight_inventory_item=\"hook\"/>"
        "<p1 type=\"apply_item\" inventory_item=\"key\" drop_zone=\"door\"/>"
        "<p2 type=\"apply_item\" inventory_item=\"key\" drop_zone=\"box\" highlight_layer=\"lid\"/>"
        "<k1 type=\"click\" click_layer=\"lamp\"/>"
        "<k2 type=\"click\" click_layer=\"lamp2\" highlight_layer=\"table\"/>"
        "<d1 type=\"dialog\" dialog=\"talk\" highlight_layer=\"man\"/>"
        "<m1 type=\"complete_mini_game\" mini_game_name=\"puzzle\"/>"
        "<v1 type=\"condition\" condition=\"v='1'\" highlight_layer=\"board\"/></s>");
    const struct
    {
        std::string quest;
        std::string layer;
        std::string item;
    } cases[] = {
        {"c1", "key", ""},    {"c2", "shelf", "hook"}, {"p1", "door", "key"},
        {"p2", "lid", "key"}, {"k1", "lamp", ""},      {"k2", "table", ""},
        {"d1", "man", ""},    {"m1", "", ""},          {"v1", "board", ""},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.quest);
        HintResult result;
        graph->GetQuest(test.quest)->GetHighlight(result);
        EXPECT_EQ(test.layer, result.layer);
        EXPECT_EQ(test.item, result.item);
    }

    // The lookup matches inventory_item only, so "hook", which appears only as
    // highlight_inventory_item, finds nothing.
    EXPECT_EQ(graph->GetQuest("c1"), graph->FindCollectQuest("key"));
    EXPECT_EQ(nullptr, graph->FindCollectQuest("hook"));
    // Both the item and the drop zone must match: "key" on "box" gives p2, not p1.
    EXPECT_EQ(graph->GetQuest("p2"), graph->FindApplyQuest("key", "box"));
    EXPECT_EQ(nullptr, graph->FindApplyQuest("rope", "box"));
    EXPECT_EQ(graph->GetQuest("d1"), graph->FindDialogQuest("talk"));
    // Click lookups are scoped to a scene, so the same layer in scene "t" finds nothing.
    EXPECT_EQ(graph->GetQuest("k1"), graph->FindClickQuest("lamp", "s"));
    EXPECT_EQ(nullptr, graph->FindClickQuest("lamp", "t"));
    EXPECT_EQ(graph->GetQuest("m1"), graph->FindMiniGameQuest("puzzle"));
    // Mini-game names match case-sensitively.
    EXPECT_EQ(nullptr, graph->FindMiniGameQuest("Puzzle"));
    // A scene with no quests gives nullptr rather than an empty list.
    EXPECT_EQ(nullptr, graph->GetSceneQuests("t"));
}

// "f" is the final quest and is ignored for progress, so only the q quests are counted.
TEST_F(QuestGraphFile, ProgressCountsAndTheFinalQuestCompletesIt)
{
    const auto build = [&](int counted)
    {
        std::string body = "<s><f" + kDialog + " ignore_for_game_progress=\"1\"/>";
        for (int i = 0; i < counted; ++i)
            body += "<q" + std::to_string(i) + kDialog + "/>";
        return Load(body + "</s>");
    };
    const struct
    {
        int counted;
        int solved;
        bool finalSolved;
        float progress;
    } cases[] = {
        {3, 2, false, 2.0f / 3.0f}, {100, 99, false, 1.0f}, {100, 98, false, 0.98f},
        {3, 0, true, 1.0f},         {0, 0, false, 0.0f},
    };
    for (const auto& test : cases)
    {
        // Counted and solved are joined into one trace number, so 100 and 98 show as 100098.
        SCOPED_TRACE(test.counted * 1000 + test.solved);
        auto graph = build(test.counted);
        for (int i = 0; i < test.solved; ++i)
            graph->GetQuest("q" + std::to_string(i))->SetSolved(true);
        // This is called in every case, including with false.
        graph->GetQuest("f")->SetSolved(test.finalSolved);
        graph->CountProgress();
        EXPECT_EQ(static_cast<std::uint32_t>(test.counted), graph->GetCounted());
        EXPECT_FLOAT_EQ(test.progress, graph->GetProgress());
    }
}

// a needs b and c, c needs d, e needs b, and x and y need each other; b is solved before the walk
// starts.
TEST_F(QuestGraphFile, CollectsTheRequiredChain)
{
    auto graph = Load("<s><a" + kDialog +
                      "><dependency><b/><c/></dependency></a>"
                      "<b" +
                      kDialog + "/><c" + kDialog +
                      "><dependency><d/></dependency></c>"
                      "<d" +
                      kDialog + "/><e" + kDialog +
                      "><dependency><b/></dependency></e>"
                      "<x" +
                      kDialog +
                      "><dependency><y/></dependency></x>"
                      "<y" +
                      kDialog + "><dependency><x/></dependency></y></s>");
    graph->GetQuest("b")->SetSolved(true);
    std::vector<QuestItem*> chain{graph->GetQuest("a")};
    // The walk skips the solved b, goes from a to c and then to d, and returns d, the quest with
    // nothing left to do first.
    EXPECT_EQ(graph->GetQuest("d"), graph->CollectRequiredQuests("a", chain));
    // The chain is rebuilt: the starting "a" it held is gone, and it now lists the unsolved quests
    // on the way, c then d.
    EXPECT_EQ((std::vector<std::string>{"c", "d"}), Names(chain));
    // Every dependency of e is solved, so e itself is returned and the chain left empty.
    EXPECT_EQ(graph->GetQuest("e"), graph->CollectRequiredQuests("e", chain));
    EXPECT_TRUE(chain.empty());
    // A solved quest and an unknown name both give nullptr.
    EXPECT_EQ(nullptr, graph->CollectRequiredQuests("b", chain));
    EXPECT_EQ(nullptr, graph->CollectRequiredQuests("unknown", chain));
    // A cycle ends at the quest whose dependencies are all on the walk.
    EXPECT_EQ(graph->GetQuest("y"), graph->CollectRequiredQuests("x", chain));
    EXPECT_EQ((std::vector<std::string>{"y"}), Names(chain));

    // Scene "s" has unsolved quests; scene "t" has none.
    EXPECT_TRUE(graph->HasActiveQuests("s"));
    EXPECT_FALSE(graph->HasActiveQuests("t"));
}

// The condition is evaluated against m_variables on each UpdateAvailability, and the solved state
// follows it in both directions.
TEST_F(QuestGraphFile, ConditionQuestsFollowTheirVariables)
{
    auto graph = Load("<s><v type=\"condition\" condition=\"door='open' ^ key != ''\""
                      " highlight_layer=\"l\"/>"
                      "<e type=\"condition\" condition=\" \" highlight_layer=\"l\"/></s>");
    // A condition of only spaces counts as empty and logs a warning instead of a fatal.
    EXPECT_TRUE(HasLine(m_log, L"Hints: Quest 'e' has an empty condition, it stays unsolved",
                        MESSAGE_WARNING));
    QuestItem& quest = *graph->GetQuest("v");
    graph->UpdateAvailability();
    EXPECT_FALSE(quest.IsSolved());
    m_variables.SetVar("door", "open");
    m_variables.SetVar("key", "1");
    graph->UpdateAvailability();
    EXPECT_TRUE(quest.IsSolved());
    // Clearing "key" turns the quest unsolved again on the next update.
    m_variables.SetVar("key", "");
    graph->UpdateAvailability();
    EXPECT_FALSE(quest.IsSolved());
    EXPECT_FALSE(graph->GetQuest("e")->IsSolved());
    // Only the scene's quests count, whatever the inactive flag.
    EXPECT_TRUE(graph->HasActiveQuests("s"));
}
