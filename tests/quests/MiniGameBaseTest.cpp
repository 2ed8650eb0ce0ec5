/*
 * Tests a minigame base class built from a MiniGameContext: what construction sets up, which entry
 * attributes it reads, how completing and killing notify the hint system and the scenes, and how
 * its flags go to and from a state object. The fixture fills the context with a scene test system,
 * a text table, a hint system with no quest waiting for the game, a 320×240 layer window and an
 * XML node named "puzzle". AddScene adds scenes whose Lua handlers write to the log. Lines() turns
 * those log messages into short strings, so each test can compare the exact order of the calls.
 */
#include "quests/MiniGameBase.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "quests/HintSystem.h"
#include "quests/MiniGameStateBase.h"
#include "scenes/SceneEventManager.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/HiddenObjectXml.h"
#include "tests/support/QuestFiles.h"
#include "tests/support/quests/TestMiniGame.h"
#include "tests/support/quests/TestMiniGameState.h"
#include "tools/GUITextTool.h"
#include "tools/XMLNode.h"

using namespace VovizUrozez;
using namespace TestSupport;
using GameTools::XMLNode;
using ZephraEngine::GUIManager;
using ZephraEngine::MESSAGE_ERROR;

namespace
{

class MiniGameBaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before it runs if the scene test system failed to
        // start.
        ASSERT_TRUE(m_system.Ok());
        // The text table maps the key "games/puzzle" to "Slide the tiles"; the first description
        // case relies on this entry.
        Folder().WriteFile("data/texts/texts.xml", TextsXml({{"games/puzzle", "Slide the tiles"}}));
        m_texts = std::make_unique<GUITools::GUITextTool>();
        // No quest waits for the minigame: each time the hint system is told,
        // it logs that it has none.
        Folder().WriteFile("data/hint_system/quest_se.xml",
                           QuestFile("d", "<A><d type=\"dialog\" dialog=\"d\"/></A>"));
        Folder().WriteFile("data/hint_system/navigation_se.xml", NavigationFile("<A/>"));
        // The hint system gets backslash paths to the same two files that were written above with
        // forward-slash relative paths.
        m_hints = std::make_unique<HintSystem>(m_variables, "data\\hint_system\\navigation_se.xml",
                                               "data\\hint_system\\quest_se.xml");
        // This window becomes the parent of the game's window, and the construction test expects
        // the game window to take its 320×240 size.
        m_layerWindow = GUIManager::instance->CreateEmptyGUIWindow(nullptr);
        m_layerWindow->SetSize({320.0f, 240.0f});
        // The node's name "puzzle" gives the game its name and its completion variable name,
        // "_mini_game_completed-puzzle".
        m_node = std::make_unique<XMLNode<char>>("puzzle", nullptr);
    }

    const TempDir& Folder() { return m_system.Gui().Gui().Resources().Folder(); }

    // A scene of the group whose script logs "<name> <function>" for each
    // function it defines.
    void AddScene(const std::string& name, const std::vector<std::string>& functions)
    {
        // For example, AddScene("room", {"ON_MINI_GAME_KILL_puzzle"}) writes the line "function
        // ON_MINI_GAME_KILL_puzzle(p) Write('room ON_MINI_GAME_KILL_puzzle') end".
        std::string script;
        for (const std::string& function : functions)
            script += "function " + function + "(p) Write('" + name + " " + function + "') end\n";
        Folder().WriteFile("data/scenes/" + name + ".lua", script);
        SceneXml scene(name);
        scene.Layer("l");
        scene.Script(name + ".lua");
        const std::string path = "data\\scenes\\" + name + ".xml";
        m_system.Write(scene, path);
        // Scenes join the group in call order, and the tests expect scene handlers to run in that
        // order.
        m_group.AddScene(path, nullptr, "");
    }

    MiniGameContext Context()
    {
        MiniGameContext context;
        context.gameData = &m_system.Keeper();
        context.locationData = &m_system.Keeper();
        context.textTool = m_texts.get();
        context.scenes = &m_group;
        // The first player of the group, or null when no scene was added, so tests that never call
        // AddScene run without a scene player.
        context.scenePlayer =
            m_group.GetPlayers().empty() ? nullptr : m_group.GetPlayers().front().get();
        context.variables = &m_variables;
        context.hintSystem = m_hints.get();
        context.node = m_node.get();
        context.layerWindow = m_layerWindow;
        return context;
    }

    // The lines logged since the last call: script lines as they are, the
    // hint system's as "hint".
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (const auto& message : m_system.Log().Log().GetFrameMessages())
        {
            // The hint line is checked first; any message that matches neither text is dropped, so
            // unrelated log output does not affect the comparisons.
            if (message.text.find(L"complete mini game") != std::wstring::npos)
                lines.push_back("hint");
            else if (message.text.find(L"ON_MINI_GAME") != std::wstring::npos)
                lines.push_back(ZephraEngine::WideToNarrow(message.text));
        }
        // Clearing the messages makes each call return only new lines; tests call Lines() once
        // after construction to discard what came before.
        m_system.Log().Log().ClearFrameMessages();
        return lines;
    }

    SceneTestSystem m_system;
    SceneTools::SceneVariableManager m_variables;
    SceneTools::SceneEventManager m_events;
    // m_group is built from m_system, m_variables and m_events, so those members must stay
    // declared above it to be constructed first.
    SceneTools::ScenePlayersGroup m_group{m_system.Keeper(), nullptr, nullptr, m_variables,
                                          m_events};
    std::unique_ptr<GUITools::GUITextTool> m_texts;
    std::unique_ptr<HintSystem> m_hints;
    ZephraEngine::GUIWindow* m_layerWindow = nullptr;
    std::unique_ptr<XMLNode<char>> m_node;
};

TEST_F(MiniGameBaseTest, ConstructionTakesTheEntryAndAllowsClosing)
{
    // Setting "no" first shows that the constructor overwrites the variable with "yes".
    m_variables.SetVar(MiniGameBase::kAllowToCloseVariable, "no");
    // Window count before the game exists, so the test can see the game add exactly one window and
    // remove it when it is destroyed.
    const std::size_t windows = GUIManager::instance->GetWindows().GetList().size();
    {
        MiniGameBase game(Context());
        EXPECT_EQ("yes", m_variables.GetVar("_allow_to_close_mini_game"));
        EXPECT_TRUE(game.IsAllowedToClose());
        EXPECT_EQ("puzzle", game.GetName());
        EXPECT_EQ("_mini_game_completed-puzzle", game.GetCompletedVariableName());
        // No description attribute is set here, so the default text is expected.
        EXPECT_EQ(L"mini game description", game.GetDescription());
        EXPECT_FALSE(game.IsSoftReset());
        EXPECT_EQ(m_layerWindow, game.GetWindow()->GetParent());
        EXPECT_EQ(320.0f, game.GetWindow()->GetSize().x);
        EXPECT_EQ(240.0f, game.GetWindow()->GetSize().y);
        EXPECT_TRUE(game.IsActive());
        EXPECT_FALSE(game.IsCompleted());
        EXPECT_TRUE(game.IsCursorVisible());
        EXPECT_FALSE(game.IsCursorOwner());
        EXPECT_EQ("", game.GetCursorName());

        game.SetAllowToClose(false);
        EXPECT_EQ("no", m_variables.GetVar("_allow_to_close_mini_game"));
        EXPECT_FALSE(game.IsAllowedToClose());
        // Only "yes" allows it.
        m_variables.SetVar(MiniGameBase::kAllowToCloseVariable, "Yes");
        EXPECT_FALSE(game.IsAllowedToClose());

        // Hiding leaves the window registered; only destroying the game removes it.
        game.Show(false);
        EXPECT_FALSE(game.GetWindow()->IsVisible());
        EXPECT_EQ(windows + 1, GUIManager::instance->GetWindows().GetList().size());
    }
    // Leaving the inner scope destroys the game, and the window count must return to its earlier
    // value.
    EXPECT_EQ(windows, GUIManager::instance->GetWindows().GetList().size());
}

TEST_F(MiniGameBaseTest, DescriptionAndSoftResetComeFromTheEntry)
{
    // These cases expect a value that starts with a nonzero number to turn soft reset on even with
    // trailing text ("12abc"), and a value with no digits ("abc") to leave it off.
    const struct
    {
        const char* description;
        const char* softReset;
        std::wstring expectedDescription;
        bool expectedSoftReset;
    } cases[] = {
        {"games/puzzle", "1", L"Slide the tiles", true},
        {nullptr, "0", L"mini game description", false},
        {nullptr, "12abc", L"mini game description", true},
        {nullptr, "abc", L"mini game description", false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.softReset);
        // A fresh node for each case keeps attributes from an earlier case from carrying over.
        m_node = std::make_unique<XMLNode<char>>("puzzle", nullptr);
        if (test.description != nullptr)
            m_node->SetAttribute("description", test.description, true);
        m_node->SetAttribute("is_soft_reset", test.softReset, true);
        MiniGameBase game(Context());
        EXPECT_EQ(test.expectedDescription, game.GetDescription());
        EXPECT_EQ(test.expectedSoftReset, game.IsSoftReset());
    }
}

TEST_F(MiniGameBaseTest, CompleteTellsTheHintSystemAndEachSceneOnce)
{
    AddScene("room", {"ON_MINI_GAME_COMPLETE_puzzle", "ON_MINI_GAME_KILL_puzzle"});
    AddScene("map", {});
    // "map" has no handlers, and "closeup" also has a handler for another game, which must not be
    // called.
    AddScene("closeup", {"ON_MINI_GAME_COMPLETE_puzzle", "ON_MINI_GAME_COMPLETE_other"});
    MiniGameBase game(Context());
    Lines();

    // Complete(true) marks the game as skipped. The expected order is the hint system first, then
    // each scene that has a matching handler, in the order the scenes were added.
    game.Complete(true);
    EXPECT_EQ((std::vector<std::string>{"hint", "room ON_MINI_GAME_COMPLETE_puzzle",
                                        "closeup ON_MINI_GAME_COMPLETE_puzzle"}),
              Lines());
    EXPECT_TRUE(game.IsCompleted());
    EXPECT_TRUE(game.WasSkipped());
    EXPECT_FALSE(game.IsActive());

    // Even after the game is made active again, a second Complete logs nothing and changes no
    // flag; the skipped flag stays from the first call.
    game.SetActive(true);
    game.Complete(false);
    EXPECT_EQ(std::vector<std::string>{}, Lines());
    EXPECT_TRUE(game.WasSkipped());
    EXPECT_TRUE(game.IsActive());
}

TEST_F(MiniGameBaseTest, KillCallsTheScenesOnceAndLeavesTheFlags)
{
    AddScene("room", {"ON_MINI_GAME_COMPLETE_puzzle", "ON_MINI_GAME_KILL_puzzle"});
    AddScene("closeup", {"ON_MINI_GAME_KILL_puzzle"});
    MiniGameBase game(Context());
    Lines();

    // The second Kill adds no lines, and kill changes neither the completed flag nor the active
    // flag.
    game.Kill();
    game.Kill();
    EXPECT_EQ((std::vector<std::string>{"room ON_MINI_GAME_KILL_puzzle",
                                        "closeup ON_MINI_GAME_KILL_puzzle"}),
              Lines());
    EXPECT_FALSE(game.IsCompleted());
    EXPECT_TRUE(game.IsActive());

    // A killed minigame can still complete once.
    game.Complete(false);
    // Only "room" has a completion handler for this game, so "closeup" logs nothing here.
    EXPECT_EQ((std::vector<std::string>{"hint", "room ON_MINI_GAME_COMPLETE_puzzle"}), Lines());
}

TEST_F(MiniGameBaseTest, StateCarriesTheThreeFlagsBothWays)
{
    TestMiniGame game(Context());
    game.Complete(true);
    game.SetMoves(7);
    // CreateState must return the derived state type, which the dynamic_cast checks, so the moves
    // count has a place to live.
    std::unique_ptr<MiniGameStateBase> state = game.CreateState();
    ASSERT_NE(nullptr, dynamic_cast<TestMiniGameState*>(state.get()));
    // After Complete(true) the state must read completed and skipped but not active.
    game.GetState(*state);
    EXPECT_TRUE(state->IsCompleted());
    EXPECT_TRUE(state->IsSkipped());
    EXPECT_FALSE(state->IsActive());

    TestMiniGame fresh(Context());
    // SetState restores both the three flags and the moves count into a new game.
    fresh.SetState(*state);
    EXPECT_TRUE(fresh.IsCompleted());
    EXPECT_TRUE(fresh.WasSkipped());
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_EQ(7, fresh.GetMoves());
    // The completion is restored, not repeated.
    Lines();
    fresh.Complete(false);
    EXPECT_EQ(std::vector<std::string>{}, Lines());

    // The base state of another minigame carries the flags only.
    MiniGameStateBase flags;
    flags.SetActive(true);
    fresh.SetState(flags);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(fresh.IsCompleted());
    EXPECT_EQ(7, fresh.GetMoves());
}

} // namespace
