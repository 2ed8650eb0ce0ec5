/*
 * Drives the whole game through GameFixture: each test starts it, steps frames, and checks the
 * window, config values, handler list, logo sequence, screen pixels and teardown order. GameTest
 * starts the game in its constructor and keeps the logos handler, so that RunUntil can step frames
 * until the logos reach a given state. Some tests push SDL window or key events and then run
 * frames so the game's loop sees them. The teardown test appends a handler whose destructor
 * reaches framework services, and records the free order with AddressSanitizer's free hook.
 */
#include "game/shell/Game.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "compat/d3d8/D3D8Control.h"
#include "compat/win32/FileSystem.h"
#include "compat/win32/WindowSystem.h"
#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/platform/Window.h"
#include "engine/resources/ModelManager.h"
#include "framework/CreditsBuilder.h"
#include "framework/GameHandlerOptionsBase.h"
#include "framework/GameLogicBase.h"
#include "framework/LevelManagerBase.h"
#include "framework/Logo.h"
#include "framework/MusicBox.h"
#include "framework/Playlist.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/GameData.h"
#include "game/shell/GameHandlerLogos.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/MusicManager.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FreeRecorder.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/platform/SdlEvents.h"
#include "tools/GUITextTool.h"
#include "tools/SoundCatalogue.h"
#include "tools/SpriteManager.h"
#include "tools/VideoPlayer.h"

using namespace TestSupport;
using State = TheGame::GameHandlerLogos::State;

namespace
{

class GameTest : public GameTests::GameFixture
{
protected:
    GameTest()
    {
        // Start must come first: the game, and with it the logos handler, exists only after Start.
        Start();
        // Not owned: the handler belongs to the game, so this pointer holds only while m_game
        // lives.
        m_logos = m_game->GetLogos();
    }

    // Runs frames until the logos reach state (at most limit frames).
    bool RunUntil(State state, int limit = 400)
    {
        // The state is checked before each frame, so a state already reached costs no frame; with
        // limit 20, at most 20 frames run.
        for (int i = 0; i < limit && m_logos->GetState() != state; ++i)
            Frames(1);
        // False after limit frames without a match, so callers can ASSERT on the result and stop
        // there.
        return m_logos->GetState() == state;
    }

    // Set by the constructor; never deleted here.
    TheGame::GameHandlerLogos* m_logos = nullptr;
};

} // namespace

TEST_F(GameTest, SetsUpTheGameAsItsHooksSay)
{
    EXPECT_EQ(L"Quillmora Vostrand Marnith Edition", ZephraEngine::Window::instance->GetTitle());
    // The default is kept as text, so the 0.7 volume reads with six decimals.
    EXPECT_EQ("0.700000", ZephraEngine::Config::instance->GetDefault("g_music_volume"));
    const std::wstring userFolder = m_game->GetUserFolder();
    const std::wstring tail = L"\\Ternwick Games\\Quillmora Vostrand Marnith Edition\\default";
    // Guards the substr below: if the folder were shorter than the tail, size() - tail.size()
    // would wrap around.
    ASSERT_GE(userFolder.size(), tail.size());
    EXPECT_EQ(tail, userFolder.substr(userFolder.size() - tail.size()));
    std::vector<std::string> names;
    // GetHandlers gives the handlers in frame order, and that order is compared here.
    for (const GameFramework::GameHandlerBase* handler : m_game->GetHandlers())
        names.push_back(handler->GetName());
    EXPECT_EQ(
        (std::vector<std::string>{
            "GameHandlerGameExit", "GameHandlerLogos", "GameHandlerOptions", "GameHandlerProfiles",
            "GameHandlerGameLogicLoading", "GameHandlerGameLogicMenu", "GameHandlerGameLogic",
            // The guide screen keeps the base's name.
            "GameHandlerMainMenu", "GameHandlerGameUI", "override_me", "GameHandlerMoreGames",
            "GameHandlerGameCursor", "GameHandlerSounds", "GameHandlerGameCredits",
            "GameHandlerVideo", "GameHandlerGameExtras"}),
        names);
    EXPECT_EQ("1", m_game->GetVariables().GetVar("_is_marnith_edition"));
    // contains shows the variable exists; the next line shows its value is empty, which GetVar
    // alone could not tell apart from a missing variable.
    EXPECT_TRUE(m_game->GetVariables().GetVariables().contains("_survey_build"));
    EXPECT_EQ("", m_game->GetVariables().GetVar("_survey_build"));
    // Nine step times, the second between two marks taken back to back.
    const std::wregex timesLine(
        LR"(Loading resources times: \d+\.\d{4} 0\.0000( \d+\.\d{4}){7}; total: \d+\.\d{6})");
    // Counts matches over this frame's messages; exactly one timing line must be logged.
    int timeLines = 0;
    for (const ZephraEngine::LogMessage& line :
         ZephraEngine::MessageManager::instance->GetFrameMessages())
        timeLines += std::regex_match(line.text, timesLine) ? 1 : 0;
    EXPECT_EQ(1, timeLines);
    // Scripts read these developer switches; compiled scripts stay refused.
    EXPECT_EQ("0", ZephraEngine::Config::instance->GetValue("d_allow_lua_bytecode"));
    EXPECT_EQ("0", ZephraEngine::Config::instance->GetValue("d_print_frame_scripts_memory"));
}

TEST_F(GameTest, LogosShowThePictureThenTheVideoThenAskForTheMenu)
{
    // Exactly two logos, the picture first and the video second, both made before the first frame.
    ASSERT_EQ(2u, m_logos->GetLogos().size());
    GameFramework::Logo& picture = *m_logos->GetLogos()[0];
    GameFramework::Logo& video = *m_logos->GetLogos()[1];
    EXPECT_FALSE(picture.IsVideo());
    EXPECT_TRUE(video.IsVideo());
    EXPECT_TRUE(picture.IsVisible());
    EXPECT_FALSE(video.IsVisible());

    // The picture must reach Show before its five seconds can be measured.
    ASSERT_TRUE(RunUntil(State::Show));
    // The picture stays five seconds from being shown, its fade included.
    Frames(40);
    EXPECT_EQ(State::Show, m_logos->GetState());
    // Within at most twenty more frames it fades out, after more than 5.0 seconds of its own
    // elapsed time.
    ASSERT_TRUE(RunUntil(State::FadeOut, 20));
    EXPECT_GT(picture.elapsed, 5.0f);

    // FadeIn now belongs to the video: the picture is hidden and the player is already playing.
    ASSERT_TRUE(RunUntil(State::FadeIn));
    EXPECT_FALSE(picture.IsVisible());
    EXPECT_TRUE(video.IsVisible());
    EXPECT_EQ(GameTools::VideoPlayer::STATE_PLAYING, video.GetVideoPlayer()->GetState());

    // The video ends by itself; then the menu is asked for and faded into.
    EXPECT_NE("1", m_game->GetVariables().GetVar("_activate_main_menu"));
    // No frame count is forced here: the video's own end moves the logos on.
    ASSERT_TRUE(RunUntil(State::FinalFadeIn));
    EXPECT_FALSE(video.IsVisible());
    ASSERT_TRUE(RunUntil(State::Done));
    // When Done, the logos list is emptied and the fade window is released.
    EXPECT_TRUE(m_logos->GetLogos().empty());
    EXPECT_EQ(nullptr, m_logos->GetFadeWindow());
    // The menu's script took the request and showed the menu.
    EXPECT_EQ("1", m_game->GetVariables().GetVar("_menu_shown"));
}

TEST_F(GameTest, PictureLogoFillsTheScreenUpright)
{
    ASSERT_TRUE(RunUntil(State::Show));
    Frames(1);
    // Read one frame after Show so the picture has been drawn; four bytes per pixel, blue at byte
    // 0 and red at byte 2.
    const std::vector<BYTE> pixels = Screen();
    // Row stride in pixels; the rows go down to 765, so the screen is at least 1024 by 766.
    const UINT width = 1024;
    struct Case
    {
        const char* label;
        UINT x;
        UINT rowFromTop;
        int red, green, blue;
    };
    // The sample picture's rows land one to one on the screen's: its red top
    // edge at the top, its green bottom edge at the bottom, nothing black
    // below, and its gold sides at both screen edges.
    const Case cases[] = {
        {"top edge", 512, 2, 210, 70, 60},       {"field above the plate", 512, 200, 20, 30, 80},
        {"name plate", 200, 384, 230, 230, 230}, {"field below the plate", 512, 600, 20, 30, 80},
        {"bottom edge", 512, 765, 70, 190, 90},  {"left side", 10, 300, 200, 170, 90},
        {"right side", 1013, 300, 200, 170, 90},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        // Byte offset of the pixel: for the top edge, (2 * 1024 + 512) * 4 = 10240.
        const BYTE* pixel = &pixels[(std::size_t(test.rowFromTop) * width + test.x) * 4];
        // Each channel may be off by up to 12 for filtering or color conversion.
        EXPECT_NEAR(test.red, pixel[2], 12);
        EXPECT_NEAR(test.green, pixel[1], 12);
        EXPECT_NEAR(test.blue, pixel[0], 12);
    }
}

TEST_F(GameTest, AWindowModeRequestIsAppliedTwoFramesLater)
{
    ZephraEngine::Config& config = *ZephraEngine::Config::instance;
    Frames(1);
    // Sets the request; the next three frames show how it moves between the two flags.
    config.SetCommandFlag("v_window_change_mode", false);
    Frames(1); // frame n sees the request
    // Here g_update_video_mode is set and the request flag reads false.
    EXPECT_TRUE(config.GetBool("g_update_video_mode"));
    EXPECT_FALSE(config.GetBool("v_window_change_mode"));
    Frames(1); // frame n + 1 passes it on
    EXPECT_FALSE(config.GetBool("g_update_video_mode"));
    // The flags have swapped: the request is back and the update flag cleared.
    EXPECT_TRUE(config.GetBool("v_window_change_mode"));
    Frames(1); // frame n + 2 applies it
    // The update flag is set again on the third frame.
    EXPECT_TRUE(config.GetBool("g_update_video_mode"));
}

TEST_F(GameTest, DebugCommandsAndStatisticsWriteTheirLines)
{
    ZephraEngine::Config& config = *ZephraEngine::Config::instance;
    // Both debug commands are set before one frame runs, so their lines land in that frame's
    // messages.
    config.SetCommandFlag("d_get_loaded_textures", false);
    config.SetCommandFlag("d_get_manages_occupation", false);
    Frames(1);
    EXPECT_TRUE(config.GetBool("d_get_loaded_textures"));
    std::vector<std::wstring> textures;
    bool counts = false;
    for (const ZephraEngine::LogMessage& line :
         ZephraEngine::MessageManager::instance->GetFrameMessages())
    {
        // rfind from position 0 is a starts-with test.
        if (line.text.rfind(L"Texture ", 0) == 0)
            textures.push_back(line.text);
        counts = counts || line.text.rfind(L"Textures count: ", 0) == 0;
    }
    EXPECT_TRUE(counts);
    ASSERT_GE(textures.size(), 2u);
    // Textures are numbered from zero with five zero-padded digits.
    EXPECT_EQ(0u, textures[0].find(L"Texture 00000: "));
    EXPECT_EQ(0u, textures[1].find(L"Texture 00001: "));

    // The statistics label's own visibility follows d_show_statistics, checked one frame after
    // each change.
    ZephraEngine::GUITextLabel* label = m_game->GetStatisticsLabel();
    EXPECT_FALSE(label->IsOwnVisible());
    config.SetValue("d_show_statistics", "1");
    Frames(1);
    EXPECT_TRUE(label->IsOwnVisible());
    config.SetValue("d_show_statistics", "0");
    Frames(1);
    EXPECT_FALSE(label->IsOwnVisible());
}

TEST_F(GameTest, LosingTheFocusPausesThePlay)
{
    GameFramework::LevelManagerBase& levels = *m_game->GetLevelManager();
    // A logic built from the first level and its first stage, owned by this test.
    GameFramework::GameLogicBase logic(levels.GetLevels()[0].get(), levels.GetStages()[0][0].get());
    // The game drives the logic from here on, so one frame already sets it running.
    m_game->SetCurrentGameLogic(&logic);
    Frames(1);
    EXPECT_EQ(GameFramework::GameLogicBase::kRunning, logic.GetStatus());
    PushWindowEvent(compat::WindowIdOf(ZephraEngine::Window::instance->GetHandle()),
                    SDL_WINDOWEVENT_FOCUS_LOST);
    // Three frames after the focus loss the logic is paused.
    Frames(3);
    EXPECT_EQ(GameFramework::GameLogicBase::kPaused, logic.GetStatus());
    // The logic is a local, so the game's pointer must be cleared before the test ends.
    m_game->SetCurrentGameLogic(nullptr);
}

TEST_F(GameTest, OptionsDefaultsAreTheGameVolumes)
{
    // A local subclass only to make an object of the base; its name stays the base's.
    class Options : public GameFramework::GameHandlerOptionsBase
    {
    public:
        using GameHandlerOptionsBase::GameHandlerOptionsBase;
    };
    Options options(m_game->GetSoundCatalogue());
    EXPECT_EQ("override_me", options.GetName());
    m_game->GetSoundCatalogue()->SetGroupVolume("music", 0.25f);
    // Current settings come from the catalogue, so the music volume reads the 0.25 just set, not
    // the default.
    options.LoadCurrentSettings();
    EXPECT_FLOAT_EQ(0.25f, options.GetSettings().musicVolume);
    EXPECT_FLOAT_EQ(0.7f, options.GetSettings().voiceVolume);
    // Loading defaults replaces the 0.25 with the game's 0.7.
    EXPECT_TRUE(options.LoadDefaultSettings());
    EXPECT_FLOAT_EQ(0.7f, options.GetSettings().musicVolume);
    EXPECT_TRUE(options.GetSettings().fullScreen);
    EXPECT_TRUE(options.GetSettings().customCursors);
}

TEST_F(GameTest, AVideoLogoPlaysWhenShownAndRewindsWhenHidden)
{
    // The third argument makes this a video logo.
    GameFramework::Logo logo("logos/back1_logo_big", "logos\\1_logo_big", true,
                             ZephraEngine::GUIManager::instance->GetRootWindow(),
                             m_game->GetSoundCatalogue());
    GameTools::VideoPlayer& player = *logo.GetVideoPlayer();
    logo.SetVisible(true);
    EXPECT_EQ(GameTools::VideoPlayer::STATE_PLAYING, player.GetState());
    EXPECT_TRUE(player.IsShown());
    Frames(5);
    // Hiding stops the player and hides it; showing again plays it from the start.
    logo.SetVisible(false);
    EXPECT_EQ(GameTools::VideoPlayer::STATE_STOPPED, player.GetState());
    EXPECT_FALSE(player.IsShown());
    logo.SetVisible(true);
    EXPECT_EQ(GameTools::VideoPlayer::STATE_PLAYING, player.GetState());
    // Left hidden and stopped before the logo goes out of scope.
    logo.SetVisible(false);
}

namespace
{

// What the last screen could still reach while the handler list went.
struct LastSeen
{
    std::wstring title;
    std::size_t levels = 0;
    std::size_t profiles = 0;
    bool gui = false;
};

// Appended to the handler list: in its destructor it uses the framework's
// services a screen is given, which AddressSanitizer reports if they went
// first.
class LastHandler : public GameFramework::GameHandlerBase
{
public:
    // The references are taken now, while the services exist; the destructor uses them later.
    LastHandler(GameFramework::GameBase& game, LastSeen& seen)
        : m_texts(*game.GetTextTool()), m_levels(*game.GetLevelManager()),
          m_profiles(*game.GetProfileManager()), m_seen(seen)
    {
    }
    ~LastHandler() override
    {
        // Each read goes through a stored reference; if that service was freed first,
        // AddressSanitizer reports it.
        m_seen.title = m_texts.GetText("game_title/mn_full");
        m_seen.levels = m_levels.GetLevels().size();
        m_seen.profiles = m_profiles.GetProfiles().size();
        // The GUI counts as still there only if both the manager and its root window remain.
        m_seen.gui = ZephraEngine::GUIManager::instance != nullptr &&
                     ZephraEngine::GUIManager::instance->GetRootWindow() != nullptr;
    }
    std::string GetName() const override { return "LastHandler"; }

private:
    GUITools::GUITextTool& m_texts;
    GameFramework::LevelManagerBase& m_levels;
    GameFramework::ProfileManagerBase& m_profiles;
    LastSeen& m_seen;
};

} // namespace

TEST_F(GameTest, DestroysItsOwnObjectsThenTheHandlersThenTheFrameworksServices)
{
    // Without the free hook no free order can be recorded.
    if (!FreeRecorder::Available())
        GTEST_SKIP() << "needs AddressSanitizer's free hook";
    const struct
    {
        const char* label;
        std::function<void()> play;
        std::size_t profiles;
    } states[] = {
        {"during the logos", [] {}, 0},
        // The profiles screen is bound to the menu's controls by now.
        {"at the menu with a player",
         [&]
         {
             // Skips the logos and asks for the menu; then a name is typed and confirmed, so one
             // profile exists at teardown.
             m_game->GetVariables().SetVar("_activate_main_menu", "1");
             Frames(3);
             Type("Ann");
             PressKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
             Frames(2);
         },
         1},
    };
    for (const auto& state : states)
    {
        SCOPED_TRACE(state.label);
        // Each pass ends by resetting m_game, so later passes restart it; the first uses the game
        // started by the constructor.
        if (m_game == nullptr)
            Start();
        state.play();
        LastSeen seen;
        // Last in the handler list, so it is freed after every other screen, as the expected order
        // shows.
        m_game->GetHandlers().push_back(new LastHandler(*m_game, seen));

        FreeRecorder freed;
        std::vector<std::string> expected;
        // Handlers are watched in list order, and that order is expected as the free order.
        for (const GameFramework::GameHandlerBase* handler : m_game->GetHandlers())
        {
            freed.Watch(handler, handler->GetName());
            expected.push_back(handler->GetName());
        }
        // Listed in the order they must be freed, after the handlers.
        const std::pair<const void*, const char*> rest[] = {
            {m_game->GetMusicManager(), "music manager"},
            {m_game->GetCursor(), "cursor"},
            {m_game->GetMainMenu(), "main menu"},
            {m_game->GetGameUI(), "game UI"},
            {&m_game->GetVariables(), "game variables"},
            {m_game->GetGameData(), "game data"},
            {m_game->GetStatisticsLabel(), "statistics label"},
            {m_game->GetProfileManager(), "profile manager"},
            {m_game->GetLevelManager(), "level manager"},
            {GameTools::SpriteManager::instance, "sprite manager"},
            {m_game->GetTextTool(), "text tool"},
            {m_game->GetFontTool(), "font tool"},
            {m_game->GetSoundCatalogue(), "sound catalogue"},
            {m_game->GetEngine(), "engine"},
        };
        for (const auto& [object, name] : rest)
        {
            freed.Watch(object, name);
            expected.push_back(name);
        }
        // Destroying the game frees everything watched; Freed returns the order of those frees.
        m_game.reset();

        // The screens first, in their frame order: their windows hang in the
        // interface scene and the menu. Then the game's own objects, each
        // before what it was made from (the menu sits in the game UI's
        // container); the framework's managers and tools; the engine last.
        EXPECT_EQ(expected, freed.Freed());
        EXPECT_EQ(L"Quillmora Vostrand Marnith Edition", seen.title);
        EXPECT_EQ(2u, seen.levels);
        EXPECT_EQ(state.profiles, seen.profiles);
        EXPECT_TRUE(seen.gui);
        // Nothing allocated during the pass may stay unfreed.
        EXPECT_TRUE(FreeRecorder::NoLeaks());
    }
}

namespace
{

// A first run: no user folder yet.
using GameUserFolder = GameTests::GameFixture;

} // namespace

TEST_F(GameUserFolder, AFirstRunLogsIntoTheFolderItMakesBeforeTheEngine)
{
    // With data gone no user folder exists, as on a first run.
    std::filesystem::remove_all(m_folder.Path() / "data");
    // Without its settings the game starts full screen: on the offscreen
    // driver's own display, as the program does.
    compat::SetD3D8DisplayDescription(nullptr);
    // Both cleared so the full-screen start uses the driver's display, not a set description.
    compat::SetDisplayDescription(nullptr);
    Start();
    const std::filesystem::path folder =
        m_folder.Path() / "data" / "Ternwick Games" / "Quillmora Vostrand Marnith Edition";
    // Read while the game runs: the lines are in the file as they are written.
    const std::string log = ReadWholeFile(folder / "Quillmora Vostrand Marnith Edition.html");
    EXPECT_NE(std::string::npos, log.find("Initialization of File Manager..."));
    EXPECT_NE(std::string::npos, log.find("Level Manager: Found"));
}
