/*
 * Drives a full game logic frame by frame through a harness. The harness holds a lane location
 * with a door layer, a name entry box and two nested close-ups, plus a plain pier location. The
 * lane's script lets a test set any variable from inside the scene update, so each test can show
 * whether a command acts in that frame or the next. A hook observer records which steps each frame
 * runs, and the tests check their order as well as pausing, the diary and map, close-up input, the
 * cursor, sounds, travel and the camera. A second fixture renders a white lawn and reads pixels to
 * check the diary's veil.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/WindowSystem.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Timer.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/platform/Window.h"
#include "engine/resources/Camera.h"
#include "engine/resources/Model.h"
#include "framework/LevelManagerBase.h"
#include "game/logic/GameLogic.h"
#include "game/shell/GUIGameCursor.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/Game.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/LevelManager.h"
#include "game/shell/MusicManager.h"
#include "game/shell/Profile.h"
#include "quests/Diary.h"
#include "quests/GameplayProgress.h"
#include "quests/Map.h"
#include "quests/Subscreen.h"
#include "quests/SubscreenManager.h"
#include "scenes/SceneCameraAnimation.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneSoundManager.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LocationXml.h"
#include "tests/support/ModelFiles.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tests/support/logic/PixelColours.h"
#include "tests/support/platform/SdlEvents.h"
#include "tests/support/video/TheoraVideoWriter.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"

using TheGame::GameLogic;
using Hook = TheGame::GameLogic::Hook;

namespace
{

// The lane's script copies "_probe_name" into the command it names with
// "_probe_value" during the scene update, and notes "_scene_startup" each
// frame in "startup_seen".
constexpr const char* kLaneLua = R"(function update(p)
  p:set_var('startup_seen', p:get_var('startup_seen') .. '[' .. p:get_var('_scene_startup') .. ']')
  local name = p:get_var('_probe_name')
  if name ~= '' then
    -- The parentheses keep get_var's second result out of the call.
    p:set_var(name, (p:get_var('_probe_value')))
    p:set_var('_probe_name', '')
  end
end
)";

// Builds one self-closing layer element with the crate shader, appending the extra attributes
// verbatim. For example, ("back", "0 0", "1024 768") gives <back position="0 0" size="1024 768"
// shader="location/crate" />.
std::string Layer(const std::string& name, const std::string& position, const std::string& size,
                  const std::string& attributes = "")
{
    return "<" + name + " position=\"" + position + "\" size=\"" + size +
           "\" shader=\"location/crate\" " + attributes + "/>";
}

class GameLogicFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lane holds the hatch close-up, and the hatch holds the inner one. This nesting is
        // used by the test where a nested close-up takes input from its parent.
        m_harness.AddStages({
            R"(<stage place="lane" scene_folder="lane" scene_file="lane.xml">
                 <subscreens>
                   <hatch scene_folder="hatch" scene_file="hatch.xml">
                     <inner scene_folder="inner" scene_file="inner.xml"/>
                   </hatch>
                 </subscreens>
               </stage>)",
            R"(<stage place="pier" scene_folder="pier" scene_file="pier.xml"/>)",
        });
        // The door covers x 312..712 and y 284..484, so (500, 380) is over it and (900, 700) is
        // not. The nested edit box is the one the name entry test reads by its layer path.
        m_harness.Write(
            "data/scenes/lane/lane.xml",
            "<scene><layers>" + Layer("back", "0 0", "1024 768") +
                Layer("door", "312 284", "400 200", "cursor=\"finger\" always_allow_clicks=\"1\"") +
                "<window_input_zedadod_name position=\"0 0\" size=\"10 10\">"
                "<controls position=\"0 0\" size=\"10 10\">"
                "<edit_box position=\"0 0\" size=\"10 10\">"
                "<text position=\"800 700\" size=\"100 20\" type=\"edit_box\"/>"
                "</edit_box></controls></window_input_zedadod_name>"
                "</layers><maps/><scripts><script file_name=\"lane.lua\"/></scripts></scene>");
        m_harness.Write("data/scenes/lane/lane.lua", kLaneLua);
        for (const char* closeUp : {"hatch", "inner"})
            m_harness.Write(
                std::string("data/scenes/") + closeUp + "/" + closeUp + ".xml",
                TestSupport::SubscreenScene("", TestSupport::SubscreenFault::None, closeUp).Text());
        m_harness.Write("data/scenes/pier/pier.xml", "<scene><layers>" +
                                                         Layer("back", "0 0", "1024 768") +
                                                         "</layers><maps/><scripts/></scene>");
        // A diary of one page, with room beside it.
        m_harness.Write("data/diary/scene.xml", "<scene><layers>" +
                                                    Layer("page", "112 100", "390 560") +
                                                    "</layers><maps/><scripts/></scene>");
        // Make and LoadFully need the started harness. LoadFully returns a positive count once the
        // lane has loaded.
        m_harness.Start();
        m_logic = m_harness.Make("lane");
        EXPECT_LT(0, m_harness.LoadFully(*m_logic));
        // Only the fixture's logic reports to m_hooks. Logics made inside a test need their own
        // observer.
        m_logic->SetHookObserver([this](Hook hook) { m_hooks.push_back(hook); });
        m_harness.RunEachFrame(
            [this]
            {
                // Each harness frame updates the logic after input and the GUI, but only while one
                // exists.
                if (m_logic != nullptr)
                    m_logic->Update();
            });
    }

    // One game frame: input, the GUI, then the game logic's frame.
    void Frame(std::uint32_t milliseconds = 20)
    {
        // Cleared first, so m_hooks holds only the steps of the frame that follows.
        m_hooks.clear();
        m_harness.RunFrames(1, milliseconds);
    }

    // The lane's script sets name to value in the next scene update.
    void Probe(const std::string& name, const std::string& value)
    {
        // The script clears _probe_name after copying the value, so one probe writes its variable
        // exactly once.
        Vars().SetVar("_probe_name", name);
        Vars().SetVar("_probe_value", value);
    }

    bool Ran(Hook hook) const
    {
        return std::find(m_hooks.begin(), m_hooks.end(), hook) != m_hooks.end();
    }

    SceneTools::SceneVariableManager& Vars()
    {
        return m_harness.Profile().GetCurrentGameplay().GetVariables();
    }
    std::string Var(const std::string& name) { return Vars().GetVar(name); }

    std::uint32_t WindowId() const
    {
        // Pushed SDL events must carry the id of the game's window to be delivered to it.
        return compat::WindowIdOf(ZephraEngine::Window::instance->GetHandle());
    }
    // The mouse to a point of the GUI's screen (origin lower left).
    void MoveMouse(int x, int y) { TestSupport::PushMotion(WindowId(), x, 767 - y, 0, 0); }
    // A press and release inside the next frame: a click of that frame.
    void PushClick(int x, int y)
    {
        // Both events are queued before the frame, so the press and release land in the same
        // frame's input.
        TestSupport::PushButton(WindowId(), SDL_BUTTON_LEFT, true, x, 767 - y);
        TestSupport::PushButton(WindowId(), SDL_BUTTON_LEFT, false, x, 767 - y);
    }

    SceneTools::SceneLayerContainer& LaneLayers() const
    {
        // The lane's layers, whose input flag the close-up, pause and lock tests read.
        return m_logic->GetLocationScene()->GetLayers();
    }

    TestSupport::GameLogicHarness m_harness;
    std::unique_ptr<GameLogic> m_logic;
    std::vector<Hook> m_hooks;
};

TEST_F(GameLogicFrameTest, EveryStepOfOtherPartsRunsInFrameOrder)
{
    Frame();
    const std::vector<Hook> expected = {
        Hook::AllAchievements,
        Hook::Dialogs,
        Hook::FullScreenVideo,
        Hook::RapidClicks,
        Hook::HintAndSkip,
        Hook::ItemInHand,
        Hook::CardPairs,
        Hook::PieceFlight,
        Hook::ScoreAndPlates,
        Hook::PuzzleCollector,
        Hook::MiniGameDescription,
        Hook::HintArrows,
        Hook::ScriptItems,
        Hook::HiddenObjectsDone,
        Hook::Comments,
        Hook::ItemFlies,
        Hook::Achievements,
        Hook::AchievementStates,
    };
    EXPECT_EQ(expected, m_hooks);

    // A click, and a hidden object to collect, run their steps in between.
    MoveMouse(700, 500);
    PushClick(700, 500);
    Vars().SetVar("_collect_ho_item", "key");
    Frame();
    std::vector<Hook> withClick = expected;
    // A click runs its step after RapidClicks, before HintAndSkip. The hidden object is collected
    // just before the two achievement steps.
    withClick.insert(withClick.begin() + 4, Hook::Click);
    withClick.insert(withClick.end() - 2, Hook::CollectHiddenObject);
    EXPECT_EQ(withClick, m_hooks);
    // The collect command is consumed in the frame that runs it.
    EXPECT_EQ("", Var("_collect_ho_item"));
}

TEST_F(GameLogicFrameTest, NothingRunsBeforeTheLoadEnds)
{
    // This logic is made but never loaded, so its Update must leave the shared variables and its
    // own status untouched.
    std::unique_ptr<GameLogic> logic = m_harness.Make("pier");
    std::vector<Hook> hooks;
    logic->SetHookObserver([&hooks](Hook hook) { hooks.push_back(hook); });
    // Vars() is the profile's gameplay variables, which every logic of this harness shares.
    Vars().SetVar("_go_to_place", "lane");
    logic->Update();
    EXPECT_TRUE(hooks.empty());
    EXPECT_EQ("lane", Var("_go_to_place"));
    EXPECT_EQ(TheGame::PlayableGameLogic::kRunning, logic->GetStatus());
}

TEST_F(GameLogicFrameTest, AScriptCommandActsThisFrameWhenItsStepComesAfterTheSceneUpdate)
{
    struct Case
    {
        const char* name;
        const char* value;
        bool thisFrame;
    };
    const Case cases[] = {
        {"_open_subscreen", "hatch", true},   {"_show_glint", "nothing", true},
        {"_go_to_place", "pier", true},       {"_collect_ho_item", "key", true},
        {"_change_playlist", "night", false}, {"_mute_sound_groups", "2", false},
        {"_unmute_sound_groups", "2", false}, {"_scene_animation_speed", "12", true},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        // The script sets the command during the scene update. Commands whose steps run after that
        // update have already cleared it by the end of the frame.
        Probe(row.name, row.value);
        Frame();
        EXPECT_EQ("", Var("_probe_name"));
        // Playlist and sound group commands run before the scene update, so they still hold their
        // value until the second frame.
        EXPECT_EQ(row.thisFrame ? "" : row.value, Var(row.name));
        Frame();
        EXPECT_EQ("", Var(row.name));
    }
    // The loop's rows run in order, so the pier travel has already finished the visit and the
    // night playlist is the last one set.
    EXPECT_EQ("night", m_harness.Game().GetMusicManager()->playlist);
    EXPECT_EQ(TheGame::PlayableGameLogic::kFinished, m_logic->GetStatus());
}

// The frame writes its published states only when they differ, yet a
// script's own write is still replaced.
TEST_F(GameLogicFrameTest, AStateTheFramePublishesIsRestoredAfterAScriptOverwritesIt)
{
    Frame();
    const char* const names[] = {
        "_current_scene", "_difficulty_level_hint",   "_difficulty_level_hos_penatly",
        "TOTAL_SCORE",    "_scene_animation_playing", "_fullscreen_video_state",
        "_cursor_x"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        const std::string published = Var(name);
        Probe(name, "x");
        // In the first frame the script overwrites the state with "x". The next frame finds it
        // differs from the published value and writes the published value back.
        Frame();
        Frame();
        EXPECT_EQ(published, Var(name));
    }
    // The published scene name is the lane's place, and no video means "stopped".
    EXPECT_EQ("lane", Var("_current_scene"));
    EXPECT_EQ("stopped", Var("_fullscreen_video_state"));
}

TEST_F(GameLogicFrameTest, CloseUpCommandsOpenAndCloseInTheFrameTheScriptSetsThem)
{
    VovizUrozez::SubscreenManager& closeUps = *m_logic->GetSubscreens();
    Probe("_open_subscreen", "hatch");
    // The open command takes effect within the frame in which the script sets it.
    Frame();
    ASSERT_NE(nullptr, closeUps.GetCurrent());
    EXPECT_EQ("hatch", closeUps.GetCurrent()->GetName());
    Probe("_close_subscreen", "hatch");
    Frame();
    EXPECT_EQ(nullptr, closeUps.GetCurrent());

    // Closing a close-up that does not exist is fatal, and the abort reaches the test as a
    // FatalError thrown out of the frame.
    Probe("_close_subscreen", "cellar");
    try
    {
        Frame();
        ADD_FAILURE() << "no abort";
    }
    catch (const ZephraEngine::FatalError& error)
    {
        EXPECT_EQ(L"CloseSubscreen: Cannot find subscreen 'cellar'!", error.GetMessageText());
    }
}

TEST_F(GameLogicFrameTest, SceneStartupIsSetOnlyInTheFirstFrame)
{
    for (int i = 0; i < 3; ++i)
        Frame();
    // Only the first of three frames saw _scene_startup as "1".
    EXPECT_EQ("[1][][]", Var("startup_seen"));
    // A script that sets the startup flag later has it cleared within the same frame.
    Probe("_scene_startup", "1");
    Frame();
    EXPECT_EQ("", Var("_scene_startup"));
}

TEST_F(GameLogicFrameTest, APauseFreezesScenesSoundsMusicClicksAndPlayTime)
{
    Frame();
    // Play time is measured from after the first frame.
    const float start = m_logic->GetPlayTimer()->GetTime();
    // These 10 s pass before the pause, so they count as play time.
    m_harness.Clock().AdvanceMilliseconds(10000);
    m_logic->SetStatus(TheGame::PlayableGameLogic::kPaused);
    MoveMouse(200, 200);
    PushClick(200, 200);
    // A zero-length frame applies the pause without advancing animation.
    Frame(0);
    EXPECT_TRUE(m_logic->IsPaused());
    EXPECT_FALSE(Ran(Hook::Click));
    EXPECT_FALSE(Ran(Hook::HintAndSkip));
    EXPECT_TRUE(m_harness.Game().GetMusicManager()->musicPaused);
    // While paused, the cursor is the default one and stays shown.
    EXPECT_EQ("default", m_logic->GetCursorName());
    EXPECT_TRUE(m_logic->IsCursorShown());
    for (const auto& player : m_logic->GetScenes()->GetPlayers())
    {
        EXPECT_EQ(SceneTools::ScenePlayer::PLAY_PAUSED, player->GetPlayState())
            << player->GetName();
        EXPECT_TRUE(player->GetSounds().IsPaused()) << player->GetName();
    }
    EXPECT_FALSE(LaneLayers().IsInputEnabled());

    // These 5 s of pause are left out: 10 before it plus 3 after it gives the 13 checked below.
    m_harness.Clock().AdvanceMilliseconds(5000);
    m_logic->SetStatus(TheGame::PlayableGameLogic::kRunning);
    Frame(0);
    m_harness.Clock().AdvanceMilliseconds(3000);
    EXPECT_NEAR(13.0f, m_logic->GetPlayTimer()->GetTime() - start, 0.01f);
    EXPECT_FALSE(m_harness.Game().GetMusicManager()->musicPaused);
    EXPECT_EQ(SceneTools::ScenePlayer::PLAY_RUNNING, m_logic->GetLocationScene()->GetPlayState());
    EXPECT_FALSE(m_logic->GetLocationScene()->GetSounds().IsPaused());
    EXPECT_TRUE(LaneLayers().IsInputEnabled());
}

TEST_F(GameLogicFrameTest, AnOpenDiaryPausesTheScenesUnderAVeilThatClosesItOnAClick)
{
    VovizUrozez::Diary& diary = *m_logic->GetDiary();
    // The diary's one page lies at x 112..502, so (300, 380) is on it and (40, 380) is beside it
    // on the veil.
    diary.Open();
    MoveMouse(300, 380);
    Frame();
    EXPECT_TRUE(m_logic->IsDiaryOpenFlag());
    // The veil goes to alpha 0.7 while the diary is open, which the pixel test below reads as
    // three tenths of the location.
    EXPECT_NEAR(0.7f, m_logic->GetVeil()->GetColor().a, 1e-6f);
    EXPECT_TRUE(m_harness.Game().GetMusicManager()->musicPaused);
    EXPECT_EQ(SceneTools::ScenePlayer::PLAY_PAUSED, m_logic->GetLocationScene()->GetPlayState());
    EXPECT_TRUE(m_logic->GetLocationScene()->GetSounds().IsPaused());

    // On a page of the diary: it stays open.
    PushClick(300, 380);
    Frame();
    EXPECT_TRUE(diary.IsOpen());
    // Beside it, on the veil.
    MoveMouse(40, 380);
    Frame();
    PushClick(40, 380);
    Frame();
    EXPECT_FALSE(diary.IsOpen());
    // The open flag and the veil follow the diary's closing one frame later.
    Frame();
    EXPECT_FALSE(m_logic->IsDiaryOpenFlag());
    EXPECT_GE(0.0f, m_logic->GetVeil()->GetColor().a);
    EXPECT_FALSE(m_harness.Game().GetMusicManager()->musicPaused);
}

TEST_F(GameLogicFrameTest, ACloseUpTakesTheMouseFromTheLocationAndANestedOneFromItsParent)
{
    Frame();
    EXPECT_EQ(m_logic->GetLocationScene(), m_logic->GetCurrentScene());
    EXPECT_EQ("lane", Var("_current_scene"));
    EXPECT_TRUE(LaneLayers().IsInputEnabled());

    // After the second frame the close-up is the current scene, and the location has lost the
    // mouse.
    Vars().SetVar("_open_subscreen", "hatch");
    Frame();
    Frame();
    VovizUrozez::Subscreen& hatch = *m_logic->GetSubscreens()->FindSubscreen("hatch");
    EXPECT_EQ(&hatch.GetPlayer(), m_logic->GetCurrentScene());
    EXPECT_EQ("hatch", Var("_current_scene"));
    EXPECT_FALSE(LaneLayers().IsInputEnabled());
    EXPECT_TRUE(hatch.GetPlayer().GetLayers().IsInputEnabled());

    // Opening the nested close-up takes input from its parent as well as from the location.
    Vars().SetVar("_open_subscreen", "inner");
    Frame();
    Frame();
    VovizUrozez::Subscreen& inner = *m_logic->GetSubscreens()->FindSubscreen("inner");
    EXPECT_EQ("inner", Var("_current_scene"));
    EXPECT_FALSE(LaneLayers().IsInputEnabled());
    EXPECT_FALSE(hatch.GetPlayer().GetLayers().IsInputEnabled());
    EXPECT_TRUE(inner.GetPlayer().GetLayers().IsInputEnabled());
}

TEST_F(GameLogicFrameTest, EachConditionAloneTakesTheMouseAndTheCloseButtonAway)
{
    struct Case
    {
        const char* condition;
        bool sceneInput;
        bool closeAllowed;
    };
    // Each row sets one condition. The lock, diary and map also forbid closing a close-up, a pause
    // only takes the mouse, and the close-disable flag only takes the close button.
    const Case cases[] = {
        {"none", true, true},
        {"_lock_scene", false, false},
        {"_disable_close_subscreen", true, false},
        {"paused", false, true},
        {"diary", false, false},
        {"map", false, false},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.condition);
        const std::string condition = row.condition;
        if (condition.starts_with("_"))
            Vars().SetVar(condition, "1");
        else if (condition == "paused")
            m_logic->SetStatus(TheGame::PlayableGameLogic::kPaused);
        else if (condition == "diary")
            m_logic->GetDiary()->Open();
        else if (condition == "map")
            m_logic->GetMap()->Open();
        Frame();
        EXPECT_EQ(row.sceneInput, LaneLayers().IsInputEnabled());
        EXPECT_EQ(row.closeAllowed, m_logic->GetSubscreens()->IsCloseAllowed());

        // Every condition is undone, and after two more frames the mouse and close button must
        // both be back before the next row.
        if (condition.starts_with("_"))
            Vars().SetVar(condition, "");
        m_logic->SetStatus(TheGame::PlayableGameLogic::kRunning);
        if (m_logic->GetDiary()->IsOpen())
            m_logic->GetDiary()->Close();
        if (m_logic->GetMap()->IsOpen())
            m_logic->GetMap()->Close();
        Frame();
        Frame();
        EXPECT_TRUE(LaneLayers().IsInputEnabled());
        EXPECT_TRUE(m_logic->GetSubscreens()->IsCloseAllowed());
    }
}

TEST_F(GameLogicFrameTest, EscapeClosesTheMapOrTheDiaryWhicheverIsOpen)
{
    // With nothing open there is nothing to close, and false is returned.
    EXPECT_FALSE(m_logic->CloseTopWindow());
    for (const char* window : {"diary", "map"})
    {
        SCOPED_TRACE(window);
        const bool diary = std::string(window) == "diary";
        if (diary)
            m_logic->GetDiary()->Open();
        else
            m_logic->GetMap()->Open();
        Frame();
        ASSERT_TRUE(diary ? m_logic->GetDiary()->IsOpen() : m_logic->GetMap()->IsOpen());
        // Escape closes whichever one is open and returns true. A second call in the same state
        // returns false.
        EXPECT_TRUE(m_logic->CloseTopWindow());
        Frame();
        EXPECT_FALSE(m_logic->GetDiary()->IsOpen());
        EXPECT_FALSE(m_logic->GetMap()->IsOpen());
        EXPECT_FALSE(m_logic->CloseTopWindow());
    }
}

TEST_F(GameLogicFrameTest, TheCursorFollowsTheRulesInOrder)
{
    struct Case
    {
        const char* situation;
        const char* cursor;
        bool shown;
    };
    // Rows are checked in order. Over the door the layer's finger cursor wins unless the scene is
    // locked. The hide flag hides the cursor, except while paused, when the default cursor stays
    // shown.
    const Case cases[] = {
        {"over the door", "finger", true},          {"beside the door", "default", true},
        {"over the door, hidden", "finger", false}, {"locked, hidden", "default", false},
        {"paused, hidden", "default", true},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.situation);
        const std::string situation = row.situation;
        // Paused and locked rows also place the mouse over the door, so the default cursor comes
        // from the state and not from the position.
        const bool overDoor = situation.starts_with("over") || situation.starts_with("paused") ||
                              situation.starts_with("locked");
        MoveMouse(overDoor ? 500 : 900, overDoor ? 380 : 700);
        Vars().SetVar("_hide_cursor", situation.ends_with("hidden") ? "1" : "");
        Vars().SetVar("_lock_scene", situation.starts_with("locked") ? "1" : "");
        m_logic->SetStatus(situation.starts_with("paused") ? TheGame::PlayableGameLogic::kPaused
                                                           : TheGame::PlayableGameLogic::kRunning);
        Frame();
        Frame();
        EXPECT_EQ(row.cursor, m_logic->GetCursorName());
        EXPECT_EQ(row.shown, m_logic->IsCursorShown());
        EXPECT_EQ(row.cursor, m_harness.Game().GetCursor()->GetCursorName());
        // The cursor position is published in every state, even when locked or paused.
        EXPECT_EQ(overDoor ? "500" : "900", Var("_cursor_x"));
        EXPECT_EQ(overDoor ? "380" : "700", Var("_cursor_y"));
    }
    // The layer's always-allow flag comes with it.
    MoveMouse(500, 380);
    m_logic->SetStatus(TheGame::PlayableGameLogic::kRunning);
    Vars().SetVar("_lock_scene", "");
    Frame();
    Frame();
    // Over the door, the layer's always-allow-clicks attribute shows in the second click flag as
    // false and the first as true.
    EXPECT_TRUE(m_logic->GetClickFlags()[0]);
    EXPECT_FALSE(m_logic->GetClickFlags()[1]);
}

TEST_F(GameLogicFrameTest, SoundGroupCommandsMuteAndUnmuteInEveryScene)
{
    struct Case
    {
        const char* command;
        const char* value;
        std::uint32_t group;
        bool muted;
    };
    // Text that is no number mutes group 0.
    const Case cases[] = {
        {"_mute_sound_groups", "3", 3, true},
        {"_unmute_sound_groups", "3", 3, false},
        {"_mute_sound_groups", "abc", 0, true},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(std::string(row.command) + "=" + row.value);
        Vars().SetVar(row.command, row.value);
        Frame();
        EXPECT_EQ("", Var(row.command));
        // A command reaches the sound groups of every scene player, close-ups included.
        for (const auto& player : m_logic->GetScenes()->GetPlayers())
        {
            const auto& groups = player->GetSounds().GetGroups();
            const auto found = groups.find(row.group);
            ASSERT_NE(groups.end(), found) << player->GetName();
            EXPECT_EQ(row.muted, found->second.muted) << player->GetName();
        }
    }
}

TEST_F(GameLogicFrameTest, TravelClosesTheCloseUpsAndEndsTheVisit)
{
    Vars().SetVar("_open_subscreen", "hatch");
    Frame();
    // Travel clears the alternative mini-game flag along with the travel command.
    Vars().SetVar("_ho_alternative_minigame_active", "1");
    Vars().SetVar("_go_to_place", "pier");
    Frame();
    EXPECT_EQ(nullptr, m_logic->GetSubscreens()->GetCurrent());
    EXPECT_EQ(TheGame::PlayableGameLogic::kFinished, m_logic->GetStatus());
    EXPECT_FALSE(m_logic->IsReturnToMenu());
    EXPECT_EQ("", Var("_ho_alternative_minigame_active"));
    EXPECT_EQ("", Var("_go_to_place"));
    const VovizUrozez::GameplayProgress& gameplay = m_harness.Profile().GetCurrentGameplay();
    const TheGame::LevelPosition pier =
        static_cast<TheGame::LevelManager&>(*m_harness.Game().GetLevelManager())
            .FindLevelByPlace("pier");
    // The profile's level and stage now point at the pier, found by its place name.
    EXPECT_EQ(pier.level, static_cast<std::uint32_t>(gameplay.levelIndex));
    EXPECT_EQ(pier.stage, static_cast<std::uint32_t>(gameplay.stageIndex));

    std::unique_ptr<GameLogic> other = m_harness.Make("pier");
    m_harness.LoadFully(*other);
    // An unknown place is fatal on the next Update of a loaded logic.
    Vars().SetVar("_go_to_place", "moon");
    try
    {
        other->Update();
        ADD_FAILURE() << "no abort";
    }
    catch (const ZephraEngine::FatalError& error)
    {
        EXPECT_EQ(L"Can't find level by place name 'moon'!", error.GetMessageText());
    }
}

TEST_F(GameLogicFrameTest, GameOverEndsTheVisitWithTheCongratulation)
{
    // Only "1" ends the game, so "yes" leaves the visit running.
    Vars().SetVar("_game_is_over", "yes");
    Frame();
    EXPECT_EQ(TheGame::PlayableGameLogic::kRunning, m_logic->GetStatus());

    Vars().SetVar("_game_is_over", "1");
    Frame();
    EXPECT_EQ(TheGame::PlayableGameLogic::kFinished, m_logic->GetStatus());
    EXPECT_TRUE(m_logic->IsReturnToMenu());
    EXPECT_EQ("se", m_logic->GetCongratulationText());
    // The command is replaced by "check", and the game UI is told to show the main menu on
    // startup.
    EXPECT_EQ("check", Var("_game_is_over"));
    SceneTools::SceneVariableManager& gameVars = m_harness.Game().GetGameUI()->GetVariables();
    EXPECT_EQ("1", gameVars.GetVar("main_menu_init_on_startup"));
    EXPECT_EQ("1", gameVars.GetVar("_activate_main_menu"));
    EXPECT_TRUE(m_harness.Profile().GetCurrentGameplay().finished);
    EXPECT_TRUE(m_harness.Profile().gameCompleted);
}

TEST_F(GameLogicFrameTest, MapTravelTakesOnlyANumberOfTheList)
{
    struct Case
    {
        const char* value;
        bool travels;
    };
    // The sample map lists the harbour and the lighthouse.
    const Case cases[] = {{"", false}, {"0", false}, {"99", false}, {"abc", false}, {"2", true}};
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.value);
        Vars().SetVar("_map_go_to_place", row.value);
        Frame();
        EXPECT_EQ("", Var("_map_go_to_place"));
        EXPECT_EQ(row.travels ? TheGame::PlayableGameLogic::kFinished
                              : TheGame::PlayableGameLogic::kRunning,
                  m_logic->GetStatus());
    }
    EXPECT_FALSE(m_logic->IsReturnToMenu());
}

TEST_F(GameLogicFrameTest, TheNameEntryTakesTheBoxTextOnOk)
{
    struct Case
    {
        const char* command;
        std::wstring text;
        std::wstring name;
        const char* left;
    };
    // Rows run in order. "wait" leaves the name and the command untouched. "ok" takes the box's
    // text. A 300-character text keeps the previous name, and an empty text gives the default
    // name.
    const Case cases[] = {
        {"wait", L"Pim", L"Imp", "wait"},
        {"ok", L"Pim", L"Pim", ""},
        {"ok", std::wstring(300, L'x'), L"Pim", ""},
        {"ok", L"", L"", ""},
    };
    auto* box = dynamic_cast<ZephraEngine::GUIEditBox*>(
        m_logic->GetLocationScene()
            ->GetLayer("window_input_zedadod_name/controls/edit_box/text")
            ->GetControl());
    ASSERT_NE(nullptr, box);
    const std::wstring defaultName =
        m_harness.Game().GetTextTool()->GetText("gameplay/extras_puzzle/default_imp_name");
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.command);
        box->SetText(row.text);
        Vars().SetVar("_engine_track_imp_name_window", row.command);
        Frame();
        // An empty expected name stands for the localised default imp name.
        EXPECT_EQ(row.name.empty() ? defaultName : row.name, m_harness.Profile().GetImpName());
        EXPECT_EQ(row.left, Var("_engine_track_imp_name_window"));
    }

    // Without the box (a close-up is the current scene): logged and kept.
    Vars().SetVar("_open_subscreen", "hatch");
    Frame();
    Vars().SetVar("_engine_track_imp_name_window", "ok");
    Frame();
    EXPECT_EQ("ok", Var("_engine_track_imp_name_window"));
    bool logged = false;
    for (const ZephraEngine::LogMessage& line :
         ZephraEngine::MessageManager::instance->GetFrameMessages())
        logged |= line.text == L"Can't find layer window_input_zedadod_name/controls/edit_box on "
                               L"current scene hatch";
    EXPECT_TRUE(logged);
}

TEST_F(GameLogicFrameTest, TheMenuButtonFollowsHideUiOnlyOnAChange)
{
    TheGame::GUIGameUI& ui = *m_harness.Game().GetGameUI();
    // The video state reads "playing" only while a video plays.
    TestSupport::VideoSpec spec;
    // A real video must play, since the video state becomes "playing" only then, and that state is
    // what hides the menu.
    const TestSupport::GeneratedVideo video = TestSupport::MakeTheoraVideo(spec);
    m_harness.Write("data/video/clip.ogv", std::string(video.file.begin(), video.file.end()));
    Vars().SetVar("_full_screen_video_file_name", "data\\video\\clip.ogv");
    Frame();
    EXPECT_TRUE(ui.IsMenuEnabled());
    for (const char* state : {"_hide_ui", "_fullscreen_video_state"})
    {
        SCOPED_TRACE(state);
        // Each condition alone disables the menu button, and clearing it enables the button again
        // in the next frame.
        Vars().SetVar(state, std::string(state) == "_hide_ui" ? "1" : "start");
        Frame();
        EXPECT_FALSE(ui.IsMenuEnabled());
        Vars().SetVar(state, "");
        Frame();
        EXPECT_TRUE(ui.IsMenuEnabled());
    }
}

TEST_F(GameLogicFrameTest, AnimationSpeedThatIsNoNumberIsWarnedAndKept)
{
    SceneTools::SceneCameraAnimation& camera = *m_logic->GetCameraAnimation();
    // Values that are not finite, or not numbers, keep the old speed, give exactly one warning and
    // are cleared.
    for (const char* speed : {"nan", "inf", "fast"})
    {
        SCOPED_TRACE(speed);
        const float before = camera.GetSpeed();
        Vars().SetVar("_scene_animation_speed", speed);
        Frame();
        EXPECT_EQ(before, camera.GetSpeed());
        EXPECT_EQ("", Var("_scene_animation_speed"));
        int warnings = 0;
        for (const ZephraEngine::LogMessage& line :
             ZephraEngine::MessageManager::instance->GetFrameMessages())
            warnings += line.level == ZephraEngine::MESSAGE_WARNING &&
                        line.text.find(L"Camera animation speed") != std::wstring::npos;
        EXPECT_EQ(1, warnings);
    }
    Vars().SetVar("_scene_animation_speed", "24.5");
    Frame();
    EXPECT_FLOAT_EQ(24.5f, camera.GetSpeed());
    // Setting the speed alone does not start an animation.
    EXPECT_EQ("", Var("_scene_animation_playing"));
}

TEST_F(GameLogicFrameTest, TheCameraTakesBoneTenOfAModelWithEnoughBones)
{
    // Each camera model is written to disk and then added to the location's data under its name,
    // with 12 bones and 10 bones.
    for (const auto& [name, bones] :
         {std::pair<const char*, std::uint16_t>{"cam12", 12}, {"cam10", 10}})
    {
        const TestSupport::Bytes bytes =
            TestSupport::MakeZemlf(TestSupport::CameraZemlf(bones, true));
        m_harness.Write(std::string("models/") + name + ".zml",
                        std::string(bytes.begin(), bytes.end()));
        m_harness.LocationData().AddModel(
            name, ZephraEngine::Model::Load(std::string("models\\") + name + ".zml", 0, false));
    }
    ZephraEngine::Camera& camera = *m_logic->GetCamera();
    const auto errors = []
    {
        int count = 0;
        for (const ZephraEngine::LogMessage& line :
             ZephraEngine::MessageManager::instance->GetFrameMessages())
            count += line.level == ZephraEngine::MESSAGE_ERROR;
        return count;
    };

    // Ten bones have no bone 10: the camera stays as it was, logged once.
    Vars().SetVar("_scene_animation", "cam10");
    Vars().SetVar("_scene_animation_state", "loop");
    int logged = 0;
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        logged += errors();
    }
    EXPECT_EQ("playing", Var("_scene_animation_playing"));
    // With too few bones, the extra view stays off and the camera is left as it was.
    EXPECT_FALSE(camera.IsExtraViewEnabled());
    EXPECT_EQ(1, logged);

    Vars().SetVar("_scene_animation", "cam12");
    Vars().SetVar("_scene_animation_state", "start");
    // The 12-bone model gives bone 10. Its translation, 3, 4 and 5, lands in matrix elements 3, 7
    // and 11.
    Frame();
    EXPECT_EQ("", Var("_scene_animation"));
    EXPECT_EQ("", Var("_scene_animation_state"));
    EXPECT_EQ("playing", Var("_scene_animation_playing"));
    ASSERT_TRUE(camera.IsExtraViewEnabled());
    EXPECT_FLOAT_EQ(3.0f, camera.GetExtraView().m[3]);
    EXPECT_FLOAT_EQ(4.0f, camera.GetExtraView().m[7]);
    EXPECT_FLOAT_EQ(5.0f, camera.GetExtraView().m[11]);
    // Every scene player's layers then draw through this one camera.
    for (const auto& player : m_logic->GetScenes()->GetPlayers())
        EXPECT_EQ(&camera, player->GetLayers().GetCamera()) << player->GetName();
}

} // namespace

namespace
{

// A lawn of one white picture with nothing over it but the interface, read
// back from the frame.
class GameLogicFramePixelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A single lawn stage whose resources give the white shader its texture.
        m_harness.AddStages({TestSupport::GameLogicHarness::PlainStage(
            "lawn", "data\\scenes\\lawn\\resources.xml")});
        TestSupport::Picture white;
        white.width = 16;
        white.height = 16;
        // The picture is 16 × 16 pixels of four bytes each, all 255, so it is opaque white.
        white.rgba.assign(std::size_t(16) * 16 * 4, 255);
        const TestSupport::Bytes png = TestSupport::MakePng(white, 6);
        m_harness.Write("data/scenes/lawn/white.png", std::string(png.begin(), png.end()));
        m_harness.Write("data/scenes/lawn/resources.xml",
                        "<resources><lawn><shader name=\"white\" texture_name=\"white\"/></lawn>"
                        "</resources>");
        m_harness.Write("data/scenes/lawn/lawn.xml",
                        "<scene><layers><back position=\"0 0\" size=\"1024 768\" "
                        "shader=\"lawn/white\" color=\"1 1 1 1\"/></layers><maps/><scripts/>"
                        "</scene>");
        // Menus are skipped so that nothing but the interface lies over the lawn.
        m_harness.SkipMenus();
        m_harness.Start();
        m_logic = m_harness.Make("lawn");
        ASSERT_LT(0, m_harness.LoadFully(*m_logic));
        m_harness.RunEachFrame([this] { m_logic->Update(); });
    }

    TestSupport::GameLogicHarness m_harness;
    std::unique_ptr<GameLogic> m_logic;
};

TEST_F(GameLogicFramePixelsTest, TheVeilBesideTheOpenDiaryLeavesThreeTenthsOfTheLocation)
{
    // Left of the book, above the interface's corner.
    constexpr int kBesideX = 40;
    constexpr int kBesideY = 380;
    m_harness.RunFrames(1);
    // Before the diary opens, this point shows the lawn's pure white.
    ASSERT_EQ(0xFFFFFFu, m_harness.PixelAt(kBesideX, kBesideY));
    m_logic->GetDiary()->Open();
    m_harness.RunFrames(2);
    // A veil of alpha 0.7 over white leaves 0.3 of it, blended toward black, within 2 per channel.
    EXPECT_PRED3(TestSupport::ColourNear, TestSupport::Blend(0xFFFFFF, 0x000000, 0.3f),
                 m_harness.PixelAt(kBesideX, kBesideY), 2);
    // The book's page lies over the veil.
    EXPECT_EQ(0xEBE1C8u, m_harness.PixelAt(300, 380));
    m_logic->GetDiary()->Close();
    m_harness.RunFrames(2);
    // After closing and two frames, the veil and the page are both gone.
    EXPECT_EQ(0xFFFFFFu, m_harness.PixelAt(kBesideX, kBesideY));
    EXPECT_EQ(0xFFFFFFu, m_harness.PixelAt(300, 380));
}

} // namespace
