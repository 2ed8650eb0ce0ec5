#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/platform/SaveNotice.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/GameHandlerGameStrategy.h"
#include "game/shell/GameHandlerLogos.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/Profile.h"
#include "quests/EffectBase.h"
#include "quests/EffectsFactoryBase.h"
#include "quests/EffectsManager.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/game/BackBuffer.h"

using TheGame::GameMainMenu;

namespace
{

class MainMenuTest : public GameTests::GameFixture
{
protected:
    GameMainMenu& Menu() const { return *m_game->GetMainMenu(); }
    SceneTools::SceneVariableManager& Variables() const { return m_game->GetVariables(); }
    std::string Var(const char* name) const { return Variables().GetVar(name); }

    TheGame::Profile& AddProfile(const wchar_t* name)
    {
        GameFramework::ProfileManagerBase& profiles = *m_game->GetProfileManager();
        profiles.SetCurrent(profiles.AddProfile(name));
        return static_cast<TheGame::Profile&>(*profiles.GetCurrent());
    }

    // A player, and the menu on screen after the logos.
    void StartToMenu()
    {
        Start();
        AddProfile(L"Ann");
        for (int i = 0; i < 600 && Var("_menu_shown") != "1"; ++i)
            Frames(1);
        ASSERT_EQ("1", Var("_menu_shown"));
        Frames(10);
    }
};

TEST_F(MainMenuTest, TheMenuStartsInTheFirstFrameAndReloadsOnCommand)
{
    Start();
    ASSERT_NE(nullptr, Menu().GetScenePlayer());
    EXPECT_EQ("1", Var("_engine_reload_main_menu"));
    EXPECT_EQ(SceneTools::ScenePlayer::PLAY_STOPPED, Menu().GetScenePlayer()->GetPlayState());
    EXPECT_EQ("0", Var("_engine_skip_menus"));
    Frames(1);
    EXPECT_EQ("0", Var("_engine_reload_main_menu"));
    EXPECT_EQ(SceneTools::ScenePlayer::PLAY_RUNNING, Menu().GetScenePlayer()->GetPlayState());

    Variables().SetVar("_engine_destroy_main_menu", "1");
    Frames(1);
    EXPECT_EQ(nullptr, Menu().GetScenePlayer());
    EXPECT_EQ(nullptr, Menu().GetKeeper());
    EXPECT_EQ("", Var("_engine_destroy_main_menu"));
    EXPECT_FALSE(Menu().IsInExtrasWindow());

    // Both in one frame: the menu is made, the destroy command waits.
    Variables().SetVar("_engine_create_main_menu", "1");
    Variables().SetVar("_engine_destroy_main_menu", "1");
    Frames(1);
    ASSERT_NE(nullptr, Menu().GetScenePlayer());
    EXPECT_EQ("1", Var("_engine_reload_main_menu"));
    EXPECT_EQ("1", Var("_engine_destroy_main_menu"));
    Frames(1);
    EXPECT_EQ(nullptr, Menu().GetScenePlayer());
}

// A window over the menu takes every click inside it, and it hides the menu
// whole: none of the menu's buttons lies under it, in sight or not, to hear
// a click. Each click lands where a menu button lies beneath the window's
// own control.
TEST_F(MainMenuTest, AWindowOverTheMenuTakesEveryClickInIt)
{
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    ASSERT_EQ("", Var("_engine_track_welcome"));

    const auto escape = [this] { PressKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); };
    // The menu's shade, and the puzzle view's own backdrop.
    constexpr std::uint32_t kShade = 0x181E34;
    constexpr std::uint32_t kPuzzleBackdrop = 0x1E243C;
    const struct
    {
        const char* name;
        std::function<void()> open;
        // The window's control, over the menu button that sets beneath.
        float x, y;
        const char* beneath;
        std::uint32_t screen;
        std::function<void()> close;
    } cases[] = {
        {"the wide screen box over Quit",
         [&]
         {
             Click(212.0f, 130.0f);
             WaitFor("_engine_track_main_menu_options", "track");
         },
         512.0f, 290.0f, "_engine_game_exit", kShade,
         [&]
         {
             escape();
             WaitFor("_engine_track_main_menu_options", "");
         }},
        {"a guide thumbnail over Play",
         [&]
         {
             Click(786.0f, 34.0f);
             WaitFor("_is_in_strategy_window", "1");
             Click(512.0f, 510.0f);
             WaitFor("sg_is_first_page", "0");
         },
         470.0f, 450.0f, "_is_in_difficulty_window", kShade,
         [&]
         {
             // The enlarged picture first, then the window.
             escape();
             Click(787.0f, 125.0f);
             WaitFor("_is_in_strategy_window", "");
         }},
        {"the puzzle's wallpaper button over Options",
         [&]
         {
             Click(512.0f, 130.0f);
             WaitFor("_is_in_extras_window", "1");
             Click(302.0f, 588.0f);
             WaitFor("_extras_puzzle_state_var", "activated");
             Frames(5);
         },
         240.0f, 148.0f, "_engine_track_main_menu_options", kPuzzleBackdrop,
         [&]
         {
             escape();
             WaitFor("_extras_puzzle_state_var", "");
         }},
        {"the extras' Close over Options", [] {}, 302.0f, 148.0f, "_engine_track_main_menu_options",
         kShade, [&] { WaitFor("_is_in_extras_window", ""); }},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        test.open();
        Frames(3);
        const TestSupport::BackBuffer screen = TestSupport::ReadBackBuffer(true);
        // Covered in its corners and over Guide, wherever no control of the
        // window lies.
        for (const auto& [x, y] : {std::pair{40, 40}, std::pair{984, 40}, std::pair{40, 728},
                                   std::pair{700, 728}, std::pair{740, 34}})
            EXPECT_EQ(test.screen, screen.RgbAt(x, y)) << x << ", " << y;
        Click(test.x, test.y);
        Frames(2);
        EXPECT_EQ("", Var(test.beneath));
        EXPECT_EQ("", Var("_engine_game_exit"));
        test.close();
        Frames(3);
    }
    // Uncovered again, the menu takes its clicks.
    Click(212.0f, 130.0f);
    WaitFor("_engine_track_main_menu_options", "track");
}

// Escape closes the window on top only: the puzzle view first, then the
// extras beneath it, and the menu takes its clicks again.
TEST_F(MainMenuTest, EscapeClosesTheExtrasWindowsOneAtATime)
{
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    Click(512.0f, 130.0f);
    WaitFor("_is_in_extras_window", "1");
    Click(302.0f, 588.0f);
    WaitFor("_extras_puzzle_state_var", "activated");
    Frames(5);

    PressKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    WaitFor("_extras_puzzle_state_var", "");
    Frames(3);
    EXPECT_EQ("1", Var("_is_in_extras_window"));
    PressKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    WaitFor("_is_in_extras_window", "");
    Frames(3);
    EXPECT_EQ("", Var("_menu_covered"));
    EXPECT_EQ("", Var("_engine_game_exit"));
}

// Esc answers the window on top as its own Close, Cancel, No or Back would,
// one window a press: the players' dialogs go back to the list, the list and
// the difficulty to the menu, and the guide closes (its enlarged picture
// first). The difficulty left by Esc starts no game.
TEST_F(MainMenuTest, EscapeClosesTheTopWindowAsItsOwnButtonWould)
{
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    const auto escape = [this]
    {
        PressKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
        Frames(2);
    };
    const auto open = [this](float x, float y, const char* name, const char* value)
    {
        Click(x, y);
        WaitFor(name, value);
        Frames(2);
    };
    const auto players = [&] { open(512.0f, 370.0f, "_engine_track_profiles", "track"); };
    const struct
    {
        const char* name;
        std::function<void()> open;
        // Each Esc in turn, and the variable that shows the window open
        // after it ("" once it has closed).
        std::vector<std::pair<const char*, const char*>> after;
    } cases[] = {
        {"the players", players, {{"_engine_track_profiles", ""}}},
        {"a new player",
         [&]
         {
             players();
             open(742.0f, 425.0f, "_engine_track_new_profile", "track");
         },
         {{"_engine_track_profiles", "track"}, {"_engine_track_profiles", ""}}},
        {"deleting the player",
         [&]
         {
             players();
             open(742.0f, 355.0f, "_engine_track_delete_profile", "track");
         },
         {{"_engine_track_profiles", "track"}, {"_engine_track_profiles", ""}}},
        {"the difficulty",
         [&] { open(512.0f, 450.0f, "_is_in_difficulty_window", "1"); },
         {{"_is_in_difficulty_window", ""}}},
        {"the guide's enlarged picture",
         [&]
         {
             open(786.0f, 34.0f, "_is_in_strategy_window", "1");
             open(512.0f, 510.0f, "sg_is_first_page", "0");
             Click(470.0f, 450.0f);
             Frames(2);
             ASSERT_TRUE(m_game->GetStrategyHandler()->IsEnlarged());
         },
         {{"_is_in_strategy_window", "1"}, {"_is_in_strategy_window", ""}}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        ASSERT_NO_FATAL_FAILURE(test.open());
        for (const auto& [name, value] : test.after)
        {
            escape();
            EXPECT_EQ(value, Var(name)) << name;
        }
        EXPECT_EQ("", Var("_engine_track_new_profile"));
        EXPECT_EQ("", Var("_engine_track_delete_profile"));
        EXPECT_FALSE(m_game->GetStrategyHandler()->IsEnlarged());
        Frames(3);
        EXPECT_EQ("", Var("_menu_covered"));
    }
    EXPECT_EQ(1u, m_game->GetProfileManager()->GetProfiles().size());
    EXPECT_EQ("", Var("_engine_loading_game_logic_data_state"));
    EXPECT_EQ("", Var("_engine_game_exit"));
    // Uncovered, the menu takes its clicks.
    Click(212.0f, 130.0f);
    WaitFor("_engine_track_main_menu_options", "track");
}

// The welcome window has no Cancel: Esc leaves it waiting for a name.
TEST_F(MainMenuTest, EscapeLeavesTheWelcomeWindowOpen)
{
    Start();
    for (int i = 0; i < 600 && Var("_menu_shown") != "1"; ++i)
        Frames(1);
    ASSERT_EQ("1", Var("_menu_shown"));
    Frames(5);
    ASSERT_EQ("track", Var("_engine_track_welcome"));
    PressKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    Frames(3);
    EXPECT_EQ("track", Var("_engine_track_welcome"));
    EXPECT_EQ("1", Var("_menu_covered"));
    EXPECT_TRUE(m_game->GetProfileManager()->GetProfiles().empty());
}

// A player file or the list of players that cannot be read is set aside,
// and the menu says so once: in the welcome window when no player is left,
// else on the menu itself.
TEST_F(MainMenuTest, ADamagedPlayerFileIsToldOnce)
{
    const struct
    {
        const char* file;
        bool another;
    } cases[] = {
        {"profiles/damaged.upf", false},
        {"profiles/damaged.upf", true},
        {"profiles.pmf", false},
        {"profiles.pmf", true},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::string(test.file) +
                     (test.another ? ", another player left" : ", no player left"));
        m_game.reset();
        const std::filesystem::path folder =
            m_folder.Path() / "data/Ternwick Games/Quillmora Vostrand Marnith Edition/default";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "profiles");
        std::ofstream(folder / test.file, std::ios::binary) << "not a player";
        compat::InvalidatePathCache();
        Start();
        if (test.another)
            AddProfile(L"Ann");
        for (int i = 0; i < 600 && Var("_menu_shown") != "1"; ++i)
            Frames(1);
        ASSERT_EQ("1", Var("_menu_shown"));
        Frames(2);
        EXPECT_TRUE(std::filesystem::exists(folder / (std::string(test.file) + ".corrupt")));
        const char* label =
            test.another ? "window_main_menu/controls/started" : "window_welcome/controls/damaged";
        const auto text = [&]
        {
            return dynamic_cast<ZephraEngine::GUITextLabel&>(
                       *Menu().GetScenePlayer()->GetLayer(label)->GetControl())
                .GetText();
        };
        EXPECT_EQ(L"Damaged player data was set aside", text());
        EXPECT_EQ(test.another ? "" : "track", Var("_engine_track_welcome"));
        // Once: the menu shown again says nothing more.
        EXPECT_EQ("", Var("_engine_is_profile_corrupted"));
        if (test.another)
        {
            // As after a game: the menu goes and comes back.
            Variables().SetVar("_engine_destroy_main_menu", "1");
            Frames(2);
            Variables().SetVar("_engine_create_main_menu", "1");
            Frames(10);
            ASSERT_EQ("1", Var("_menu_shown"));
            EXPECT_EQ(L"", text());
        }
    }
}

// A saved story found damaged while the game starts is told once, in its
// box, when the menu is in view: not over the logos or their fade. Its file
// is set aside by then, and a new story saved in its place.
TEST_F(MainMenuTest, ADamagedSavedStoryIsToldOverTheMenu)
{
    Start();
    AddProfile(L"Ann");
    m_game.reset();
    const std::filesystem::path variables = CutSavedStory();
    ASSERT_FALSE(variables.empty());
    const std::string damaged = TestSupport::ReadWholeFile(variables);
    ZephraEngine::SaveNotice::Reset();

    constexpr const char* kBox = "Saved game damaged: ";
    testing::internal::CaptureStderr();
    Start();
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string::npos, written.find(kBox)) << "told before any screen";
    EXPECT_EQ(damaged, TestSupport::ReadWholeFile(variables.string() + ".corrupt"));
    const std::string fresh = TestSupport::ReadWholeFile(variables);
    EXPECT_FALSE(fresh.empty());
    EXPECT_NE(damaged, fresh);
    // The box is written as it opens: the frame tells what it opened over.
    for (int i = 0; i < 600 && written.find(kBox) == std::string::npos; ++i)
    {
        testing::internal::CaptureStderr();
        Frames(1);
        written = testing::internal::GetCapturedStderr();
    }
    ASSERT_NE(std::string::npos, written.find(kBox));
    EXPECT_EQ("1", Var("_menu_shown"));
    EXPECT_EQ(TheGame::GameHandlerLogos::State::Done, m_game->GetLogos()->GetState());
    EXPECT_EQ(nullptr, m_game->GetLogos()->GetFadeWindow());
    const TestSupport::BackBuffer screen = TestSupport::ReadBackBuffer(true);
    std::size_t dark = 0;
    for (int y = 0; y < 768; y += 16)
        for (int x = 0; x < 1024; x += 16)
            dark += screen.RgbAt(x, y) == 0 ? 1 : 0;
    EXPECT_LT(dark, std::size_t{64 * 48 / 10}) << "the screen is black";

    // Once.
    testing::internal::CaptureStderr();
    Frames(20);
    Variables().SetVar("_engine_destroy_main_menu", "1");
    Frames(2);
    Variables().SetVar("_engine_create_main_menu", "1");
    Frames(10);
    EXPECT_EQ(std::string::npos, testing::internal::GetCapturedStderr().find(kBox));
}

TEST_F(MainMenuTest, ProgressAndPlayTimeTexts)
{
    struct Case
    {
        float progress;
        float seconds;
        const char* percent;
        const char* hours;
        const char* minutes;
    };
    const Case cases[] = {
        {0.0f, 3725.9f, "0.00", "1", "2"},
        {2.0f / 3.0f, 59.9f, "66.67", "0", "0"},
        {1.0f, std::numeric_limits<float>::quiet_NaN(), "100.00", "0", "0"},
        {0.5f, -30.0f, "50.00", "0", "0"},
        {0.5f, std::numeric_limits<float>::infinity(), "50.00", "0", "0"},
        // Saturated at 4294967295 s: 1193046 h 28 min.
        {0.5f, 1e12f, "50.00", "1193046", "28"},
    };
    // One publisher through the table and back: each text follows its own
    // value, and a text a script overwrote is restored the next frame.
    SceneTools::SceneVariableManager variables;
    GameMainMenu::ProgressVariables bonus(variables, "BONUS_");
    auto check = [&](const Case& test)
    {
        SCOPED_TRACE(test.percent);
        bonus.Publish(test.progress, test.seconds);
        EXPECT_EQ(test.percent, variables.GetVar("BONUS_GAMEPLAY_PROGRESS"));
        EXPECT_EQ(test.hours, variables.GetVar("BONUS_GAMEPLAY_TIME_HOURS"));
        EXPECT_EQ(test.minutes, variables.GetVar("BONUS_GAMEPLAY_TIME_MINUTES"));
        variables.SetVar("BONUS_GAMEPLAY_PROGRESS", "script");
        variables.SetVar("BONUS_GAMEPLAY_TIME_MINUTES", "");
    };
    for (const Case& test : cases)
        check(test);
    for (auto test = std::rbegin(cases); test != std::rend(cases); ++test)
        check(*test);
    EXPECT_EQ(3u, variables.GetVariables().size());
}

TEST_F(MainMenuTest, PublishesTheCurrentProfilesProgressOnly)
{
    Start();
    Frames(1);
    EXPECT_FALSE(Variables().GetVariables().contains("MAIN_GAMEPLAY_PROGRESS"));
    TheGame::Profile& profile = AddProfile(L"Ann");
    profile.GetMainGameplay().playTime = 3725.9f;
    Frames(1);
    EXPECT_EQ("0.00", Var("MAIN_GAMEPLAY_PROGRESS"));
    EXPECT_EQ("1", Var("MAIN_GAMEPLAY_TIME_HOURS"));
    EXPECT_EQ("2", Var("MAIN_GAMEPLAY_TIME_MINUTES"));
    EXPECT_EQ("0", Var("BONUS_GAMEPLAY_TIME_HOURS"));
}

TEST_F(MainMenuTest, ADifficultyChoiceIsAppliedOnce)
{
    Start();
    TheGame::Profile& profile = AddProfile(L"Ann");
    // The profiles screen publishes the profile's choice when it binds.
    Frames(1);
    Variables().SetVar("_difficulty_level_mode", "relaxed");
    Variables().SetVar("_difficulty_level_hint", "normal");
    Variables().SetVar("_difficulty_level_skip", "inactive");
    Variables().SetVar("_difficulty_level_hos_penatly", "on");
    Variables().SetVar("_difficulty_level_sparkles_scenes", "0");
    Variables().SetVar("_difficulty_level_save_state_pls", "1");
    Frames(1);
    const TheGame::DifficultySettings& settings = profile.GetDifficulty();
    EXPECT_EQ("relaxed", settings.mode);
    EXPECT_EQ(1, settings.hintMode);
    EXPECT_EQ(2, settings.skipMode);
    EXPECT_TRUE(settings.hiddenObjectPenalty);
    EXPECT_FALSE(settings.sparklesScenes);
    EXPECT_TRUE(settings.sparklesHiddenObjects);
    EXPECT_EQ("", Var("_difficulty_level_save_state_pls"));

    Variables().SetVar("_difficulty_level_hint", "quick");
    Frames(1);
    EXPECT_EQ(1, settings.hintMode);
}

TEST_F(MainMenuTest, AMissingLayerAbortsWithItsPath)
{
    Start();
    try
    {
        Menu().GetLayerSprite("window_main_menu/nothing");
        FAIL() << "no abort";
    }
    catch (const ZephraEngine::FatalError& error)
    {
        EXPECT_EQ(L"GUI: Cannot find layer 'window_main_menu/nothing'!", error.GetMessageText());
    }
}

// Records the layers it is asked about and the updates of its effects.
class RecordingEffect : public VovizUrozez::EffectBase
{
public:
    explicit RecordingEffect(std::vector<std::string>& log, std::string name)
        : m_log(log), m_name(std::move(name))
    {
    }
    void Update(bool paused) override { m_log.push_back(m_name + (paused ? " paused" : "")); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class RecordingFactory : public VovizUrozez::EffectsFactoryBase
{
public:
    explicit RecordingFactory(std::vector<std::string>& log) : m_log(log) {}
    std::unique_ptr<VovizUrozez::EffectBase> Create(SceneTools::SceneLayer& layer) override
    {
        m_log.push_back("create " + layer.GetPath());
        return std::make_unique<RecordingEffect>(m_log, layer.GetPath());
    }

private:
    std::vector<std::string>& m_log;
};

TEST_F(MainMenuTest, EveryEffectLayerGetsItsEffectsInOrder)
{
    std::vector<std::string> log;
    GameMainMenu::SetEffectsFactoryMaker(
        [&log](GameTools::DataKeeper* dataKeeper, GameTools::DataKeeper&,
               const TheGame::HintSkipTimings* timings, SceneTools::SceneVariableManager&)
        {
            // The menu has no game data and no difficulty timings.
            log.push_back(dataKeeper == nullptr && timings == nullptr ? "made" : "made with more");
            return std::make_unique<RecordingFactory>(log);
        });
    struct ForgetMaker
    {
        ~ForgetMaker() { GameMainMenu::SetEffectsFactoryMaker(nullptr); }
    } forget;
    std::filesystem::path install = OwnInstall();
    // A third effect layer after the sample's snow and glow.
    std::string scene = TestSupport::ReadWholeFile(install / "data/ui/main_menu_loaded_mn.xml");
    const std::string marker = "<window_main_menu ";
    scene.insert(scene.find(marker), "<rain effect=\"rain\"/>\n    ");
    std::ofstream(install / "data/ui/main_menu_loaded_mn.xml", std::ios::trunc) << scene;
    Start();
    EXPECT_EQ((std::vector<std::string>{"made", "create snow", "create glow", "create rain"}), log);
    log.clear();
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"snow", "glow", "rain"}), log);
    EXPECT_EQ(3u, Menu().GetEffects()->GetEffects().size());
}

TEST_F(MainMenuTest, WithoutAnEffectsMakerNoLayerGetsAnEffect)
{
    Start();
    EXPECT_TRUE(Menu().GetEffects()->GetEffects().empty());
}

} // namespace
