// The sample menu's difficulty window, played on the shipped content: a new
// player chooses before the first play. The recorded playthrough's second
// Play is the one of a player who has chosen.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/DifficultySettings.h"
#include "game/shell/Game.h"
#include "game/shell/GameHandlerGameLogic.h"
#include "game/shell/Profile.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/playthrough/PlaythroughDriver.h"

namespace
{

// Scene name shared by ClickLayer and FindScene.
constexpr const char* kMenu = "main_menu_loaded_mn";
constexpr const char* kPlay = "window_main_menu/controls/button_play";

// One difficulty button, together with the settings the current profile must hold after it is
// clicked.
struct Choice
{
    const char* button;
    const char* mode;
    std::int32_t hint;
    std::int32_t skip;
    bool penalty;
    bool sparklesScenes;
    bool sparklesHidden;
};

using TheGame::DIFFICULTY_INACTIVE;
using TheGame::DIFFICULTY_NORMAL;
using TheGame::DIFFICULTY_QUICK;

// Each row becomes its own test instance, with a fresh fixture and driver that run the whole flow
// from the logos.
constexpr Choice kChoices[] = {
    {"button_relaxed", "casual", DIFFICULTY_QUICK, DIFFICULTY_QUICK, false, true, true},
    {"button_advanced", "advanced", DIFFICULTY_NORMAL, DIFFICULTY_NORMAL, true, true, false},
    {"button_expert", "expert", DIFFICULTY_INACTIVE, DIFFICULTY_NORMAL, true, false, false},
};

class SampleDifficulty : public ::testing::TestWithParam<Choice>
{
protected:
    // Default driver options, so the default window shape.
    SampleDifficulty() : m_driver({}) {}

    // Logos, then the welcome window makes the player, who has never chosen.
    void NewPlayerAtTheMenu()
    {
        m_driver.Install(std::filesystem::path(QM_SAMPLE_FOLDER));
        m_driver.Start();
        // The logos take up to 2400 frames before the welcome window is up.
        m_driver.WaitVar("_engine_track_welcome", "1", 2400);
        m_driver.ClickLayer(kMenu, "window_welcome/controls/edit_box/text");
        m_driver.Type("Ada");
        m_driver.ClickLayer(kMenu, "window_welcome/controls/button_ok");
        m_driver.WaitVar("_menu_shown", "1", 240);
    }

    // Advances the game count frames; zero or less does nothing.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_driver.Tick();
    }

    // The menu's scene is gone during play.
    bool WindowShown() const
    {
        // A missing scene or layer counts as not shown; a present layer counts only while its
        // control is enabled.
        SceneTools::ScenePlayer* menu = m_driver.FindScene(kMenu);
        SceneTools::SceneLayer* window =
            menu != nullptr ? menu->GetLayer("window_difficulty") : nullptr;
        return window != nullptr && window->GetControl()->IsEnabled();
    }

    bool PlayStarted() const
    {
        // The non-empty loading variable catches a load already under way before any game logic
        // handler is active.
        return m_driver.Game().GetGameLogicHandler()->GetActive() != nullptr ||
               m_driver.Var("_engine_loading_game_logic_data_state") != "";
    }

    const TheGame::DifficultySettings& Difficulty() const
    {
        // Dereferences the current profile, so NewPlayerAtTheMenu must have made one first; the
        // reference points into that profile.
        return static_cast<TheGame::Profile&>(*m_driver.Game().GetProfileManager()->GetCurrent())
            .GetDifficulty();
    }

    TestSupport::PlaythroughDriver m_driver;
};

TEST_P(SampleDifficulty, ANewPlayerChoosesBeforeTheFirstPlay)
{
    const Choice& choice = GetParam();
    try
    {
        NewPlayerAtTheMenu();
        m_driver.ClickLayer(kMenu, kPlay);
        m_driver.WaitVar("_is_in_difficulty_window", "1", 60);
        EXPECT_TRUE(WindowShown());
        EXPECT_FALSE(PlayStarted());

        // Back leaves the menu as it was and stores nothing.
        m_driver.ClickLayer(kMenu, "window_difficulty/controls/button_back");
        // Waits for the variable to be cleared, then gives the window five more frames to close
        // before checking.
        m_driver.WaitVar("_is_in_difficulty_window", "", 60);
        Frames(5);
        EXPECT_FALSE(WindowShown());
        EXPECT_FALSE(PlayStarted());
        // kNotChosen and "-1" show that Back stored no choice.
        EXPECT_EQ(TheGame::DifficultySettings::kNotChosen, Difficulty().mode);
        EXPECT_EQ("-1", m_driver.Var("_engine_difficulty_level"));

        m_driver.ClickLayer(kMenu, kPlay);
        m_driver.WaitVar("_is_in_difficulty_window", "1", 60);
        m_driver.ClickLayer(kMenu, std::string("window_difficulty/controls/") + choice.button);
        // Choosing starts play at once; no second Play click is needed.
        m_driver.WaitVar("_engine_game_logic_state", "game", 1200);
        EXPECT_FALSE(WindowShown());
        const TheGame::DifficultySettings& settings = Difficulty();
        EXPECT_EQ(choice.mode, settings.mode);
        EXPECT_EQ(choice.hint, settings.hintMode);
        EXPECT_EQ(choice.skip, settings.skipMode);
        EXPECT_EQ(choice.penalty, settings.hiddenObjectPenalty);
        EXPECT_EQ(choice.sparklesScenes, settings.sparklesScenes);
        EXPECT_EQ(choice.sparklesHidden, settings.sparklesHiddenObjects);
    }
    catch (const std::exception& error)
    {
        // An exception from the driver or the game becomes a failure that carries its message.
        FAIL() << error.what();
    }
}

// Instances are named by mode: casual, advanced and expert.
INSTANTIATE_TEST_SUITE_P(Choices, SampleDifficulty, ::testing::ValuesIn(kChoices),
                         [](const ::testing::TestParamInfo<Choice>& info)
                         { return std::string(info.param.mode); });

} // namespace
