/*
 * Tests GameLogic by writing stage definitions and scene, item, hint and inventory files for the
 * study, pier, court, field and attic into a harness, then building a place with Make and driving
 * Load step by step or through LoadFully. The fixture's SetUp only writes files; each test must
 * call Start before Make, and Restart reads the profile back from disk. Tests steer loading
 * through the harness's fake clock, the location's step budget and the continue-within-frame flag,
 * and check saved output by comparing Snapshot maps of the gameplay folder or individual file
 * times. Every test that sets a clock step sets it back to zero before asserting on later reads.
 */
#include "game/logic/GameLogic.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Timer.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/SaveNotice.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/Game.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/MusicManager.h"
#include "game/shell/Profile.h"
#include "quests/DropZone.h"
#include "quests/GameplayProgress.h"
#include "quests/GroupManager.h"
#include "quests/InventoryState.h"
#include "quests/MiniGamesManager.h"
#include "quests/SceneProgress.h"
#include "quests/Subscreen.h"
#include "quests/SubscreenManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/HiddenObjectXml.h"
#include "tests/support/InventoryFiles.h"
#include "tests/support/LocationXml.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tools/Sprite2D.h"

using TheGame::GameLogic;

namespace
{

// A study full of layer attributes, a pier with one close-up, a court with
// three and a field with none; the study is a hidden-object search.
std::vector<std::string> Stages()
{
    // The attic is a second hidden-object search whose tutorial item is g0; the tutorial-order
    // test relies on it, and SetUp hands the whole list to AddStages.
    return {
        R"(<stage place="study" scene_folder="study" scene_file="study.xml" items_file="items.xml"
                  hints_file="hints.xml" tutorial_item="tools" playlist="study_music">
             <mini_games><chest type="test"/><box type="test"/></mini_games>
           </stage>)",
        R"(<stage place="pier" scene_folder="pier" scene_file="pier.xml">
             <subscreens><hatch scene_folder="hatch" scene_file="hatch.xml"/></subscreens>
           </stage>)",
        R"(<stage place="court" scene_folder="court" scene_file="court.xml">
             <subscreens>
               <box1 scene_folder="box1" scene_file="box1.xml"/>
               <box2 scene_folder="box2" scene_file="box2.xml"/>
               <box3 scene_folder="box3" scene_file="box3.xml"/>
             </subscreens>
           </stage>)",
        R"(<stage place="field" scene_folder="field" scene_file="field.xml"/>)",
        R"(<stage place="attic" scene_folder="attic" scene_file="attic.xml" items_file="items.xml"
                  hints_file="hints.xml" tutorial_item="g0"/>)",
    };
}

// Attributes are appended verbatim after a fixed box and shader, so Layer("fast",
// "no_rapid_clicks=\"1\"") gives <fast position="10 10" size="40 40" shader="location/crate"
// no_rapid_clicks="1"/>.
std::string Layer(const std::string& name, const std::string& attributes = "")
{
    return "<" + name + " position=\"10 10\" size=\"40 40\" shader=\"location/crate\" " +
           attributes + "/>";
}

// Every scene gets a "back" layer ahead of its own layers; the second-visit test disables it to
// check that layer state survives.
std::string Scene(const std::string& layers)
{
    return "<scene><layers>" + Layer("back") + layers + "</layers><maps/><scripts/></scene>";
}

// Each test gets a fresh harness; SetUp fills its data files, and the test calls Start itself so
// it can change stages or settings before the game runs.
class GameLogicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_harness.AddStages(Stages());
        // The study holds one layer per attribute under test: a reward item, a drop zone, an
        // effect, sparkles, two mini games (the box with an empty click-area layer), rapid-click,
        // click-allow and keep-item lists, and "hook", whose inventory_item names the key.
        m_harness.Write("data/scenes/study/study.xml",
                        Scene(Layer("key") + Layer("zone", "accepts_items=\"key\"") +
                              Layer("glow", "effect=\"fire\"") + Layer("dust", "sparkles=\"1\"") +
                              Layer("chest", "mini_game_name=\"chest\" "
                                             "mini_game_click_area_layer=\"chest_area\"") +
                              Layer("chest_area") +
                              Layer("box", "mini_game_name=\"box\" "
                                           "mini_game_click_area_layer=\"\"") +
                              Layer("fast", "no_rapid_clicks=\"1\"") +
                              Layer("always", "always_allow_clicks=\"1\"") +
                              Layer("never", "always_allow_clicks=\"0\"") +
                              Layer("keep", "do_not_discard_item=\"2\"") +
                              Layer("hook", "inventory_item=\"key\"")));
        // Key and cup share the "tools" group, which the study names as its tutorial item; the pen
        // sits in a group of its own.
        m_harness.Write("data/scenes/study/items.xml",
                        R"(<items default_color="0.5 0.5 0.5 1">
  <key group="tools" hint_position="1 1" color="1 0 0 1"/>
  <cup group="tools" hint_position="2 2"/>
  <pen group="desk" hint_position="3 3" color="0 1 0 1"/>
</items>)");
        m_harness.Write("data/scenes/study/hints.xml", "<hints/>");
        m_harness.Write("data/inventory/inventory.xml", TestSupport::InventoryXml());
        // The tutorial-order test expects this file to give the attic twelve groups, g0 to g11.
        m_harness.Write("data/scenes/attic/items.xml", TestSupport::ItemsXml(12, 1));
        m_harness.Write("data/scenes/attic/hints.xml", "<hints/>");
        // Close-up scenes for the pier's hatch and the court's three boxes, all built with no
        // fault.
        for (const char* closeUp : {"hatch", "box1", "box2", "box3"})
            m_harness.Write(
                std::string("data/scenes/") + closeUp + "/" + closeUp + ".xml",
                TestSupport::SubscreenScene("", TestSupport::SubscreenFault::None, closeUp).Text());
        // The plain places get nothing but a door layer beside the back layer.
        for (const char* place : {"pier", "court", "field", "attic"})
            m_harness.Write(std::string("data/scenes/") + place + "/" + place + ".xml",
                            Scene(Layer("door")));
    }

    // Loads the place completely.
    std::unique_ptr<GameLogic> Visit(const std::string& place)
    {
        // LoadFully returns how many Load calls it made; fewer than one fails the test, yet the
        // logic is still returned so the caller can go on.
        std::unique_ptr<GameLogic> logic = m_harness.Make(place);
        EXPECT_LT(0, m_harness.LoadFully(*logic)) << place;
        return logic;
    }

    SceneTools::SceneVariableManager& Variables()
    {
        return m_harness.Profile().GetCurrentGameplay().GetVariables();
    }

    TestSupport::GameLogicHarness m_harness;
};

TEST_F(GameLogicTest, ConstructionMakesTheWindowsVeilPlaylistAndPlace)
{
    m_harness.Start();
    TheGame::GUIGameUI& ui = *m_harness.Game().GetGameUI();
    std::unique_ptr<GameLogic> logic = m_harness.Make("study");
    for (std::size_t i = 0; i < GameLogic::kLayerWindows; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(nullptr, logic->GetLayerWindow(i));
        EXPECT_EQ(ui.GetGameLogicUpper(), logic->GetLayerWindow(i)->GetParent());
        EXPECT_EQ(GameLogic::kLayerWindowLayers[i], logic->GetLayerWindow(i)->GetLayer());
    }
    // Pins the order and values of the window layer table as well as each window's own layer.
    const std::int32_t expectedLayers[] = {500, 500, 600, 610, 200, 0};
    EXPECT_TRUE(std::equal(std::begin(expectedLayers), std::end(expectedLayers),
                           std::begin(GameLogic::kLayerWindowLayers)));

    GameTools::Sprite2D& veil = *logic->GetVeil();
    EXPECT_EQ(ui.GetGameLogicUpper(), veil.GetControl()->GetParent());
    EXPECT_EQ(0, veil.GetControl()->GetLayer());
    EXPECT_TRUE(veil.GetControl()->IsVisible());
    // The veil starts visible but fully transparent, covering the whole 1024 by 768 screen.
    EXPECT_FLOAT_EQ(0.0f, veil.GetColor().a);
    EXPECT_FLOAT_EQ(1024.0f, veil.GetControl()->GetSize().x);
    EXPECT_FLOAT_EQ(768.0f, veil.GetControl()->GetSize().y);

    EXPECT_EQ("study_music", m_harness.Game().GetMusicManager()->playlist);
    EXPECT_EQ("study", Variables().GetVar("_current_place"));
    EXPECT_EQ("se", Variables().GetVar("_gameplay_type"));
    EXPECT_EQ("1", Variables().GetVar("_is_marnith_edition"));
    EXPECT_TRUE(logic->IsHiddenObjectLocation());
    EXPECT_EQ(0, logic->GetLoadStage());

    // Assigning destroys the study logic first; the field names no playlist, so the default one
    // plays.
    logic = m_harness.Make("field");
    EXPECT_EQ(GameLogic::kDefaultPlaylist, m_harness.Game().GetMusicManager()->playlist);
    EXPECT_FALSE(logic->IsHiddenObjectLocation());
}

// Each unsafe place must raise a FatalError from Make and leave the GUI manager's window count as
// it was, so nothing is created before the name is checked.
TEST_F(GameLogicTest, AnUnsafePlaceIsFatalBeforeAnythingIsMade)
{
    const std::vector<std::string> places = {"..", "a\\b", "c:d", ""};
    std::vector<std::string> stages;
    for (const std::string& place : places)
        stages.push_back("<stage place=\"" + place +
                         "\" scene_folder=\"field\" "
                         "scene_file=\"field.xml\"/>");
    // A stage without a place attribute is added too; the empty name must still be refused as a
    // file name.
    stages.push_back(R"(<stage scene_folder="field" scene_file="field.xml"/>)");
    m_harness.AddStages(stages);
    m_harness.Start();
    const std::size_t windows = ZephraEngine::GUIManager::instance->GetWindows().GetList().size();
    for (const std::string& place : places)
    {
        SCOPED_TRACE(place);
        try
        {
            m_harness.Make(place);
            ADD_FAILURE() << "no abort";
        }
        catch (const ZephraEngine::FatalError& error)
        {
            EXPECT_EQ(L"Location place '" + ZephraEngine::NarrowToWide(place) +
                          L"' cannot name a file!",
                      error.GetMessageText());
        }
        EXPECT_EQ(windows, ZephraEngine::GUIManager::instance->GetWindows().GetList().size());
    }
}

TEST_F(GameLogicTest, AmpleBudgetRunsStagesZeroToSevenAtOnce)
{
    struct Case
    {
        const char* place;
        std::size_t closeUps;
        int calls;
    };
    // A first call that starts only one of several close-ups leaves stage 3
    // all the same; the setup of stage 4 starts the rest.
    const Case cases[] = {{"field", 0, 4}, {"pier", 1, 4}, {"court", 3, 5}, {"harbour", 2, 5}};
    // The call count includes the first Load; the harbour is expected to have two close-ups.
    m_harness.Start();
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.place);
        std::unique_ptr<GameLogic> logic = m_harness.Make(row.place);
        // Even with an ample budget the first call does not finish the load.
        EXPECT_FALSE(logic->Load());
        // Single-close-up places reach stage 8 in one call; the court and harbour need a fifth
        // call because of their extra close-ups.
        if (row.calls == 4)
        {
            EXPECT_EQ(8, logic->GetLoadStage());
        }
        EXPECT_EQ(row.calls, 1 + m_harness.LoadFully(*logic));
        EXPECT_TRUE(logic->IsLoaded());
        EXPECT_EQ(GameLogic::kLoadedStage, logic->GetLoadStage());
        // The load timer is released once loading ends, and a further Load on a loaded logic
        // returns false.
        EXPECT_EQ(nullptr, logic->GetLoadTimer());
        EXPECT_FALSE(logic->Load());
        ASSERT_NE(nullptr, logic->GetSubscreens());
        EXPECT_EQ(row.closeUps, logic->GetSubscreens()->GetSubscreens().size());
        // Every scene player must be running once the load is over, and the logic's status is
        // running.
        for (const auto& player : logic->GetScenes()->GetPlayers())
            EXPECT_EQ(SceneTools::ScenePlayer::PLAY_RUNNING, player->GetPlayState())
                << player->GetName();
        EXPECT_EQ(TheGame::PlayableGameLogic::kRunning, logic->GetStatus());
    }
}

TEST_F(GameLogicTest, ABudgetOfZeroRunsOneStagePerCall)
{
    m_harness.Start();
    std::unique_ptr<GameLogic> logic = m_harness.Make("pier");
    // A zero budget with a clock that moves 1 ms at every read makes every stage exceed the
    // budget, so each call advances exactly one stage.
    m_harness.LocationData().SetStepBudget(0.0f);
    // Every clock read moves on: no stage takes no time.
    m_harness.Clock().SetStepNanoseconds(1000000);
    std::vector<std::int32_t> stages;
    for (int call = 0; call < 20 && !logic->IsLoaded(); ++call)
    {
        logic->Load();
        stages.push_back(logic->GetLoadStage());
    }
    m_harness.Clock().SetStepNanoseconds(0);
    // Ten calls record stages 1 to 10; the call that finishes the load leaves -1, and the loop
    // stops on IsLoaded.
    const std::vector<std::int32_t> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1};
    EXPECT_EQ(expected, stages);
}

// With continue-within-frame off, the zero budget and moving clock do not cut calls short: the
// pier and field still reach stage 8 on the first call and finish in four, as with an ample
// budget.
TEST_F(GameLogicTest, WithoutPerFrameLoadingNoBudgetIsChecked)
{
    m_harness.Start();
    for (const char* place : {"pier", "field"})
    {
        SCOPED_TRACE(place);
        std::unique_ptr<GameLogic> logic = m_harness.Make(place);
        m_harness.LocationData().SetStepBudget(0.0f);
        m_harness.LocationData().SetContinueWithinFrame(false);
        m_harness.Clock().SetStepNanoseconds(1000000);
        EXPECT_FALSE(logic->Load());
        EXPECT_EQ(8, logic->GetLoadStage());
        EXPECT_EQ(4, 1 + m_harness.LoadFully(*logic));
        m_harness.Clock().SetStepNanoseconds(0);
    }
}

// A pause requested after the first Load call must still stand when loading ends, instead of being
// replaced by the running status the ample-budget test sees.
TEST_F(GameLogicTest, APauseAskedForWhileLoadingHolds)
{
    m_harness.Start();
    std::unique_ptr<GameLogic> logic = m_harness.Make("field");
    logic->Load();
    logic->SetStatus(TheGame::PlayableGameLogic::kPaused);
    EXPECT_LT(0, m_harness.LoadFully(*logic));
    EXPECT_EQ(TheGame::PlayableGameLogic::kPaused, logic->GetStatus());
}

TEST_F(GameLogicTest, AFirstVisitStoresItsProgressAndTheTutorialOrder)
{
    m_harness.Start();
    VovizUrozez::GameplayProgress& gameplay = m_harness.Profile().GetCurrentGameplay();
    ASSERT_EQ(nullptr, gameplay.FindSceneInfo("attic"));
    std::unique_ptr<GameLogic> logic = m_harness.Make("attic");
    // The snapshot before loading shows that stage 0 alone writes the new, empty scene record into
    // the profile file.
    const auto before = m_harness.Snapshot();
    // One stage only: the clock moves on at every read, the budget is 0.
    m_harness.LocationData().SetStepBudget(0.0f);
    m_harness.Clock().SetStepNanoseconds(1000000);
    logic->Load();
    m_harness.Clock().SetStepNanoseconds(0);
    EXPECT_EQ(1, logic->GetLoadStage());
    // The empty record reached the profile file during stage 0.
    EXPECT_NE(before, m_harness.Snapshot());
    VovizUrozez::SceneProgress* progress = gameplay.FindSceneInfo("attic");
    ASSERT_NE(nullptr, progress);
    EXPECT_EQ(progress, logic->GetSceneProgress());
    // The tutorial group takes its place before the order is first stored.
    std::vector<std::string> order;
    for (int i = 0; i < 12; ++i)
        order.push_back("g" + std::to_string(i));
    // The tutorial group g0 moves to index 10 and g10 moves to the front, so the expected order is
    // g10, g1 … g9, g0, g11.
    std::swap(order[0], order[10]);
    EXPECT_EQ(order, progress->groupOrder);
    // The attic's progress file is written only once the load completes, not at stage 0.
    EXPECT_FALSE(std::filesystem::exists(m_harness.GameplayFolder() / "attic.sif"));
    EXPECT_LT(0, m_harness.LoadFully(*logic));
    EXPECT_TRUE(std::filesystem::exists(m_harness.GameplayFolder() / "attic.sif"));
    EXPECT_NE(nullptr, logic->GetGroups());
    EXPECT_NE(nullptr, logic->GetRapidClicks());
    EXPECT_NE(nullptr, logic->GetHiddenObjectHints());
    EXPECT_FALSE(logic->IsHiddenObjectsDone());
    logic.reset();

    // A second visit keeps the stored order, and its load finds the
    // progress on disk as it is: the file is not written again.
    const std::filesystem::path sif = m_harness.GameplayFolder() / "attic.sif";
    // The file's write time must not change on a second visit whose record already matches the
    // disk.
    const auto written = std::filesystem::last_write_time(sif);
    logic = Visit("attic");
    EXPECT_EQ(order, logic->GetSceneProgress()->groupOrder);
    EXPECT_EQ(written, std::filesystem::last_write_time(sif));
    // A record that differs from its file is written at the next load.
    logic.reset();
    // Cutting the file to three bytes makes it differ from the record, so the next load has to
    // write it again.
    std::filesystem::resize_file(sif, 3);
    logic = Visit("attic");
    EXPECT_TRUE(gameplay.IsSceneInfoSaved(*logic->GetSceneProgress()));
}

TEST_F(GameLogicTest, EachLayerAttributeIsSetUpOnce)
{
    m_harness.Start();
    for (const bool sparkles : {true, false})
    {
        SCOPED_TRACE(sparkles);
        m_harness.Profile().GetDifficulty().sparklesHiddenObjects = sparkles;
        // The harness's record of effect layers is cleared so each pass sees only its own visit's
        // effects.
        m_harness.ClearEffectLayers();
        std::unique_ptr<GameLogic> logic = Visit("study");
        EXPECT_EQ("key", logic->GetHiddenItemReward());
        ASSERT_EQ(1u, logic->GetDropZones().size());
        EXPECT_EQ("zone", logic->GetDropZones()[0]->GetName());
        // "dust" gets its effect only while the difficulty's sparkles option is on; "glow" always
        // does.
        std::vector<std::string> effects = {"glow"};
        if (sparkles)
            effects.push_back("dust");
        EXPECT_EQ(effects, m_harness.EffectLayers());

        const std::vector<std::unique_ptr<VovizUrozez::MiniGameConfig>>& configs =
            logic->GetMiniGames()->GetConfigs();
        // Both the chest and the box become mini-game configs, even though the box names an empty
        // click-area layer.
        ASSERT_EQ(2u, configs.size());
        const auto names = [](const std::vector<SceneTools::SceneLayer*>& layers)
        {
            std::vector<std::string> out;
            for (const SceneTools::SceneLayer* layer : layers)
                out.push_back(layer->GetName());
            return out;
        };
        EXPECT_EQ(std::vector<std::string>{"fast"}, names(logic->GetNoRapidClickLayers()));
        // "0" is no request.
        EXPECT_EQ(std::vector<std::string>{"always"}, names(logic->GetAlwaysAllowClickLayers()));
        // "keep" is listed with do_not_discard_item="2", so any nonzero value counts.
        EXPECT_EQ(std::vector<std::string>{"keep"}, names(logic->GetKeepItemLayers()));
    }
}

TEST_F(GameLogicTest, ACollectedItemIsHiddenAgain)
{
    m_harness.Start();
    std::unique_ptr<GameLogic> logic = m_harness.Make("study");
    // Set once the visit has read the saved variables.
    Variables().SetVar("_collected-study-key", "1");
    Variables().SetVar("_collected-study-hook", "1");
    ASSERT_LT(0, m_harness.LoadFully(*logic));
    SceneTools::ScenePlayer& scene = *logic->GetLocationScene();
    // "hook" gives the key under a name of its own.
    for (const char* name : {"key", "hook"})
    {
        SCOPED_TRACE(name);
        const SceneTools::SceneLayer& layer = *scene.GetLayer(name);
        EXPECT_FALSE(layer.GetControl()->IsVisible());
        // A collected item is hidden both by control visibility and by a fully transparent sprite.
        EXPECT_FLOAT_EQ(0.0f, layer.GetSprite()->GetColor().a);
    }
    // Not an inventory item: left alone whatever the variable says.
    Variables().SetVar("_collected-study-zone", "1");
    EXPECT_TRUE(scene.GetLayer("zone")->GetControl()->IsVisible());
}

TEST_F(GameLogicTest, ASecondVisitFindsTheFirstAsItWasLeft)
{
    m_harness.Start();
    {
        std::unique_ptr<GameLogic> logic = Visit("harbour");
        // Opening the crate close-up, disabling a layer and setting a variable give the second
        // visit three kinds of state to find restored.
        logic->GetSubscreens()->OpenSubscreen("crate");
        logic->GetLocationScene()->GetLayer("back")->SetEnabled(false);
        Variables().SetVar("probe", "kept");
        // Five seconds of fake time must end up in the saved play time read back after Restart.
        m_harness.Clock().AdvanceMilliseconds(5000);
    }
    // Leaving the place writes each scene state, the camera, map and video state files into the
    // gameplay folder.
    for (const char* file : {"harbour.scf", "crate.scf", "lid.scf", "_map.scf",
                             "harbour_animation.caf", "full_screen_video_state_harbour.fvs"})
        EXPECT_TRUE(std::filesystem::exists(m_harness.GameplayFolder() / file)) << file;
    m_harness.Restart();
    EXPECT_LE(5.0f, m_harness.Profile().GetCurrentGameplay().playTime);
    std::unique_ptr<GameLogic> logic = Visit("harbour");
    ASSERT_NE(nullptr, logic->GetSubscreens()->GetCurrent());
    EXPECT_EQ("crate", logic->GetSubscreens()->GetCurrent()->GetName());
    EXPECT_TRUE(logic->GetSubscreens()->GetCurrent()->IsOpen());
    EXPECT_FALSE(logic->GetLocationScene()->GetLayer("back")->GetControl()->IsEnabled());
    EXPECT_EQ("kept", Variables().GetVar("probe"));
}

TEST_F(GameLogicTest, ACutLoadChangesOnlyPlayTimeAndVariables)
{
    m_harness.Start();
    // A full first visit leaves every file on disk, so each cut load below has a baseline to
    // compare against.
    Visit("harbour").reset();
    for (int calls = 1; calls <= 4; ++calls)
    {
        SCOPED_TRACE(calls);
        std::unique_ptr<GameLogic> logic = m_harness.Make("harbour");
        // Destroying the logic after one to four Load calls must not rewrite scene files: only the
        // variables file may change.
        for (int call = 0; call < calls; ++call)
            logic->Load();
        Variables().SetVar("probe", std::to_string(calls));
        const float playTime = m_harness.Profile().GetCurrentGameplay().playTime;
        m_harness.Clock().AdvanceMilliseconds(2000);
        const auto before = m_harness.Snapshot();
        logic.reset();
        const auto after = m_harness.Snapshot();
        // Equal sizes mean no file was added or removed by the cut load.
        ASSERT_EQ(before.size(), after.size());
        for (const auto& [file, bytes] : before)
        {
            if (file.ends_with("_variables.ffs"))
                continue;
            EXPECT_EQ(bytes, after.at(file)) << file;
        }
        // Play time still grows by at least the two seconds of fake time.
        EXPECT_LE(playTime + 2.0f, m_harness.Profile().GetCurrentGameplay().playTime);
    }
}

TEST_F(GameLogicTest, AFailedCameraFileIsLoggedAndTheVisitLandsNothing)
{
    m_harness.Start();
    Visit("harbour").reset();
    std::unique_ptr<GameLogic> logic = Visit("harbour");
    Variables().SetVar("probe", "lost");
    const auto before = m_harness.Snapshot();
    ZephraEngine::MessageManager::instance->ClearFrameMessages();
    ZephraEngine::SaveNotice::Reset();
    // Zero remaining writes makes every write during teardown fail; -1 restores normal writing
    // before checks run.
    compat::SetWriteFailureAfter(0);
    logic.reset();
    compat::SetWriteFailureAfter(-1);
    // The player is told, and the log names the cause (the write budget
    // stands for a full disk).
    EXPECT_TRUE(ZephraEngine::SaveNotice::WasNotSaved());
    ZephraEngine::SaveNotice::Reset();
    const auto after = m_harness.Snapshot();
    ASSERT_EQ(before.size(), after.size());
    // Every file stays byte for byte as before, so the failed save left nothing half written,
    // including the variable set to "lost".
    for (const auto& [file, bytes] : before)
        EXPECT_TRUE(bytes == after.at(file)) << file;
    std::vector<std::wstring> errors;
    for (const ZephraEngine::LogMessage& line :
         ZephraEngine::MessageManager::instance->GetFrameMessages())
    {
        if (line.level == ZephraEngine::MESSAGE_ERROR)
            errors.push_back(line.text);
    }
    // Exactly three errors, in this order: the camera file, the video state file, then the
    // location as a whole.
    ASSERT_EQ(3u, errors.size());
    EXPECT_NE(std::wstring::npos, errors[0].find(L"harbour_animation.caf")) << errors[0];
    EXPECT_NE(std::wstring::npos, errors[1].find(L"full_screen_video_state_harbour.fvs"))
        << errors[1];
    EXPECT_NE(std::wstring::npos, errors[2].find(L"Location 'harbour' is not saved")) << errors[2];
    for (const std::wstring& error : errors)
        EXPECT_NE(std::wstring::npos, error.find(L": No space left on device")) << error;
}

TEST_F(GameLogicTest, DamagedSavedFilesAreLoggedAndTheLoadGoesOn)
{
    m_harness.Start();
    Visit("harbour").reset();
    const std::string camera =
        TestSupport::ReadWholeFile(m_harness.GameplayFolder() / "harbour_animation.caf");
    ASSERT_FALSE(camera.empty());
    // The three cases are half of a real camera file, twelve 0xFF bytes, and 37 bytes of 0x7F.
    const std::string huge(4, '\xFF');
    const std::pair<const char*, std::string> cases[] = {
        {"cut", camera.substr(0, camera.size() / 2)},
        {"huge counts", huge + huge + huge},
        {"garbage", std::string(37, '\x7F')},
    };
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        // The camera, scene state and variables files all get the same damaged bytes.
        for (const char* file : {"harbour_animation.caf", "harbour.scf", "_variables.ffs"})
        {
            std::ofstream(m_harness.GameplayFolder() / file, std::ios::binary | std::ios::trunc)
                << bytes;
        }
        // The files were rewritten outside the engine, so its cached path data is dropped before
        // loading.
        compat::InvalidatePathCache();
        ZephraEngine::MessageManager::instance->ClearFrameMessages();
        ZephraEngine::SaveNotice::Reset();
        std::unique_ptr<GameLogic> logic = m_harness.Make("harbour");
        // Loading still completes despite the damage; the camera file must be named in an error
        // line.
        EXPECT_LT(0, m_harness.LoadFully(*logic));
        // The player hears once that the story could not be read.
        EXPECT_TRUE(ZephraEngine::SaveNotice::WasDamaged());
        ZephraEngine::SaveNotice::Reset();
        bool cameraLogged = false;
        for (const ZephraEngine::LogMessage& line :
             ZephraEngine::MessageManager::instance->GetFrameMessages())
            cameraLogged =
                cameraLogged || (line.level == ZephraEngine::MESSAGE_ERROR &&
                                 line.text.find(L"harbour_animation.caf") != std::wstring::npos);
        EXPECT_TRUE(cameraLogged);
    }
}

// The study runs no dialog, so the dialog record set before the visit must come back unchanged
// after it.
TEST_F(GameLogicTest, AbsentPartsLeaveTheirRecordsAsLoaded)
{
    m_harness.Start();
    VovizUrozez::GameplayProgress& gameplay = m_harness.Profile().GetCurrentGameplay();
    // The dialog restores a saved one and saves it back as it runs.
    gameplay.GetDialogState().running = true;
    gameplay.GetDialogState().dialogName = "welcome";
    gameplay.GetDialogState().phraseIndex = 2;
    Visit("study").reset();
    EXPECT_TRUE(gameplay.GetDialogState().running);
    EXPECT_EQ("welcome", gameplay.GetDialogState().dialogName);
    EXPECT_EQ(2, gameplay.GetDialogState().phraseIndex);
}

} // namespace
