#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Config.h"
#include "engine/gui/GUITextLabel.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/GUIGameCursor.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/GameHandlerGameLogic.h"
#include "game/shell/LevelManager.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/ProfileFiles.h"
#include "tests/support/ProfileWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

extern char** environ;

using namespace TestSupport;

namespace
{

// The game over its sample content, headless, its user folders in a
// temporary folder.
class ProgramTest : public ::testing::Test
{
protected:
    ProgramTest()
        : m_data("XDG_DATA_HOME", (m_folder.Path() / "data").string()),
          m_config("XDG_CONFIG_HOME", (m_folder.Path() / "config").string()),
          m_runtime("XDG_RUNTIME_DIR", (m_folder.Path() / "runtime").string()),
          m_video("SDL_VIDEODRIVER", std::string("offscreen")),
          m_audio("SDL_AUDIODRIVER", std::string("dummy"))
    {
        std::filesystem::create_directories(m_folder.Path() / "runtime");
        chmod((m_folder.Path() / "runtime").c_str(), 0700);
    }

    ~ProgramTest() override
    {
        for (pid_t pid : m_running)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    pid_t Start()
    {
        char* argv[] = {const_cast<char*>(QM_GAME_PROGRAM), nullptr};
        pid_t pid = -1;
        posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ);
        m_running.push_back(pid);
        return pid;
    }

    int Wait(pid_t pid)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        std::erase(m_running, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }

    // True once a game holds the instance lock (at most a minute): it has
    // passed the single-instance check and is starting its engine.
    bool WaitForRunningGame() const
    {
        for (int i = 0; i < 1200; ++i)
        {
            for (const auto& entry :
                 std::filesystem::directory_iterator(m_folder.Path() / "runtime"))
            {
                if (entry.path().extension() != ".lock")
                    continue;
                const int fd = open(entry.path().c_str(), O_RDWR | O_CLOEXEC);
                const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
                if (fd >= 0)
                    close(fd);
                if (held)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string Log() const
    {
        return ReadWholeFile(m_folder.Path() / "data" / "Ternwick Games" /
                             "Quillmora Vostrand Marnith Edition" /
                             "Quillmora Vostrand Marnith Edition.html");
    }

    TempDir m_folder;
    ScopedEnvironment m_data;
    ScopedEnvironment m_config;
    ScopedEnvironment m_runtime;
    ScopedEnvironment m_video;
    ScopedEnvironment m_audio;
    std::vector<pid_t> m_running;
};

constexpr const char* kLevelLine = "Level Manager: Found 2 stages with 3 levels...";

} // namespace

TEST_F(ProgramTest, RunsHeadlessAndEndsWithStatusZeroOnTermination)
{
    const pid_t game = Start();
    ASSERT_TRUE(WaitForRunningGame());
    // Start-up and a few seconds of the logo.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    kill(game, SIGTERM);
    EXPECT_EQ(0, Wait(game));

    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find(kLevelLine));
    EXPECT_NE(std::string::npos, log.find("Exiting..."));
    EXPECT_EQ(std::string::npos, log.find("There is no '"));
    EXPECT_EQ(std::string::npos, log.find("PROGRAM ABORTING"));
    EXPECT_EQ(std::string::npos, log.find("is not installed"));
}

TEST_F(ProgramTest, ASecondStartEndsAtOnceAndTheFirstRunsOn)
{
    const pid_t first = Start();
    ASSERT_TRUE(WaitForRunningGame());

    EXPECT_EQ(0, Wait(Start()));
    EXPECT_EQ(0, kill(first, 0));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(first, SIGTERM);
    EXPECT_EQ(0, Wait(first));

    // The second made no engine: the log is the first's alone.
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find(kLevelLine));
    EXPECT_EQ(log.find("Log end:"), log.rfind("Log end:"));
}

TEST_F(ProgramTest, ASavedPlayerIsTheCurrentOneOfTheNextStart)
{
    const std::filesystem::path user = m_folder.Path() / "data" / "Ternwick Games" /
                                       "Quillmora Vostrand Marnith Edition" / "default";
    GameProfile ann;
    ann.base.name = u"Ann";
    std::filesystem::create_directories(user / "profiles");
    std::ofstream(user / "profiles" / "ann_000000000000.upf", std::ios::binary)
        << MakeGameProfileFile(ann);
    const pid_t game = Start();
    ASSERT_TRUE(WaitForRunningGame());
    std::this_thread::sleep_for(std::chrono::seconds(5));
    kill(game, SIGTERM);
    EXPECT_EQ(0, Wait(game));

    // The list, missing before, now names the player the menu shows.
    EXPECT_EQ(MakeProfileListFile(u"Ann"), ReadWholeFile(user / "profiles.pmf"));
    EXPECT_TRUE(std::filesystem::exists(user / "profiles" / "ann_000000000000.upf"));
    const std::string log = Log();
    EXPECT_EQ(std::string::npos, log.find("corrupted"));
    EXPECT_EQ(std::string::npos, log.find("PROGRAM ABORTING"));
}

namespace
{

// The program's game in this process over the sample content, played by
// pushed mouse clicks at the sample's own buttons and layers.
class ProgramPlayTest : public GameTests::GameFixture
{
protected:
    std::string Var(const char* name) const { return m_game->GetVariables().GetVar(name); }

    // Frames of stepMs until the variable holds value; false after limit.
    bool FramesUntil(const char* name, const char* value, std::uint32_t stepMs = 100,
                     int limit = 300)
    {
        for (int i = 0; i < limit && Var(name) != value; ++i)
            Frames(1, stepMs);
        return Var(name) == value;
    }

    TheGame::Profile& Current() const
    {
        return static_cast<TheGame::Profile&>(*m_game->GetProfileManager()->GetCurrent());
    }

    bool StandsAt(const std::string& place) const
    {
        const TheGame::LevelPosition position =
            static_cast<TheGame::LevelManager&>(*m_game->GetLevelManager()).FindLevelByPlace(place);
        const VovizUrozez::GameplayProgress& gameplay = Current().GetCurrentGameplay();
        return static_cast<std::uint32_t>(gameplay.levelIndex) == position.level &&
               static_cast<std::uint32_t>(gameplay.stageIndex) == position.stage;
    }

    // A new player presses Play and waits for the harbour.
    void PlayFromTheMenu()
    {
        Start();
        GameFramework::ProfileManagerBase& profiles = *m_game->GetProfileManager();
        profiles.SetCurrent(profiles.AddProfile(L"Ann"));
        ASSERT_TRUE(FramesUntil("_menu_shown", "1", 250));
        // Play, on the menu's button: the menu stays for the loading frames.
        Click(512.0f, 450.0f);
        ASSERT_TRUE(FramesUntil("_engine_game_logic_state", "game"));
        Frames(5);
    }

    // The mouse rests on a point for a few frames (origin lower left).
    void Hover(float x, float y)
    {
        TestSupport::PushMotion(WindowId(), static_cast<int>(x), 768 - static_cast<int>(y), 0, 0);
        Frames(3);
    }
};

} // namespace

TEST_F(ProgramPlayTest, PlayReachesTheHarbourTheDoorTravelsAndTheNextStartStandsThere)
{
    PlayFromTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(StandsAt("harbour"));
    // The harbour's flat pictures: its ground and its door.
    const std::vector<BYTE> screen = Screen();
    const auto near = [&screen](int x, int y, std::array<int, 3> rgb)
    {
        const BYTE* pixel = &screen[(std::size_t(767 - y) * 1024 + std::size_t(x)) * 4];
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(rgb[channel], pixel[2 - channel], 2) << x << "," << y;
    };
    near(50, 600, {40, 70, 110});
    near(930, 300, {90, 50, 30});
    Hover(930.0f, 230.0f);
    EXPECT_EQ("finger", m_game->GetCursor()->GetCursorName());
    Hover(480.0f, 150.0f);
    EXPECT_EQ("loupe", m_game->GetCursor()->GetCursorName());

    // The door: the harbour's visit ends and the lighthouse is made.
    TheGame::PlayableGameLogic* harbour = m_game->GetGameLogicHandler()->GetActive();
    Click(930.0f, 230.0f);
    for (int i = 0; i < 300 && m_game->GetGameLogicHandler()->GetActive() == harbour; ++i)
        Frames(1);
    ASSERT_TRUE(FramesUntil("_engine_game_logic_state", "game"));
    EXPECT_NE(nullptr, m_game->GetGameLogicHandler()->GetActive());
    EXPECT_TRUE(StandsAt("lighthouse"));

    // Quit, on the interface's button, ends the game after its frame.
    Click(942.0f, 34.0f);
    EXPECT_FALSE(ZephraEngine::Config::instance->GetBool("exit"));
    Restart();
    Frames(1);
    ASSERT_NE(nullptr, m_game->GetProfileManager()->GetCurrent());
    EXPECT_EQ(L"Ann", Current().GetName());
    EXPECT_TRUE(StandsAt("lighthouse"));
}

TEST_F(ProgramPlayTest, TheWellEndsTheGameWithTheCongratulationInTheCredits)
{
    PlayFromTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    Click(640.0f, 120.0f);
    ASSERT_TRUE(FramesUntil("_is_in_credits_wnd", "final", 100, 50));
    EXPECT_TRUE(Current().gameCompleted);
    SceneTools::SceneLayer* label =
        m_game->GetGameUI()->GetScenePlayer()->GetLayer("window_credits/congrats");
    ASSERT_NE(nullptr, label);
    auto* text = dynamic_cast<ZephraEngine::GUITextLabel*>(label->GetControl());
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(L"Congratulations! The lighthouse burns again", text->GetText());
    // The finished location stays until the credits close.
    EXPECT_NE(nullptr, m_game->GetGameLogicHandler()->GetCreated());

    Click(512.0f, 662.0f);
    Frames(3);
    EXPECT_EQ("", Var("_is_in_credits_wnd"));
    EXPECT_EQ("", Var("_show_congrats_window"));
    EXPECT_EQ(nullptr, m_game->GetGameLogicHandler()->GetCreated());
    EXPECT_EQ(L"", text->GetText());
}
