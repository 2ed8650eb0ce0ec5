/*
 * Runs the built saver as a separate process and checks its exit statuses and its effect on disk.
 * One test copies the program alone into a temporary folder, runs it full-screen and compares a
 * recursive listing taken before and after. Another strips a copy and expects status 1. The
 * remaining tests check the status for /c, for no arguments and for an unknown option, and the
 * status after SIGTERM or SIGINT. Most runs go through std::system with an offscreen video driver
 * and a dummy audio driver. The signal test spawns the process and waits on its stderr before
 * signalling.
 */
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

// The built program, alone in an empty folder: it plays from its own pack and
// writes nothing, the graphics driver's shader cache included; without the
// pack it fails with status 1; a request to end (SIGTERM, SIGINT) ends it
// with 0.

using TestSupport::TempDir;

namespace
{

// Names are made relative and generic ('/' separators) and kept in a set, so two listings compare
// equal regardless of iteration order; folders count as well as files.
std::set<std::string> Listing(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(std::filesystem::relative(entry.path(), folder).generic_string());
    return names;
}

// The exit status of the command, run through the shell of the test only.
int Status(const std::string& command)
{
    const int result = std::system(command.c_str());
    // A run killed by a signal gives -1, which no exit status can equal; timeout's own exit status
    // passes through unchanged.
    return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
}

std::string SaverCommand(const std::filesystem::path& program, const std::string& arguments)
{
    // The command first changes into the program's folder, so the relative XDG paths "xdg" point
    // inside the temporary folder and any file the saver writes shows in the listing. timeout
    // bounds the run at 120 s, and stderr is discarded.
    return "cd '" + program.parent_path().string() +
           "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 "
           "QM_SAVER_TEST_KEY_AFTER_FRAMES=60 XDG_DATA_HOME=xdg XDG_CONFIG_HOME=xdg "
           "XDG_CACHE_HOME=xdg "
           "timeout 120 '" +
           program.string() + "' " + arguments + " 2>/dev/null";
}

} // namespace

TEST(SaverProgram, PlaysFromItsOwnPackAndWritesNothing)
{
    TempDir folder;
    const std::filesystem::path program = folder.Path() / "quillmora_saver";
    std::filesystem::copy_file(QM_SAVER_PROGRAM, program);
    // The listing is taken after the copy, so only files the run creates make a difference.
    const std::set<std::string> before = Listing(folder.Path());
    EXPECT_EQ(0, Status(SaverCommand(program, "-s")));
    // Equal sets mean no file or folder was created anywhere under the folder, the xdg folders
    // included.
    EXPECT_EQ(before, Listing(folder.Path()));
}

TEST(SaverProgram, ConfigureAndUsage)
{
    EXPECT_EQ(0, Status(std::string("'") + QM_SAVER_PROGRAM + "' /c >/dev/null"));
    EXPECT_EQ(0, Status(std::string("'") + QM_SAVER_PROGRAM + "' >/dev/null"));
    EXPECT_EQ(1, Status(std::string("'") + QM_SAVER_PROGRAM + "' -bogus 2>/dev/null"));
}

TEST(SaverProgram, StrippedAfterAppendingFailsWithStatusOne)
{
    // The test is skipped when the strip tool is missing; Status returns nonzero in that case.
    if (Status("command -v strip >/dev/null") != 0)
        GTEST_SKIP() << "no strip";
    TempDir folder;
    const std::filesystem::path program = folder.Path() / "quillmora_saver";
    std::filesystem::copy_file(QM_SAVER_PROGRAM, program);
    // Stripping removes what was appended to the executable, so the copy runs without its pack and
    // must exit with 1.
    ASSERT_EQ(0, Status("strip '" + program.string() + "'"));
    EXPECT_EQ(1, Status(SaverCommand(program, "-s")));
}

TEST(SaverProgram, SigtermOrSigintEndsItWithZero)
{
    struct Case
    {
        const char* arguments;
        int signal;
    };
    for (const Case& c :
         {Case{"-s", SIGTERM}, Case{"-s", SIGINT}, Case{"--window 320x240", SIGTERM}})
    {
        SCOPED_TRACE(std::string(c.arguments) + " " + std::to_string(c.signal));
        TempDir folder;
        // The saver's stderr goes to a file in the temporary folder, which is polled for the test
        // driver's startup line.
        const std::filesystem::path errors = folder.Path() / "errors.txt";
        // The test driver's line says the loop runs; its key never comes.
        const pid_t saver = TestSupport::Spawn(
            {"sh", "-c",
             "exec '" + std::string(QM_SAVER_PROGRAM) + "' " + c.arguments + " 2>'" +
                 errors.string() + "'"},
            {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=0",
             "QM_SAVER_TEST_KEY_AFTER_FRAMES=100000000", "XDG_DATA_HOME=" + folder.Path().string(),
             "XDG_CONFIG_HOME=" + folder.Path().string()});
        // Because sh uses exec, the spawned pid is the saver itself, so kill reaches the program
        // and not a shell.
        ASSERT_GT(saver, 0);
        bool running = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // The loop polls every 50 ms for up to 120 s. Until the file exists, the ifstream reads as
        // empty, so the loop simply keeps waiting.
        while (!running && std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream file(errors);
            const std::string text((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
            running = text.find("test driver") != std::string::npos;
        }
        ASSERT_TRUE(running) << "the saver did not start";
        // The signal is sent only once the loop has reported running, so the test checks the
        // running loop's handling and not startup.
        kill(saver, c.signal);
        // Zero is the status the process must end with; WaitFor gives up after 30 s.
        EXPECT_EQ(0, TestSupport::WaitFor(saver, std::chrono::seconds(30)));
    }
}
