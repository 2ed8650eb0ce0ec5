/*
 * Tests opening web shortcuts through the Win32 shell layer and the game's request to open a site.
 * ShellExecuteW is called on .url files written into a temporary folder while a SpawnRecorder
 * captures each process that would be started, so each check compares the recorded command lines
 * and the returned code. The fixture tests write the _open_game_site scene variable, run one
 * frame, then read back the variable, the recorded spawns and that frame's log lines. The recorder
 * must exist before the frame that acts on the request.
 */
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/Spawn.h"
#include "compat/win32/Unicode.h"
#include "compat/win32/Win32Shell.h"
#include "engine/core/MessageManager.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/ShortcutFiles.h"
#include "tests/support/TempDir.h"

namespace
{

using Calls = std::vector<std::vector<std::string>>;

// ShellExecuteW returns an HINSTANCE-typed code; casting it to an integer lets the tests compare
// it with 32, where values above mean success and values up to 32 are error codes. The show
// command is passed as the plain number 1.
std::intptr_t Open(const std::wstring& file, const wchar_t* verb = L"open")
{
    return reinterpret_cast<std::intptr_t>(
        ShellExecuteW(nullptr, verb, file.c_str(), nullptr, nullptr, 1));
}

TEST(ShellShortcutTest, OnlyHttpAddressesReachTheDesktopAsOneArgument)
{
    TestSupport::TempDir folder;
    // Each case carries the file bytes and the single argument expected for xdg-open; an empty
    // expectation means the shortcut must start nothing and return an error code.
    for (const TestSupport::ShortcutCase& shortcut : TestSupport::ShortcutCases())
    {
        SCOPED_TRACE(shortcut.label);
        folder.WriteFile("site.url", shortcut.bytes);
        // A fresh recorder per case keeps calls from earlier cases out of the comparison.
        compat::SpawnRecorder recorder;
        const std::intptr_t result = Open((folder.Path() / "site.url").wstring());
        if (shortcut.opens.empty())
        {
            EXPECT_TRUE(recorder.GetCalls().empty());
            EXPECT_LE(result, 32);
        }
        else
        {
            EXPECT_EQ((Calls{{"xdg-open", shortcut.opens}}), recorder.GetCalls());
            EXPECT_GT(result, 32);
        }
    }
}

TEST(ShellShortcutTest, OtherRequestsStartNothingAndSayWhy)
{
    TestSupport::TempDir folder;
    folder.WriteFile("site.url", TestSupport::ShortcutText("https://example.org/"));
    folder.WriteFile("site.txt", TestSupport::ShortcutText("https://example.org/"));
    const std::wstring url = (folder.Path() / "site.url").wstring();
    compat::SpawnRecorder recorder;
    // Each request gets its own code: a missing file, an extension without a handler, an
    // unsupported verb.
    EXPECT_EQ(SE_ERR_FNF, Open((folder.Path() / "none.url").wstring()));
    EXPECT_EQ(SE_ERR_NOASSOC, Open((folder.Path() / "site.txt").wstring()));
    EXPECT_EQ(SE_ERR_NOASSOC, Open(url, L"edit"));
    // A folder opens (the extras' branch); a relative one starts nothing.
    EXPECT_EQ(SE_ERR_NOASSOC, Open(L"relative/folder"));
    // An address outside http is refused with access denied instead of being handed to the
    // desktop.
    folder.WriteFile("bad.url", TestSupport::ShortcutText("file:///etc/passwd"));
    EXPECT_EQ(SE_ERR_ACCESSDENIED, Open((folder.Path() / "bad.url").wstring()));
    // None of the refused requests may have reached the spawner.
    EXPECT_TRUE(recorder.GetCalls().empty());
    // The handler missing: the spawn fails and so does the call.
    recorder.SetFailure("cannot start xdg-open: No such file or directory");
    EXPECT_EQ(SE_ERR_NOASSOC, Open(url));
    EXPECT_EQ(1u, recorder.GetCalls().size());
}

class MoreGamesTest : public GameTests::GameFixture
{
protected:
    // Reading the variable back shows whether the request was consumed; a handled request leaves
    // it empty.
    std::string Site() const { return m_game->GetVariables().GetVar("_open_game_site"); }
    void Ask(const std::string& name)
    {
        m_game->GetVariables().SetVar("_open_game_site", name);
        // One frame is enough for the game to notice and act on the request.
        Frames(1);
    }
    // Only the messages of the current frame are returned, which is why each check below follows
    // its own Ask.
    static std::vector<std::wstring> Lines(std::int32_t level)
    {
        std::vector<std::wstring> lines;
        for (const ZephraEngine::LogMessage& line :
             ZephraEngine::MessageManager::instance->GetFrameMessages())
        {
            if (line.level == level)
                lines.push_back(line.text);
        }
        return lines;
    }
};

TEST_F(MoreGamesTest, OpensTheProgramFoldersShortcutAndClearsTheRequest)
{
    // Shortcuts are written into the test's own program folder before Start so the game finds them
    // there.
    const std::filesystem::path install = OwnInstall();
    std::ofstream(install / "moregames.url") << TestSupport::ShortcutText("https://example.org/");
    std::ofstream(install / "local.url") << TestSupport::ShortcutText("file:///etc/passwd");
    Start();
    compat::SpawnRecorder recorder;
    Ask("moregames");
    EXPECT_EQ((Calls{{"xdg-open", "https://example.org/"}}), recorder.GetCalls());
    EXPECT_EQ("", Site());
    bool logged = false;
    for (const std::wstring& line : Lines(ZephraEngine::MESSAGE_INFORMATION))
        logged = logged || line == L"Opening URL from file: moregames.url";
    EXPECT_TRUE(logged);

    // A refused address is an error line; a missing shortcut is silent.
    Ask("local");
    // Error 5 is the shell's access-denied code, the same one the refused file address gets in the
    // shell test above.
    EXPECT_EQ((std::vector<std::wstring>{L"\nMoreGames: cannot open 'local.url' (error 5)!"}),
              Lines(ZephraEngine::MESSAGE_ERROR));
    Ask("missing");
    EXPECT_TRUE(Lines(ZephraEngine::MESSAGE_ERROR).empty());
    EXPECT_EQ("", Site());
    // Only the first, accepted shortcut spawned anything.
    EXPECT_EQ(1u, recorder.GetCalls().size());
}

TEST_F(MoreGamesTest, ANameThatIsNoSingleFileNameIsRefused)
{
    const std::filesystem::path install = OwnInstall();
    std::ofstream(install / "data" / "x.url") << TestSupport::ShortcutText("https://example.org/");
    Start();
    compat::SpawnRecorder recorder;
    // Each name holds a separator, a drive prefix, a parent reference or a control character; all
    // must be refused, even though data/x.url exists.
    for (const char* name : {"..\\x", "data\\x", "data/x", "C:x", "..", "a\tb"})
    {
        SCOPED_TRACE(name);
        Ask(name);
        EXPECT_EQ((std::vector<std::wstring>{L"\nMoreGames: refused '" + compat::Utf8ToWide(name) +
                                             L"'!"}),
                  Lines(ZephraEngine::MESSAGE_ERROR));
        EXPECT_EQ("", Site());
    }
    // Empty is no request at all.
    Ask("");
    EXPECT_TRUE(Lines(ZephraEngine::MESSAGE_ERROR).empty());
    EXPECT_TRUE(recorder.GetCalls().empty());
}

} // namespace
