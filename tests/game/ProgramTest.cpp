/*
 * Runs the built game program as a child process with headless video and audio drivers, then
 * checks how it ends and what it writes to its log. The fixture points the data, config and
 * runtime folders at a temporary folder. Start spawns the program and records its pid, and Wait
 * reaps it and turns the wait status into one number. WaitForRunningGame polls the runtime folder
 * for a lock that another process holds, so each test signals a game only after it has passed its
 * single-instance check. Any child still listed when a test ends is killed and reaped by the
 * destructor, so a failed assertion leaves no game behind.
 */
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

#include "tests/support/ProfileFiles.h"
#include "tests/support/ProfileWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

// Handed to posix_spawn so each game inherits this process's environment, including the variables
// the fixture members set.
extern char** environ;

using namespace TestSupport;

namespace
{

// The game over its sample content, headless, its user folders in a
// temporary folder.
class ProgramTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so m_folder exists before the variables that name
    // folders inside it are set.
    ProgramTest()
        : m_data("XDG_DATA_HOME", (m_folder.Path() / "data").string()),
          m_config("XDG_CONFIG_HOME", (m_folder.Path() / "config").string()),
          m_runtime("XDG_RUNTIME_DIR", (m_folder.Path() / "runtime").string()),
          m_video("SDL_VIDEODRIVER", std::string("offscreen")),
          m_audio("SDL_AUDIODRIVER", std::string("dummy"))
    {
        // The runtime folder is made before any game starts, because WaitForRunningGame iterates
        // it and directory_iterator throws on a missing folder.
        std::filesystem::create_directories(m_folder.Path() / "runtime");
        // Owner-only permissions, as the XDG base directory specification requires of a runtime
        // directory.
        chmod((m_folder.Path() / "runtime").c_str(), 0700);
    }

    ~ProgramTest() override
    {
        // SIGKILL rather than SIGTERM, so teardown never waits on the game's own shutdown; waitpid
        // then reaps each child so no zombie outlives the test.
        for (pid_t pid : m_running)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Spawns the program with no arguments; the pid stays in m_running until Wait reaps it.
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
        // An exit gives its own code, and a death by signal gives 1000 plus the signal number, so
        // a killed game never compares equal to 0; SIGKILL, 9, gives 1009.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }

    // True once a game holds the instance lock (at most a minute): it has
    // passed the single-instance check and is starting its engine.
    bool WaitForRunningGame() const
    {
        // 1200 rounds with a 50 ms sleep each bound the wait at about a minute.
        for (int i = 0; i < 1200; ++i)
        {
            for (const auto& entry :
                 std::filesystem::directory_iterator(m_folder.Path() / "runtime"))
            {
                if (entry.path().extension() != ".lock")
                    continue;
                const int fd = open(entry.path().c_str(), O_RDWR | O_CLOEXEC);
                // The lock counts as held when a non-blocking exclusive flock fails; a free lock
                // is taken here and let go again by the close.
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

    // The game's HTML log, read from its folder under the data folder set above.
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

// The shipped content beside the program: the story's yard and shop, and
// the bonus story's garden.
constexpr const char* kLevelLine = "Level Manager: Found 2 stages with 3 levels...";

} // namespace

// SIGTERM must end the game with status 0, and the log must show the levels found and the exit
// message and none of the listed error texts.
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

TEST_F(ProgramTest, HangupAndInterruptEndItAsTerminationDoes)
{
    // Each signal gets a fresh game, and SCOPED_TRACE tags any failure with the signal number.
    for (const int signal : {SIGHUP, SIGINT})
    {
        SCOPED_TRACE(signal);
        const pid_t game = Start();
        ASSERT_TRUE(WaitForRunningGame());
        std::this_thread::sleep_for(std::chrono::seconds(4));
        kill(game, signal);
        EXPECT_EQ(0, Wait(game));
        EXPECT_NE(std::string::npos, Log().find("Exiting"));
    }
}

TEST_F(ProgramTest, ASecondStartEndsAtOnceAndTheFirstRunsOn)
{
    const pid_t first = Start();
    ASSERT_TRUE(WaitForRunningGame());

    // The second game is reaped at once and must exit 0 by itself; kill with signal 0 then only
    // checks that the first still exists.
    EXPECT_EQ(0, Wait(Start()));
    EXPECT_EQ(0, kill(first, 0));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(first, SIGTERM);
    EXPECT_EQ(0, Wait(first));

    // The second made no engine: the log is the first's alone.
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find(kLevelLine));
    // find and rfind agree only when "Log end:" appears at most once.
    EXPECT_EQ(log.find("Log end:"), log.rfind("Log end:"));
}

TEST_F(ProgramTest, ASavedPlayerIsTheCurrentOneOfTheNextStart)
{
    const std::filesystem::path user = m_folder.Path() / "data" / "Ternwick Games" /
                                       "Quillmora Vostrand Marnith Edition" / "default";
    GameProfile ann;
    ann.base.name = u"Ann";
    std::filesystem::create_directories(user / "profiles");
    // The profile is written before the game's first start, into a profiles folder with no list
    // file beside it.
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
