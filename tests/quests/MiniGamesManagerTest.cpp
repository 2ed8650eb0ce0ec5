/*
 * Tests a manager that registers minigames against scene layers, opens the registered game whose
 * layer control is enabled, updates it, and closes it when the layer is disabled, keeping its
 * state in the profile's current gameplay. A factory builds RecordedMiniGame objects, and these
 * count creations, deletions, update flags and soft resets in one shared Record. The fixture
 * builds a "street" scene with the layers lock, lock_area and safe, plus a level entry listing
 * three minigames. Level() rebuilds the manager over new XML, and Step() runs one update with a
 * cleared log.
 */
#include "quests/MiniGamesManager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/gui/GUIWindow.h"
#include "quests/GameplayProgress.h"
#include "quests/MiniGameBase.h"
#include "quests/MiniGameContext.h"
#include "quests/MiniGameStateBase.h"
#include "quests/MiniGamesFactoryBase.h"
#include "quests/ProfileHOG.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/LocationXml.h"
#include "tests/support/quests/TestMiniGame.h"
#include "tools/XMLParser.h"

using namespace VovizUrozez;
using namespace TestSupport;

namespace
{

// What the test minigames were asked to do.
struct Record
{
    // Incremented by each RecordedMiniGame constructor, so hard resets and reopenings show up as
    // extra creations.
    int created = 0;
    int deleted = 0;
    int softResets = 0;
    std::vector<std::string> types;
    std::vector<bool> updates;
    // Overwritten by each construction, so it holds the context of the most recently built game.
    MiniGameContext context;
};

// The saved-game suites' test minigame, counted in and out.
class RecordedMiniGame : public TestSupport::TestMiniGame
{
public:
    // The record is held by reference. m_record is declared before m_manager in the fixture, so it
    // outlives every game the manager deletes.
    RecordedMiniGame(const MiniGameContext& context, Record& record)
        : TestMiniGame(context), m_record(record)
    {
        ++m_record.created;
        m_record.context = context;
    }
    ~RecordedMiniGame() override { ++m_record.deleted; }
    void Update(bool inputBlocked) override
    {
        // Each update's input-blocked flag is recorded before the call is handed on to the test
        // minigame.
        m_record.updates.push_back(inputBlocked);
        TestMiniGame::Update(inputBlocked);
    }
    void SoftReset() override
    {
        ++m_record.softResets;
        TestMiniGame::SoftReset();
    }

private:
    Record& m_record;
};

class TestFactory : public MiniGamesFactoryBase
{
public:
    explicit TestFactory(Record& record) : m_record(record) {}
    // The type string is recorded, and a RecordedMiniGame is returned for any type.
    std::unique_ptr<MiniGameBase> Create(const std::string& type,
                                         const MiniGameContext& context) override
    {
        m_record.types.push_back(type);
        return std::make_unique<RecordedMiniGame>(context, m_record);
    }

private:
    Record& m_record;
};

class MiniGamesManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_system.MakeFlatShader("flat", 0x808080);
        for (const auto& [path, text] : OnePlaceHintFiles())
            Write(path, text);
        m_profile = std::make_unique<ProfileHOG>(
            m_system.Gui().Gui().Resources().Folder().EnginePath(), 0, L"ann.upf");
        // A new profile is created; its current gameplay supplies the hint system and keeps the
        // saved minigame states.
        m_profile->Reset(GameFramework::ProfileBase::kModeCreate);

        Write("data/scenes/street/street.lua",
              RecordingScript("street", {"ON_MINI_GAME_COMPLETE_lock"}));
        // "lock" and "safe" start disabled, so no game opens until a test enables its layer;
        // "lock_area" is the click area for "lock".
        const XmlAttributes closed = {{"shader", "flat"}, {"size", "100 100"}, {"enabled", "0"}};
        m_system.Write(SceneXml()
                           .Layer("lock", closed)
                           .Layer("lock_area", {{"shader", "flat"}, {"size", "50 50"}})
                           .Layer("safe", closed)
                           .Script("street.lua"),
                       "data\\scenes\\street\\street.xml");
        m_street = &m_group.AddScene("data\\scenes\\street\\street.xml", nullptr, "street");
        m_street->Play();
        // "lock" is a puzzle, "safe" is a dial with soft reset turned on, and "untyped" has no
        // type so that registering it fails.
        Level("<street><mini_games><lock type=\"puzzle\"/><safe type=\"dial\" "
              "is_soft_reset=\"1\"/><untyped/></mini_games></street>");
    }
    // The manager is destroyed before the other members, while the games it deletes can still
    // reach the record, scenes and profile.
    void TearDown() override { m_manager.reset(); }

    void Write(const std::string& path, const std::string& text)
    {
        m_system.Gui().Gui().Resources().Folder().WriteFile(path, text);
    }
    // A new manager over this level entry.
    MiniGamesManager& Level(const std::string& xml)
    {
        // The old manager is dropped before the level node it reads is replaced.
        m_manager.reset();
        Write("data/levels/levels.xml", xml);
        GameTools::XMLParser().ParseFile("data\\levels\\levels.xml", m_level);
        m_manager = std::make_unique<MiniGamesManager>(m_system.Keeper(), m_system.Keeper(),
                                                       *m_level, m_factory, m_variables, m_group,
                                                       nullptr, nullptr, *m_profile);
        return *m_manager;
    }
    SceneTools::SceneLayer& Layer(const std::string& name) { return *m_street->GetLayer(name); }
    void Register(const std::string& name, const std::string& layer)
    {
        // "lock" uses "lock_area" for clicks; every other layer is its own click area.
        m_manager->RegisterMiniGame(Layer(layer), Layer(layer == "lock" ? "lock_area" : layer),
                                    *m_street, name);
    }
    void Enable(const std::string& layer, bool enabled)
    {
        Layer(layer).GetControl()->SetEnabled(enabled);
    }
    void Step(bool blocked = false)
    {
        m_system.Log().Log().ClearFrameMessages();
        // Only the second of the three blocking flags is passed here; the update test shows that
        // any one of them blocks the game's input.
        m_manager->Update(false, blocked, false);
    }
    // The result is dereferenced without a check, so it is used only after a game has opened.
    MiniGameBase& Running() { return *m_manager->GetMiniGame(); }
    std::string Var(const std::string& name) { return m_variables.GetVar(name); }
    std::size_t Count(const std::wstring& line) { return CountText(m_system.Log(), line); }

    SceneTestSystem m_system;
    SceneTools::SceneVariableManager m_variables;
    SceneTools::SceneEventManager m_events;
    SceneTools::ScenePlayersGroup m_group{m_system.Keeper(), nullptr, nullptr, m_variables,
                                          m_events};
    SceneTools::ScenePlayer* m_street = nullptr;
    std::unique_ptr<ProfileHOG> m_profile;
    Record m_record;
    TestFactory m_factory{m_record};
    std::unique_ptr<GameTools::XMLNode<char>> m_level;
    std::unique_ptr<MiniGamesManager> m_manager;
};

TEST_F(MiniGamesManagerTest, RegistrationReadsTheEntryAndNamesWhatIsMissing)
{
    Register("lock", "lock");
    Register("safe", "safe");
    ASSERT_EQ(2u, m_manager->GetConfigs().size());
    const MiniGameConfig& lock = *m_manager->GetConfigs()[0];
    EXPECT_EQ("lock", lock.name);
    EXPECT_EQ("puzzle", lock.type);
    EXPECT_EQ(&Layer("lock"), lock.layer);
    EXPECT_EQ(&Layer("lock_area"), lock.clickAreaLayer);
    EXPECT_EQ(m_street, lock.scenePlayer);
    EXPECT_EQ(m_level->GetChild("mini_games")->GetChild("lock"), lock.node);
    EXPECT_EQ(&lock, m_manager->FindConfig("lock"));
    // The name lookup is case-sensitive.
    EXPECT_EQ(nullptr, m_manager->FindConfig("Lock"));

    const struct
    {
        const char* name;
        const wchar_t* text;
    } rows[] = {
        {"gate", L"Can't find mini game 'gate' config in levels.xml!"},
        {"untyped", L"Mini game 'untyped' has no type in levels.xml!"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.text, FatalText([&] { Register(row.name, "lock"); }));
    EXPECT_EQ(L"Cannot start minigame 'gate'!",
              FatalText([&] { m_manager->StartMiniGame("gate"); }));
    // A level entry with no mini_games child makes any registration fatal.
    Level("<street/>");
    EXPECT_EQ(L"The level node does not contain mini games sub node in levels.xml!",
              FatalText([&] { Register("lock", "lock"); }));
}

TEST_F(MiniGamesManagerTest, ALayerOpensItsMinigameAndClosingKeepsItsFlags)
{
    Register("lock", "lock");
    Step();
    EXPECT_EQ(nullptr, m_manager->GetMiniGame());

    Enable("lock", true);
    // The game opens during this blocked step but gets no Update until the next frame.
    Step(true);
    EXPECT_EQ(1u, Count(L"Opening mini game 'lock'..."));
    ASSERT_NE(nullptr, m_manager->GetMiniGame());
    EXPECT_EQ(m_manager->FindConfig("lock"), m_manager->GetRunningConfig());
    EXPECT_EQ(std::vector<std::string>{"puzzle"}, m_record.types);
    const MiniGameContext& context = m_record.context;
    EXPECT_EQ(&m_system.Keeper(), context.gameData);
    EXPECT_EQ(&m_system.Keeper(), context.locationData);
    EXPECT_EQ(&m_group, context.scenes);
    EXPECT_EQ(m_street, context.scenePlayer);
    EXPECT_EQ(&m_variables, context.variables);
    EXPECT_EQ(m_profile->GetCurrentGameplay().GetHintSystem(), context.hintSystem);
    EXPECT_EQ(m_manager->FindConfig("lock")->node, context.node);
    EXPECT_EQ(Layer("lock_area").GetControl(), context.clickAreaWindow);
    EXPECT_EQ(Layer("lock").GetControl(), context.layerWindow);
    // Opening a game sets the allow-close variable to "yes".
    EXPECT_EQ("yes", Var("_allow_to_close_mini_game"));
    // Any of the three flags blocks the minigame's input; it first updates
    // in the frame after it opened.
    EXPECT_TRUE(m_record.updates.empty());
    Step();
    m_manager->Update(true, false, false);
    m_manager->Update(false, false, true);
    // The first update passes no flag, and the next two each pass one of the other flags, so both
    // read as blocked.
    EXPECT_EQ((std::vector<bool>{false, true, true}), m_record.updates);

    EXPECT_EQ(1, static_cast<TestSupport::TestMiniGame&>(Running()).GetMoves());
    // After Complete(false), disabling the layer deletes the game. Re-enabling it builds a new one
    // from the saved state: completed, not skipped, not active, with the same moves count.
    Running().Complete(false);
    Enable("lock", false);
    Step();
    EXPECT_EQ(nullptr, m_manager->GetMiniGame());
    EXPECT_EQ(1, m_record.deleted);
    Enable("lock", true);
    Step();
    EXPECT_TRUE(Running().IsCompleted());
    EXPECT_FALSE(Running().WasSkipped());
    EXPECT_FALSE(Running().IsActive());
    EXPECT_EQ(1, static_cast<TestSupport::TestMiniGame&>(Running()).GetMoves());
}

TEST_F(MiniGamesManagerTest, CompletionIsReportedOncePerRunAndNeverWhenSkipped)
{
    Register("lock", "lock");
    Enable("lock", true);
    Step();
    Running().Complete(false);
    // The second Complete is ignored, so the run keeps its unskipped completion.
    Running().Complete(true);
    EXPECT_FALSE(Running().WasSkipped());
    Step();
    // The report arrives on the next step: the completion variable is set to "1" and a separator
    // line is logged once.
    EXPECT_EQ("1", Var("_complete_mini_game-lock"));
    EXPECT_EQ(1u, Count(L":==================================="));
    m_variables.SetVar("_complete_mini_game-lock", "");
    // Clearing the variable and stepping again does not bring the report back.
    Step();
    EXPECT_EQ("", Var("_complete_mini_game-lock"));

    // A hard reset gives a fresh minigame; it is not reported again this run.
    m_variables.SetVar("_reset_mini_game", "1");
    Step();
    EXPECT_EQ(2, m_record.created);
    EXPECT_EQ("", Var("_reset_mini_game"));
    EXPECT_FALSE(Running().IsCompleted());
    Running().Complete(false);
    Step();
    EXPECT_EQ("", Var("_complete_mini_game-lock"));

    // A skip (the game logic's button) is never reported.
    Enable("lock", false);
    Step();
    Register("safe", "safe");
    Enable("safe", true);
    Step();
    // The skipped variable is reached by reference and set before completing. After the step,
    // neither the completion variable nor _mini_game_skipped is set.
    m_manager->GetSkippedVariable() = "1";
    Running().Complete(true);
    Step();
    EXPECT_EQ("", Var("_complete_mini_game-safe"));
    EXPECT_EQ("", Var("_mini_game_skipped"));
}

TEST_F(MiniGamesManagerTest, ASoftResetKeepsTheMinigame)
{
    Register("safe", "safe");
    Enable("safe", true);
    Step();
    MiniGameBase* before = m_manager->GetMiniGame();
    // "safe" has is_soft_reset="1", so resetting keeps the same object and calls SoftReset once
    // instead of building a new game.
    m_variables.SetVar("_reset_mini_game", "yes");
    Step();
    EXPECT_EQ(before, m_manager->GetMiniGame());
    EXPECT_EQ(1, m_record.softResets);
    EXPECT_EQ(1, m_record.created);
    EXPECT_EQ("", Var("_reset_mini_game"));
}

TEST_F(MiniGamesManagerTest, OneMinigameRunsAtATime)
{
    Register("lock", "lock");
    Register("safe", "safe");
    Enable("lock", true);
    Enable("safe", true);
    // Both layers are enabled, and "lock", registered first, is the one that opens.
    Step();
    EXPECT_EQ("lock", m_manager->GetRunningConfig()->name);
    Step();
    EXPECT_EQ(1, m_record.created);
    // The first closes and the second opens in the same update.
    Enable("lock", false);
    // In the same step, disabling "lock" closes it and opens "safe", making two creations.
    Step();
    EXPECT_EQ("safe", m_manager->GetRunningConfig()->name);
    EXPECT_EQ(2, m_record.created);

    // A name registered twice opens the entry whose layer is enabled, once.
    Level("<street><mini_games><lock type=\"puzzle\"/></mini_games></street>");
    Enable("lock", false);
    Register("lock", "lock");
    Register("lock", "safe");
    for (int frame = 0; frame < 3; ++frame)
        Step();
    EXPECT_EQ(3, m_record.created);
    EXPECT_EQ(m_manager->GetConfigs()[1].get(), m_manager->GetRunningConfig());
}

TEST_F(MiniGamesManagerTest, DestroyingTheManagerKeepsTheRunningStateAndTheGuiPools)
{
    // Snapshot of the GUI pool sizes, so the test can check that destroying the manager releases
    // everything the game used.
    const auto before = m_system.PoolSizes();
    Register("lock", "lock");
    Enable("lock", true);
    Step();
    Running().Complete(true);
    // Destroying the manager with a game running deletes that game and stores its state under its
    // name, completed and skipped.
    m_manager.reset();
    EXPECT_EQ(1, m_record.deleted);
    EXPECT_EQ(before, m_system.PoolSizes());
    const auto& states = m_profile->GetCurrentGameplay().GetMiniGameStates();
    ASSERT_EQ(1u, states.count("lock"));
    EXPECT_TRUE(states.at("lock")->IsCompleted());
    EXPECT_TRUE(states.at("lock")->IsSkipped());
}

} // namespace
