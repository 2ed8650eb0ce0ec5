#include "tests/playthrough/soak/RandomPlayer.h"

#include <filesystem>
#include <functional>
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

// On from the bench close-up: the key taken from the drawer, back in the
// yard.
constexpr const char* kBackWithTheKey = R"(ClickLayer bench_closeup lamps/lamp_1
WaitVar lamp_1_lit 1 60
ClickLayer bench_closeup lamps/lamp_2
WaitVar lamp_2_lit 1 60
ClickLayer bench_closeup lamps/lamp_3
WaitVar _complete_mini_game-lamps 1 60
ClickLayer bench_closeup drawer
WaitVar _current_scene drawer_closeup 120
ClickLayer drawer_closeup key
WaitVar _is_give_item_popup_window_show 1 120
ClickLayer inventory give_item_pop_up/window/background/close_button
WaitVar _is_give_item_popup_window_show "" 120
Wait 120
ClickLayer drawer_closeup close_button
WaitVar _current_scene bench_closeup 120
ClickLayer bench_closeup close_button
WaitVar _current_scene yard 120
)";

void Play(TestSupport::PlaythroughDriver& driver, const char* steps)
{
    driver.Play(TestSupport::PlayScript::Parse(steps, "soak_player_test.play"),
                [](const std::string&, const TestSupport::Picture&) {});
}

// Plays the player until done or the frames run out; its actions, a line
// each, and the frames played.
std::string ActUntil(Soak::RandomPlayer& player, TestSupport::PlaythroughDriver& driver, int frames,
                     const std::function<bool()>& done, int& played)
{
    std::string actions;
    for (played = 0; played < frames && !done(); ++played)
    {
        const std::string action = player.Act();
        if (!action.empty())
            actions += action + "\n";
        driver.Tick();
    }
    return actions;
}

TEST(SoakPlayer, SearchesACloseUpItIsStuckInThenLeavesIt)
{
    TestSupport::PlaythroughDriver driver({});
    driver.Install(std::filesystem::path(QM_SAMPLE_FOLDER));
    driver.Start();
    Play(driver, kIntoTheCloseUp);

    // A player who only waits: nothing but its watch moves it.
    Soak::RandomPlayer::Options options;
    options.patienceFrames = 60;
    options.retryFrames = 30;
    options.idle = true;
    Soak::RandomPlayer player(driver, 1, options);
    int frame = 0;
    // The close-up's layers first: the lamps light and the drawer opens.
    std::string actions = ActUntil(
        player, driver, options.patienceFrames + 20 * options.retryFrames,
        [&driver] { return !driver.Var("lamps_solved").empty(); }, frame);
    EXPECT_EQ("1", driver.Var("lamps_solved")) << actions;
    EXPECT_GE(frame, options.patienceFrames) << "tried before its patience ran out\n" << actions;
    EXPECT_EQ(std::string::npos, actions.find("tries a way out")) << actions;

    // Nothing new is left there once the drawer's key is in the bar: the
    // player goes back to the yard.
    player.Forget();
    Play(driver, kBackWithTheKey);
    Play(driver, "ClickLayer yard bench\nWaitVar _current_scene bench_closeup 120\n");
    actions = ActUntil(
        player, driver, options.patienceFrames + 60 * options.retryFrames,
        [&player] { return player.Place() == "yard"; }, frame);
    EXPECT_EQ("yard", player.Place()) << actions;
    driver.Stop();
}

TEST(SoakPlayer, UsesAnItemOfTheBarOnTheLayersOfAPlaceItIsStuckIn)
{
    TestSupport::PlaythroughDriver driver({});
    driver.Install(std::filesystem::path(QM_SAMPLE_FOLDER));
    driver.Start();
    Play(driver, kIntoTheCloseUp);
    Play(driver, kBackWithTheKey);

    // The yard has no way out until the key opens the chest, and a player
    // who only waits opens it only by trying the bar's key on its layers.
    Soak::RandomPlayer::Options options;
    options.patienceFrames = 60;
    options.retryFrames = 30;
    options.idle = true;
    Soak::RandomPlayer player(driver, 1, options);
    int frame = 0;
    const std::string actions = ActUntil(
        player, driver, 6000, [&driver] { return !driver.Var("chest_opened").empty(); }, frame);
    EXPECT_EQ("1", driver.Var("chest_opened")) << actions;
    // The click that opened it was one with the key in hand.
    const std::size_t last = actions.rfind("left down on ");
    ASSERT_NE(std::string::npos, last) << actions;
    EXPECT_NE(std::string::npos, actions.find(" (with key)\n", last)) << actions;
    driver.Stop();
}

} // namespace
