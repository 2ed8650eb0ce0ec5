#include "tests/playthrough/soak/RandomPlayer.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/playthrough/PlayScript.h"
#include "tests/support/playthrough/PlaythroughDriver.h"

namespace
{

// From the logos into the sample yard's bench close-up.
constexpr const char* kIntoTheCloseUp = R"(WaitVar _engine_track_welcome 1 2400
ClickLayer main_menu_loaded_mn window_welcome/controls/edit_box/text
WaitVar _engine_track_welcome track 1
Type "Zoë"
Wait 60
ClickLayer main_menu_loaded_mn window_welcome/controls/button_ok
WaitVar _engine_is_any_profile 1 120
WaitVar _menu_shown 1 120
Wait 60
ClickLayer main_menu_loaded_mn window_main_menu/controls/button_play
WaitVar _is_in_difficulty_window 1 60
ClickLayer main_menu_loaded_mn window_difficulty/controls/button_relaxed
WaitVar _engine_game_logic_state game 1200
WaitVar _current_dialog_phrase p1_heroine 300
ClickLayer yard sky
WaitVar _current_dialog_phrase p2_heroine 300
ClickLayer yard sky
WaitVar _current_dialog_phrase "" 300
ClickLayer yard bench
WaitVar _current_scene bench_closeup 120
)";

TEST(SoakPlayer, LeavesACloseUpItIsStuckInByItsCloseControl)
{
    TestSupport::PlaythroughDriver driver({});
    driver.Install(std::filesystem::path(QM_SAMPLE_FOLDER));
    driver.Start();
    driver.Play(TestSupport::PlayScript::Parse(kIntoTheCloseUp, "into_the_close_up.play"),
                [](const std::string&, const TestSupport::Picture&) {});

    // A player who only waits: nothing but its watch moves it.
    Soak::RandomPlayer::Options options;
    options.patienceFrames = 120;
    options.retryFrames = 60;
    options.idle = true;
    Soak::RandomPlayer player(driver, 1, options);
    std::string actions;
    for (int frame = 1; frame <= options.patienceFrames + 60; ++frame)
    {
        const std::string action = player.Act();
        if (!action.empty())
            actions += action + "\n";
        driver.Tick();
        if (frame == options.patienceFrames - 1)
        {
            EXPECT_EQ("bench_closeup", player.Place()) << "left before its patience ran out";
        }
    }
    EXPECT_EQ("yard", player.Place()) << actions;
    EXPECT_NE(std::string::npos, actions.find("left down on bench_closeup:close (a way out)"))
        << actions;
    driver.Stop();
}

} // namespace
