#include <chrono>
#include <clocale>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "compat/win32/Win32Shell.h"
#include "compat/win32/Win32Window.h"
#include "tests/support/FakePrograms.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

// The shell actions start fixed programs (fakes here, first on PATH) with
// the target as one argument, never through a shell.

using namespace TestSupport;

namespace
{

using Commands = std::vector<std::vector<std::string>>;

// ShellExecuteW returns its status in the HINSTANCE value. Success is any value above 32 and
// failures are small SE_ERR codes, so the tests compare it as an integer.
std::intptr_t Result(HINSTANCE instance)
{
    return reinterpret_cast<std::intptr_t>(instance);
}

struct ShellFixture
{
    // Members are built in declaration order, so the temp folder exists before the fakes are
    // installed into its path.
    ShellFixture()
        : programs(folder.Path(), {"xdg-open", "gsettings", "plasma-apply-wallpaperimage"})
    {
    }

    TempDir folder;
    FakePrograms programs;
};

} // namespace

TEST(ShellStandIn, OpensAFolderAsOneArgument)
{
    ShellFixture fixture;
    // Names are UTF-8, as the program's own locale reads them.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C.UTF-8");
    // Spaces, a semicolon, a command substitution and non-ASCII letters would split or run if they
    // went through a shell. The expected call holds them unchanged as one argument.
    const std::string folder = fixture.folder.Path().string() + "/My Files; $(rm -rf x) Ünïcødé";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    compat::InvalidatePathCache();
    EXPECT_LT(32, Result(ShellExecuteW(nullptr, L"open", compat::Utf8ToWide(folder).c_str(),
                                       nullptr, nullptr, SW_SHOWNORMAL)));
    // The whole folder path arrives as the only argument after the program name.
    EXPECT_EQ((Commands{{"xdg-open", folder}}), fixture.programs.Calls("xdg-open", 1));
    std::filesystem::remove_all(folder);
    // Restores the locale saved above so later tests run under the same setting.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(ShellStandIn, AnyOtherTargetStartsNothing)
{
    ShellFixture fixture;
    const std::filesystem::path file = fixture.folder.WriteFile("notes.txt", "x");
    const std::wstring folder = fixture.folder.Path().wstring();
    const struct
    {
        const wchar_t* verb;
        std::wstring target;
        std::intptr_t expected;
    } cases[] = {
        {L"open", file.wstring(), SE_ERR_NOASSOC},
        {L"open", folder + L"/missing", SE_ERR_FNF},
        {L"open", L"relative folder", SE_ERR_NOASSOC},
        {L"open", L"", SE_ERR_NOASSOC},
        {L"runas", folder, SE_ERR_NOASSOC},
        {L"open", L"https://example.org", SE_ERR_NOASSOC},
    };
    // Only the open verb on an existing absolute folder acts. A plain file, a relative name, an
    // empty string, another verb or a URL gives SE_ERR_NOASSOC; only the absolute missing path
    // gives SE_ERR_FNF.
    for (const auto& c : cases)
    {
        // The wide target is narrowed char by char for the trace, which is enough for these ASCII
        // names.
        SCOPED_TRACE(std::string(c.target.begin(), c.target.end()));
        EXPECT_EQ(c.expected, Result(ShellExecuteW(nullptr, c.verb, c.target.c_str(), nullptr,
                                                   nullptr, SW_SHOWNORMAL)));
    }
    // A started child would run asynchronously, so the test waits before checking that no fake
    // recorded a call.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(0u, fixture.programs.CallCount());
}

TEST(ShellStandIn, FileUriEncodesEveryReservedByte)
{
    // Unreserved characters and '/' stay as they are. The space, '#', '?', '%' and each UTF-8 byte
    // of 'ü' become %XX with upper-case hex.
    EXPECT_EQ("file:///home/p%C3%BC/My%20Pictures/a%23b%3F%25c_d-e.f~g.bmp",
              compat::FileUri("/home/pü/My Pictures/a#b?%c_d-e.f~g.bmp"));
}

TEST(ShellStandIn, WallpaperCommandsFollowTheDesktop)
{
    const std::string picture = "/home/p/Wall paper.bmp";
    const std::string uri = "file:///home/p/Wall%20paper.bmp";
    // These desktops set both the light and the dark picture key to the same URI.
    const Commands gnome = {
        {"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri},
        {"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", uri}};
    const struct
    {
        const char* desktops;
        Commands expected;
    } cases[] = {
        {"GNOME", gnome},
        {"ubuntu:GNOME", gnome},
        {"Unity", gnome},
        {"Budgie:GNOME", gnome},
        {"Pantheon", gnome},
        {"X-Cinnamon",
         {{"gsettings", "set", "org.cinnamon.desktop.background", "picture-uri", uri}}},
        {"mate", {{"gsettings", "set", "org.mate.background", "picture-filename", picture}}},
        {"KDE", {{"plasma-apply-wallpaperimage", picture}}},
        {"XFCE", {}},
        {"", {}},
        {"x-gnome-flashback", {}},
        {"GNOMEX", {}},
    };
    // Names are matched as whole entries of the colon-separated list, so a prefixed or extended
    // name gets no commands. Only the URI-keyed desktops get the encoded URI; the others get the
    // plain path.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.desktops);
        EXPECT_EQ(c.expected, compat::WallpaperCommands(c.desktops, picture));
    }
}

TEST(ShellStandIn, SetsTheWallpaperOrShowsItsFolder)
{
    ShellFixture fixture;
    const std::filesystem::path picture = fixture.folder.WriteFile("walls/image one.bmp", "BM");
    compat::InvalidatePathCache();
    std::wstring path = picture.wstring();
    {
        ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        // The path buffer is passed as the non-const pointer that the Win32 signature takes.
        EXPECT_TRUE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), 0));
        const auto calls = fixture.programs.Calls("gsettings", 2);
        ASSERT_EQ(2u, calls.size());
        // The encoded URI is the last argument of the first gsettings call.
        EXPECT_EQ(compat::FileUri(picture.string()), calls[0].back());
    }
    {
        ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "KDE");
        EXPECT_TRUE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), 0));
        EXPECT_EQ((Commands{{"plasma-apply-wallpaperimage", picture.string()}}),
                  fixture.programs.Calls("plasma-apply-wallpaperimage", 1));
    }
    {
        ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "XFCE");
        // With no command for the desktop the call fails, and the picture's folder is opened
        // instead, with a trailing slash.
        EXPECT_FALSE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), 0));
        EXPECT_EQ((Commands{{"xdg-open", (fixture.folder.Path() / "walls").string() + "/"}}),
                  fixture.programs.Calls("xdg-open", 1));
    }
    std::wstring missing = (fixture.folder.Path() / "none.bmp").wstring();
    ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "GNOME");
    // A picture that does not exist makes the call fail even on a desktop with commands.
    EXPECT_FALSE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, missing.data(), 0));
}

TEST(ShellStandIn, LeavesNoZombiesAfterManyActions)
{
    ShellFixture fixture;
    const std::wstring folder = fixture.folder.Path().wstring();
    for (int i = 0; i < 100; ++i)
        ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // All 100 actions must reach the fake before the test checks for zombies.
    EXPECT_EQ(100u, fixture.programs.Calls("xdg-open", 100).size());
    std::size_t zombies = CountZombieChildren();
    // Reaping can lag behind the children's exit, so the count is retried for up to about 2 s (100
    // × 20 ms) before it must be zero.
    for (int i = 0; i < 100 && zombies != 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        zombies = CountZombieChildren();
    }
    EXPECT_EQ(0u, zombies);
}
