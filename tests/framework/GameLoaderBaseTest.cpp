/*
 * Tests GameLoaderBase in two ways: in the test process through TestLoader, and in a separate
 * probe program spawned per run. The in-process tests build a fresh InstallTree, set registry
 * values or program files in it, and check the version, install folder, distributor and instance
 * name the loader derives from them. The process tests run QM_CRASH_PROBE with a mode argument,
 * send its standard output to a file in the tree's folder, and wait for the exit status. Crash
 * modes also read back the UTF-16LE error report the probe writes under the data home.
 */
#include "framework/GameLoaderBase.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "compat/win32/Unicode.h"
#include "compat/win32/Win32Window.h"
#include "engine/core/Error.h"
#include "engine/platform/Window_WinOS.h"
#include "tests/support/InstallTree.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/platform/SdlEvents.h"

// Passed to posix_spawn so the probe inherits this process's environment, including the
// ASAN_OPTIONS value in force at the moment of the spawn.
extern char** environ;

using namespace GameFramework;
using namespace TestSupport;

namespace
{

// The key the TestLoader's maker and game names lead to; tests write registry values under it in
// either hive.
const std::string kKey = "SOFTWARE\\Test Maker\\Test Game";

// Concrete loader for the in-process tests; CreateGame returns null, so no game object is ever
// made.
class TestLoader : public GameLoaderBase
{
public:
    TestLoader() : GameLoaderBase(L"Test Maker", L"Test Game", nullptr, nullptr, "", 1) {}
    GameBase* CreateGame() override { return nullptr; }
};

// Result of one probe run: the decoded exit status and everything the probe wrote to standard
// output.
struct Child
{
    int status = -1;
    std::string output;
};

// Runs the probe with mode and extra arguments; output is its standard output.
pid_t SpawnProbe(const std::vector<std::string>& arguments, const std::filesystem::path& output,
                 bool crashes)
{
    // argv[0] is also the path given to posix_spawn, which does not search PATH, so the probe path
    // must name the file directly.
    std::vector<std::string> all{QM_CRASH_PROBE};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers point into the strings of all, which stays alive until the function returns and
    // so outlives the spawn.
    for (std::string& argument : all)
        argv.push_back(argument.data());
    // exec-style argument lists must end with a null pointer.
    argv.push_back(nullptr);
    // A crashed run leaves what the jump skipped: not leaks of the program.
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    // A crashing run gets leak detection switched off. Any other run keeps the current value, or
    // an empty one when the variable is unset.
    ScopedEnvironment asan("ASAN_OPTIONS",
                           crashes ? std::string("detect_leaks=0")
                                   : std::string(asanOptions != nullptr ? asanOptions : ""));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file is truncated on each spawn, so a reader sees only this run's output; the hold test
    // polls it for emptiness.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // If the spawn fails, pid stays -1.
    posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int Wait(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    // A normal exit gives its exit code. A death by signal gives 1000 plus the signal number, so
    // SIGKILL (9) becomes 1009 and can never equal a real exit code from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

Child RunProbe(const TempDir& folder, const std::vector<std::string>& arguments, bool crashes)
{
    const std::filesystem::path output = folder.Path() / "probe-output.txt";
    Child child;
    // Wait blocks until the probe has ended, so the output file is complete when it is read.
    child.status = Wait(SpawnProbe(arguments, output, crashes));
    child.output = ReadWholeFile(output);
    return child;
}

// The report as UTF-8 (it is UTF-16LE without a byte-order mark).
std::string ReadReport(const InstallTree& tree)
{
    // The path is built from the probe's own maker and title (the title with its surrounding
    // spaces), then the "default" distributor folder.
    const std::string bytes = ReadWholeFile(tree.DataHome() / "Probe Maker" / "  Probe Game " /
                                            "default" / "error_report.txt");
    std::u16string units;
    // Pairs of bytes are combined low byte first, so bytes 0x41 0x00 give 'A'. An odd trailing
    // byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    std::string text;
    for (char16_t unit : units)
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    return text;
}

} // namespace

// The machine hive's "Version" is read first and the user hive is consulted only when that value
// is absent or too long. Leading digits are parsed, so "15beta" gives 15 and "v2" gives 0.
// "dword:0000000c", like no value at all, gives the fallback 1.
TEST(GameLoaderBase, VersionComesFromTheMachineThenTheUserHive)
{
    struct Case
    {
        const char* label;
        const char* machine; // null: no value
        const char* user;
        std::int32_t version;
    };
    // A 2048-digit machine value is passed over, so the user hive's 8 is used instead.
    const std::string tooLong(2048, '7');
    const Case cases[] = {
        {"machine", "12", "30", 12},
        {"user only", nullptr, "30", 30},
        {"no digits", "v2", "30", 0},
        {"leading digits", "15beta", nullptr, 15},
        {"a number value", "dword:0000000c", nullptr, 1},
        {"too long", tooLong.c_str(), "8", 8},
        {"none", nullptr, nullptr, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        InstallTree tree;
        if (test.machine != nullptr)
            tree.SetRegistryValue(InstallTree::Hive::Machine, kKey, "Version", test.machine);
        if (test.user != nullptr)
            tree.SetRegistryValue(InstallTree::Hive::User, kKey, "version", test.user);
        TestLoader loader;
        EXPECT_EQ(test.version, loader.GetVersion());
        // The key does not depend on any registry value.
        EXPECT_EQ(L"SOFTWARE\\Test Maker\\Test Game", loader.GetRegistryKey());
    }
}

// With no pack file, the loader uses a user-hive InstallPath, with its trailing slash dropped.
// Once data/pack0.pak exists in the program folder, the program folder wins again.
TEST(GameLoaderBase, InstallFolderIsTheProgramFolderWhenItHoldsThePack)
{
    InstallTree tree;
    const std::wstring program = compat::Utf8ToWide(tree.ProgramFolder().string());
    EXPECT_EQ(program, TestLoader().GetInstallFolder());

    tree.SetRegistryValue(InstallTree::Hive::User, kKey, "InstallPath", "/opt/elsewhere/");
    EXPECT_EQ(L"/opt/elsewhere", TestLoader().GetInstallFolder());

    tree.WriteProgramFile("data/pack0.pak", "");
    EXPECT_EQ(program, TestLoader().GetInstallFolder());
}

// The name attribute of a distributor element, whether the root or a child, is reduced to
// lower-case letters, so "Acme-Shop 2" gives "acmeshop". If that leaves nothing, or the file is
// missing, empty or unparsable, the result is "default".
TEST(GameLoaderBase, DistributorKeepsOnlyLowerCaseLetters)
{
    struct Case
    {
        const char* label;
        const char* text; // null: no file
        const char* distributor;
    };
    const Case cases[] = {
        {"child", R"(<x><distributor name="Acme-Shop 2"/></x>)", "acmeshop"},
        {"root", R"(<distributor name="RootShop"/>)", "rootshop"},
        {"digits", R"(<x><distributor name="2024"/></x>)", "default"},
        {"empty name", R"(<x><distributor name=""/></x>)", "default"},
        {"no name", R"(<x><distributor/></x>)", "default"},
        {"no element", R"(<x><seller name="Shop"/></x>)", "default"},
        {"empty file", "", "default"},
        {"broken", "<x><distributor name=\"Shop\"></x>", "default"},
        {"no file", nullptr, "default"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        InstallTree tree;
        // The pack makes the program folder the install folder, which is where distributor.xml is
        // read from.
        tree.WriteProgramFile("data/pack0.pak", "");
        if (test.text != nullptr)
            tree.WriteProgramFile("data/distributor.xml", test.text);
        EXPECT_EQ(test.distributor, TestLoader().GetDistributor());
    }
}

TEST(GameLoaderBase, InstanceNamesAreTheTrimmedLowerCaseTitle)
{
    // Surrounding spaces are trimmed and letters lowered: "  My Game " gives "my game".
    EXPECT_EQ(L"my game", GameLoaderBase::InstanceBaseName(L"  My Game "));
}

// A normal run exits 0. Each exception kind exits 1 with a "Fatal Error: " line on standard
// output; an exception of unknown type is reported as "Unhandled exception!".
TEST(GameLoaderBase, StatusesAndShownErrors)
{
    struct Case
    {
        const char* mode;
        int status;
        const char* output;
    };
    const Case cases[] = {
        {"normal", 0, "game created\n"},
        {"throw", 1, "Fatal Error: Probe failure\n"},
        {"std", 1, "Fatal Error: standard failure\n"},
        {"unknown", 1, "Fatal Error: Unhandled exception!\n"},
    };
    // One tree serves all four runs. Each probe exits before the next starts, so the
    // single-instance lock never turns a later run away.
    InstallTree tree;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mode);
        const Child child = RunProbe(tree.Folder(), {test.mode}, false);
        EXPECT_EQ(test.status, child.status);
        EXPECT_EQ(test.output, child.output);
    }
}

TEST(GameLoaderBase, AFatalErrorInPlayHidesTheFullScreenWindowAndIsOneLineOnStandardError)
{
    // Fails in play, over the full-screen window of its engine.
    class FailingLoader : public TestLoader
    {
    public:
        GameBase* CreateGame() override
        {
            window = std::make_unique<ZephraEngine::Window_WinOS>(L"Failing game", true, nullptr, 0,
                                                                  800, 600, true, false, 0, 0, 0);
            // Window::instance is pointed at this window while the loader runs. It is cleared
            // after Run, before the window itself is destroyed.
            ZephraEngine::Window::instance = window.get();
            window->SetMode(800, 600, true, false, true);
            // Records that the window was showing before the error is thrown.
            visibleInPlay = IsWindowVisible(window->GetHandle()) != FALSE;
            throw ZephraEngine::FatalError(L"Scene 'yard' cannot be read:\nline 3: no root");
        }

        void ShowError(const std::wstring& text) override
        {
            // Records visibility at the moment the error box would appear. The test expects false,
            // meaning the loader hid the window before calling ShowError.
            visibleAtTheBox = IsWindowVisible(window->GetHandle()) != FALSE;
            TestLoader::ShowError(text);
        }

        std::unique_ptr<ZephraEngine::Window_WinOS> window;
        bool visibleInPlay = false;
        // Both start at the opposite of the expected value, so a path that never records them
        // fails the test.
        bool visibleAtTheBox = true;
    };

    InstallTree tree;
    ScopedLog log;
    UseHeadlessVideo();
    FailingLoader loader;
    // Standard error is captured only around Run, so the error line can be found in it.
    testing::internal::CaptureStderr();
    const int status = loader.Run();
    const std::string errors = testing::internal::GetCapturedStderr();
    ZephraEngine::Window::instance = nullptr;
    loader.window.reset();

    EXPECT_EQ(GameLoaderBase::kStatusError, status);
    EXPECT_TRUE(loader.visibleInPlay);
    EXPECT_FALSE(loader.visibleAtTheBox);
    EXPECT_NE(std::string::npos,
              errors.find("Fatal Error: Scene 'yard' cannot be read: line 3: no root\n"))
        << errors;
}

TEST(GameLoaderBase, ASecondInstanceEndsAtOnceWithoutAGame)
{
    InstallTree tree;
    const std::filesystem::path firstOutput = tree.Folder().Path() / "first.txt";
    // The first probe holds the game open while the second run is made.
    const pid_t first = SpawnProbe({"hold", "30"}, firstOutput, false);
    // Polls up to 400 × 25 ms, which is 10 s, until the first probe reports that its game was
    // created, and with it its instance lock.
    for (int i = 0; i < 400 && ReadWholeFile(firstOutput).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_EQ("game created\n", ReadWholeFile(firstOutput));

    // The second instance exits with status 0 and prints nothing: it creates no game.
    const Child second = RunProbe(tree.Folder(), {"normal"}, false);
    EXPECT_EQ(0, second.status);
    EXPECT_EQ("", second.output);

    // The kernel frees the lock of a killed holder.
    kill(first, SIGKILL);
    // Reaps the killed probe. A following run then creates its game again, because the lock was
    // released.
    Wait(first);
    EXPECT_EQ("game created\n", RunProbe(tree.Folder(), {"normal"}, false).output);
}

// Every crash mode ends with status 2 and writes a report. Each case names the exception code
// expected for its mode and the access line, if there is one.
TEST(GameLoaderBase, CrashesAreReportedAndEndWithStatusTwo)
{
    struct Case
    {
        const char* mode;
        const char* code;
        const char* access; // null: no access line
        bool instructionUnreadable;
    };
    const Case cases[] = {
        {"write", "C0000005", "Write Address:  0000000000000000", false},
        {"read", "C0000005", "Read Address:  0000000000000000", false},
        {"divide", "C0000094", nullptr, false},
        {"call", "C0000005", "Read Address:  0000000000000000", true},
        {"abort", "C0000409", nullptr, false},
        {"shutdown", "C0000005", "Write Address:", false},
        {"twice", "C0000005", "Write Address:", false},
        {"thread", "C0000005", "Write Address:", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mode);
        InstallTree tree;
        // Passing true turns off leak detection for this run.
        const Child child = RunProbe(tree.Folder(), {test.mode}, true);
        EXPECT_EQ(2, child.status);
        const std::string report = ReadReport(tree);
        // Without a report every later search would fail, so the case stops here.
        ASSERT_FALSE(report.empty());
        // The first line's carriage return is left out.
        EXPECT_EQ(0u, report.find("\nLinux:  "));
        EXPECT_NE(std::string::npos, report.find("\r\nProcess:  "));
        EXPECT_NE(std::string::npos, report.find("crash_probe"));
        EXPECT_NE(std::string::npos, report.find("\r\nGame Version: 1\tDistributor: default"));
        EXPECT_NE(std::string::npos, report.find(std::string("\r\nException Code:  ") + test.code));
        // An "Address:  " line appears exactly when the case expects an access line. Some modes
        // check only its "Write Address:" prefix, not the address value.
        EXPECT_EQ(test.access != nullptr, report.find("Address:  ") != std::string::npos);
        if (test.access != nullptr)
        {
            EXPECT_NE(std::string::npos, report.find(test.access));
        }
        EXPECT_NE(std::string::npos, report.find("\r\nSignal:  "));
        EXPECT_EQ(test.instructionUnreadable,
                  report.find("\r\nInstruction: ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ??") !=
                      std::string::npos);
        EXPECT_NE(std::string::npos, report.find("\r\nRAX: "));
        EXPECT_NE(std::string::npos, report.find("\r\nCall Stack:"));
        // A call through null faults outside every module.
        EXPECT_NE(std::string::npos,
                  report.find(test.instructionUnreadable ? "\r\nException Addr:  0000000000000000"
                                                         : "Exception Offset"));
        EXPECT_NE(std::string::npos, report.find("\r\nModules:"));
    }
}
