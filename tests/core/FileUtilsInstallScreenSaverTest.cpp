/*
 * Tests InstallScreenSaver and DesktopExecArgument against a temporary data home. InstallFixture
 * sets XDG_DATA_HOME inside a temporary folder and puts a shell script named xdg-open first on
 * PATH; the script records its argument count and arguments in xdg-open.args. Each test installs
 * from a source file and then checks the copied program and its mode, the desktop entry, the
 * README and what xdg-open received. One test injects write failures through
 * compat::SetWriteFailureAfter and checks that nothing is left behind.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/FileUtils.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

// Installing the screen saver: a copy in the user's application data with
// its desktop entry and README, the folder shown with xdg-open (a fake here,
// which writes down its arguments).

using namespace TestSupport;

namespace
{

struct InstallFixture
{
    // Members are initialised in declaration order, so folder exists before dataHome and path
    // build strings from it. The fixture never creates the data home itself. PATH keeps /usr/bin
    // and /bin after the script's folder, so the printf and mv inside the script still resolve.
    explicit InstallFixture(const std::string& dataHomeName = "data home")
        : dataHomeName(dataHomeName),
          dataHome("XDG_DATA_HOME", (folder.Path() / dataHomeName).string()),
          path("PATH", (folder.Path() / "bin").string() + ":/usr/bin:/bin")
    {
        // Renamed into place, so a reader never sees it half written.
        folder.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.part\" && "
                                         "mv \"$0.part\" \"$0.args\"\n");
        // owner_all sets the execute bit; without it the script would be found on PATH but could
        // not run.
        std::filesystem::permissions(folder.Path() / "bin" / "xdg-open",
                                     std::filesystem::perms::owner_all);
    }
    std::filesystem::path Installed() const
    {
        // The install folder and the program inside it share the name quillmora_saver.
        return folder.Path() / dataHomeName / "quillmora_saver";
    }
    // What the fake xdg-open was given, once it has run.
    std::string OpenedWith() const
    {
        const std::filesystem::path args = folder.Path() / "bin" / "xdg-open.args";
        // The loop polls every 10 ms, up to 3000 times (about 30 seconds), because the script is
        // not assumed to have finished when InstallScreenSaver returns. Thanks to the script's
        // rename, a file that exists is already complete.
        for (int i = 0; i < 3000 && !std::filesystem::exists(args); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadWholeFile(args);
    }

    TempDir folder;
    std::string dataHomeName;
    ScopedEnvironment dataHome;
    ScopedEnvironment path;
    // Captures log output so that tests can check messages with Contains.
    ScopedLog log;
};

} // namespace

TEST(FileUtilsInstallScreenSaver, CopiesTheProgramWithItsNotesAndShowsTheFolder)
{
    InstallFixture fixture;
    const std::filesystem::path source =
        fixture.folder.WriteFile("game dir/extras/screensaver_1.scr", std::string("\x7f"
                                                                                  "ELF saver",
                                                                                  10));
    // The source sits under "game dir", so the path passed in contains a space.
    ZephraEngine::InstallScreenSaver(source.wstring());

    const std::filesystem::path program = fixture.Installed() / "quillmora_saver";
    EXPECT_EQ(std::string("\x7f"
                          "ELF saver",
                          10),
              ReadWholeFile(program));
    struct stat status
    {
    };
    ASSERT_EQ(0, stat(program.c_str(), &status));
    // Only the permission bits are compared: 0755 lets everyone read and run the copy, and only
    // the owner write it.
    EXPECT_EQ(0755u, status.st_mode & 0777u);
    const std::string entry = ReadWholeFile(fixture.Installed() / "quillmora_saver.desktop");
    // The Exec line holds the double-quoted program path followed by -root and a line end.
    EXPECT_NE(std::string::npos, entry.find("Exec=\"" + program.string() + "\" -root\n")) << entry;
    const std::string readme = ReadWholeFile(fixture.Installed() / "README");
    EXPECT_NE(std::string::npos, readme.find("GL: '" + program.string() + "' -root")) << readme;
    // "1" is the argument count, so xdg-open received exactly one argument: the install folder.
    EXPECT_EQ("1\n" + fixture.Installed().string() + "\n", fixture.OpenedWith());

    // Again with other bytes: replaced whole.
    std::filesystem::remove(fixture.folder.Path() / "bin" / "xdg-open.args");
    // The old args file was removed just before this, so OpenedWith below waits for a new run
    // instead of reading the first run's record.
    fixture.folder.WriteFile("game dir/extras/screensaver_1.scr", "v2");
    ZephraEngine::InstallScreenSaver(source.wstring());
    EXPECT_EQ("v2", ReadWholeFile(program));
    EXPECT_FALSE(fixture.OpenedWith().empty());
}

// The data folder is the system's: each of its characters is part of its
// name, a "\\" too.
TEST(FileUtilsInstallScreenSaver, DataFolderNamesAreKeptAsTheSystemGivesThem)
{
    // These names contain a backslash, a space, a percent sign, a dollar sign and a single quote,
    // which are the characters the Exec quoting in the last test handles.
    for (const char* name : {"with\\backslash", "a b", "100%", "$HOME", "it's", "\\lead\\"})
    {
        SCOPED_TRACE(name);
        InstallFixture fixture(name);
        const std::filesystem::path source = fixture.folder.WriteFile("saver.scr", "saver");
        ZephraEngine::InstallScreenSaver(source.wstring());

        const std::filesystem::path program = fixture.Installed() / "quillmora_saver";
        EXPECT_EQ("saver", ReadWholeFile(program));
        EXPECT_TRUE(std::filesystem::exists(fixture.Installed() / "quillmora_saver.desktop"));
        EXPECT_TRUE(std::filesystem::exists(fixture.Installed() / "README"));
        EXPECT_NE(std::string::npos,
                  ReadWholeFile(fixture.Installed() / "quillmora_saver.desktop")
                      .find(ZephraEngine::DesktopExecArgument(program.string()) + " -root\n"));
        EXPECT_EQ("1\n" + fixture.Installed().string() + "\n", fixture.OpenedWith());
        // Counts the top-level entries other than bin; only the data home and saver.scr may be
        // there, so the install wrote nothing outside the data home.
        std::size_t entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(fixture.folder.Path()))
            entries += entry.path().filename() != "bin" ? 1 : 0;
        EXPECT_EQ(2u, entries) << "only the data folder and the source beside bin";
    }
}

TEST(FileUtilsInstallScreenSaver, FailuresAreLoggedAndLeaveNoHalfCopy)
{
    InstallFixture fixture;
    ZephraEngine::InstallScreenSaver((fixture.folder.Path() / "missing.scr").wstring());
    EXPECT_TRUE(fixture.log.Contains(L"Cannot install the screen saver"));
    EXPECT_FALSE(std::filesystem::exists(fixture.Installed() / "quillmora_saver"));

    const std::filesystem::path source = fixture.folder.WriteFile("saver.scr", "saver bytes");
    // Turns on write failures in the compat layer for this one install. Passing -1 straight after
    // turns them off, so the checks below and later tests write normally.
    compat::SetWriteFailureAfter(3);
    ZephraEngine::InstallScreenSaver(source.wstring());
    compat::SetWriteFailureAfter(-1);
    EXPECT_FALSE(std::filesystem::exists(fixture.Installed() / "quillmora_saver"));
    std::size_t files = 0;
    // The install folder itself may exist, but it must hold no regular file: neither the program
    // nor any temporary copy.
    for (const auto& entry : std::filesystem::directory_iterator(fixture.Installed()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(0u, files) << "no temporary file is left";
}

TEST(FileUtilsInstallScreenSaver, ExecArgumentFollowsTheDesktopEntryQuoting)
{
    struct Case
    {
        const char* path;
        const char* exec;
    };
    const Case cases[] = {
        {"/home/a b/saver", "\"/home/a b/saver\""}, {"/100%/saver", "\"/100%%/saver\""},
        {"/a\"b/saver", "\"/a\\\\\"b/saver\""},     {"/$HOME/saver", "\"/\\\\$HOME/saver\""},
        {"/`x`/saver", "\"/\\\\`x\\\\`/saver\""},   {"/a\\b/saver", "\"/a\\\\\\\\b/saver\""},
        {"/a'b/saver", "\"/a'b/saver\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.exec, ZephraEngine::DesktopExecArgument(c.path));
    }
}
