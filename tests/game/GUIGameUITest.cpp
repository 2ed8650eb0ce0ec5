/*
 * Tests the game's GUI shell over a started game. It checks that each named container window hangs
 * under its scene layer, and that a scene lacking one of those layers stops the start with a
 * FatalError naming it. It also checks how scene variables drive menu disabling, the credits
 * state, the difficulty hand-over and exit. Most tests call Start, step the fake clock with
 * Frames, then read variables or controls back. UseScene has to run before Start, since it
 * overwrites the interface file that Start loads. The last test drives the sample interface only
 * through clicks and reads pixels back from the frame.
 */
#include "game/shell/GUIGameUI.h"

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "framework/MusicBox.h"
#include "framework/Playlist.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/DifficultySettings.h"
#include "game/shell/GameHandlerGameCredits.h"
#include "game/shell/GameHandlerSounds.h"
#include "game/shell/Profile.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/InterfaceSceneXml.h"
#include "tools/Sprite2D.h"

namespace
{

class GUIGameUITest : public GameTests::GameFixture
{
protected:
    // Dereferences the game's UI, so it is valid only after Start has built m_game.
    TheGame::GUIGameUI& UI() const { return *m_game->GetGameUI(); }
    SceneTools::SceneVariableManager& Variables() const { return m_game->GetVariables(); }

    void UseScene(const TestSupport::SceneXml& scene)
    {
        // Truncates and rewrites gui_loaded.xml in the test's own install copy. OwnInstall also
        // points m_install at that copy, so the next Start loads this scene instead of the
        // sample's.
        std::ofstream(OwnInstall() / "data/ui/gui_loaded.xml", std::ios::trunc) << scene.Text();
    }
};

} // namespace

TEST_F(GUIGameUITest, ContainersSitUnderTheirLayersAndTheSceneRuns)
{
    Start();
    TheGame::GUIGameUI& ui = UI();
    EXPECT_TRUE(ui.IsReady());
    EXPECT_TRUE(ui.IsMenuEnabled());
    EXPECT_EQ(SceneTools::ScenePlayer::PLAY_RUNNING, ui.GetScenePlayer()->GetPlayState());
    // Each container getter is paired with the layer whose control must be its parent window.
    const std::pair<ZephraEngine::GUIWindow*, const char*> containers[] = {
        {ui.GetGameLogicBottom(), "window_game_logic_bottom"},
        {ui.GetGameLogicUpper(), "window_game_logic_upper"},
        {ui.GetCursorContainer(), "window_cursor"},
        {ui.GetMainMenuBottom(), "window_main_menu_bottom"},
        {ui.GetCreditsContainer(), "window_credits"},
    };
    for (const auto& [container, layer] : containers)
    {
        SCOPED_TRACE(layer);
        ASSERT_NE(nullptr, container);
        // The container must be a direct child of the control of its layer, not merely exist
        // somewhere in the window tree.
        EXPECT_EQ(ui.GetLayerSprite(layer).GetControl(), container->GetParent());
    }
    // The backslashes in the path are escaped twice, once for the regex and once in the raw
    // string. std::regex_match must match the whole log line, and the time must carry exactly six
    // decimals.
    const std::wregex timeLine(LR"(loading 'data\\ui\\gui_loaded\.xml' time: \d+\.\d{6})");
    int lines = 0;
    for (const ZephraEngine::LogMessage& line :
         ZephraEngine::MessageManager::instance->GetFrameMessages())
        lines += std::regex_match(line.text, timeLine) ? 1 : 0;
    // Exactly one match: the interface file is loaded and timed once per start, not again on later
    // frames.
    EXPECT_EQ(1, lines);
}

TEST_F(GUIGameUITest, AMissingContainerLayerAbortsWithItsPath)
{
    for (const char* layer : {"window_game_logic_bottom", "window_game_logic_upper",
                              "window_cursor", "window_main_menu_bottom", "window_credits"})
    {
        SCOPED_TRACE(layer);
        // The scene built for each layer in turn must make Start fail with that very layer named
        // in the message.
        UseScene(TestSupport::InterfaceSceneXml(layer));
        try
        {
            Start();
            // Reached only when Start returns normally, which is a failure for every layer in the
            // list.
            ADD_FAILURE() << "no abort";
        }
        catch (const ZephraEngine::FatalError& error)
        {
            EXPECT_EQ(L"GUI: Cannot find layer '" + ZephraEngine::NarrowToWide(layer) + L"'!",
                      error.GetMessageText());
        }
        // Drops whatever game exists so that each iteration starts from nothing.
        m_game.reset();
    }
}

TEST_F(GUIGameUITest, DisablingTheMenuTwiceMovesTheButtonOutTwice)
{
    UseScene(TestSupport::InterfaceSceneXml());
    Start();
    Frames(1);
    ZephraEngine::GUIWindow* button = UI().GetLayerSprite("menu_button").GetControl();
    ASSERT_NE(nullptr, button);
    for (int time = 0; time < 2; ++time)
    {
        SCOPED_TRACE(time);
        // The button is put back at y 0 before each pass. The second disabling, while the menu is
        // already disabled, must still move it out to -200 rather than being skipped.
        button->SetPosition({0.0f, 0.0f});
        UI().SetMenuDisabled(true);
        Frames(1);
        EXPECT_FLOAT_EQ(-200.0f, button->GetPosition().y);
        EXPECT_EQ("1", Variables().GetVar("_disable_menu"));
        EXPECT_FALSE(UI().IsMenuEnabled());
    }
    // Enabling again brings the button back to y 0 and empties the variable instead of writing
    // "0".
    UI().SetMenuDisabled(false);
    Frames(1);
    EXPECT_FLOAT_EQ(0.0f, button->GetPosition().y);
    EXPECT_EQ("", Variables().GetVar("_disable_menu"));
    EXPECT_TRUE(UI().IsMenuEnabled());
}

TEST_F(GUIGameUITest, OnlyExactlyFinalMeansTheFinalCredits)
{
    Start();
    struct Case
    {
        const char* value;
        bool inCredits;
        bool final;
    };
    // Any non-empty value counts as being in the credits, while only the exact, case-sensitive
    // "final" means the final credits. The empty value means neither.
    for (const Case& c :
         {Case{"final", true, true}, Case{"Final", true, false}, Case{"final2", true, false},
          Case{" final", true, false}, Case{"1", true, false}, Case{"", false, false}})
    {
        SCOPED_TRACE(c.value);
        Variables().SetVar("_is_in_credits_wnd", c.value);
        EXPECT_EQ(c.inCredits, UI().IsInCredits());
        EXPECT_EQ(c.final, UI().IsFinalCredits());
    }
    // RequestCloseCredits only writes "1" into _need_to_close_credits for the scene to act on.
    UI().RequestCloseCredits();
    EXPECT_EQ("1", Variables().GetVar("_need_to_close_credits"));
}

TEST_F(GUIGameUITest, TheDifficultyHandOverAppliesOnceAndEmptiesItsVariable)
{
    Start();
    // Without a player the request waits.
    Variables().SetVar("_difficulty_level_mode", "relaxed");
    // With no current profile, the Update below leaves the request at "1", so it is retried on
    // later updates.
    Variables().SetVar("_difficulty_level_save_state_pls", "1");
    UI().Update();
    EXPECT_EQ("1", Variables().GetVar("_difficulty_level_save_state_pls"));

    GameFramework::ProfileManagerBase& profiles = *m_game->GetProfileManager();
    // Adds a profile and makes it current, so the pending request can now be applied to it.
    profiles.SetCurrent(profiles.AddProfile(L"Ann"));
    auto& profile = static_cast<TheGame::Profile&>(*profiles.GetCurrent());
    Variables().SetVar("_difficulty_level_hint", "normal");
    // The hint value "normal" comes out as hintMode 1, and the mode is copied as its text.
    UI().Update();
    EXPECT_EQ("relaxed", profile.GetDifficulty().mode);
    EXPECT_EQ(1, profile.GetDifficulty().hintMode);
    // Once applied, the request variable is emptied.
    EXPECT_EQ("", Variables().GetVar("_difficulty_level_save_state_pls"));

    // A new mode without a new request is not picked up: the profile keeps "relaxed".
    Variables().SetVar("_difficulty_level_mode", "expert");
    UI().Update();
    EXPECT_EQ("relaxed", profile.GetDifficulty().mode);
}

// The sample interface over the menu: its buttons show in the lower right,
// Credits runs the final credits over their music until Close; the menu's
// Quit ends the game.
TEST_F(GUIGameUITest, TheSampleInterfaceRunsTheCreditsAndQuits)
{
    std::ofstream(OwnInstall() / "data/ui/skip_menus.txt") << "x";
    Start();
    Frames(2);
    const std::vector<BYTE> pixels = Screen();
    // The Credits button's fill (BGRA), near its left edge halfway up, where
    // the face's shading passes its own colour.
    const BYTE* face = &pixels[(std::size_t(768 - 34) * 1024 + 880) * 4];
    EXPECT_NEAR(30, face[0], 12);
    EXPECT_NEAR(30, face[1], 12);
    EXPECT_NEAR(110, face[2], 12);
    // Under the mouse it shows the lighter look of its net.
    TestSupport::PushMotion(WindowId(), 880, 768 - 34, 0, 0);
    Frames(2);
    // Only the red byte (+2) is compared, and the hovered face must be more than 20 higher than
    // before.
    const int lit = Screen()[(std::size_t(768 - 34) * 1024 + 880) * 4 + 2];
    EXPECT_LT(face[2] + 20, lit);

    // Click flips y from the GUI's lower-left origin and spends three frames on move, press and
    // release. The final-credits state is set by the time it returns.
    Click(872 + 70, 12 + 22);
    EXPECT_TRUE(UI().IsFinalCredits());
    Frames(2);
    ASSERT_NE(nullptr, m_game->GetCreditsHandler()->GetBuilder());
    // The credits' panel lies over the menu's background.
    const std::vector<BYTE> credits = Screen();
    // Row 768 - 300 = 468 and column 330 of the frame showing the credits.
    const BYTE* panel = &credits[(std::size_t(768 - 300) * 1024 + 330) * 4];
    EXPECT_NEAR(36, panel[0], 12);
    EXPECT_NEAR(28, panel[1], 12);
    EXPECT_NEAR(40, panel[2], 12);
    // Opening the credits switches the music box to the credits playlist.
    EXPECT_EQ("credits_playlist",
              m_game->GetSoundsHandler()->GetMusicBox()->GetCurrent()->GetName());

    // Closing drops the credits builder at once; the main menu playlist is current one frame
    // later.
    Click(445 + 70, 692 + 22);
    EXPECT_FALSE(UI().IsInCredits());
    EXPECT_EQ(nullptr, m_game->GetCreditsHandler()->GetBuilder());
    Frames(1);
    EXPECT_EQ("main_menu_playlist",
              m_game->GetSoundsHandler()->GetMusicBox()->GetCurrent()->GetName());

    // "exit" reads true while the game runs; after the Quit click and one more frame it reads
    // false.
    EXPECT_TRUE(ZephraEngine::Config::instance->GetBool("exit"));
    Click(387 + 125, 260 + 30);
    EXPECT_EQ("1", Variables().GetVar("_engine_game_exit"));
    Frames(1);
    EXPECT_FALSE(ZephraEngine::Config::instance->GetBool("exit"));
}
