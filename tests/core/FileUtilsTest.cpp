/*
 * Tests the FileUtils path-string helpers and the file system helpers that work on engine paths
 * written with backslashes. The string helpers are checked in both wide and narrow forms. The disk
 * helpers are run against TempDir trees: FindFiles and FindFolders return lower-case,
 * backslash-joined names, and the copy and delete helpers skip or remove hidden entries and do not
 * follow links. The system-folder lookups are driven through ScopedEnvironment and
 * ScopedExecutablePath, and ScopedLog captures the messages that failures produce.
 */
#include "engine/core/FileUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using TestSupport::TempDir;

TEST(FileUtils, ExtensionsAndNames)
{
    EXPECT_EQ(L"png", GetFileExtension(L"a\\b.png"));
    EXPECT_EQ(L"", GetFileExtension(L"a\\b"));
    // The extension is whatever follows the last point, even past a separator, so here it is
    // "b\\c". SetFileExtension below replaces that same text, which turns "a.b\\c" into "a.png".
    EXPECT_EQ(L"b\\c", GetFileExtension(L"a.b\\c"));

    struct Case
    {
        std::wstring path;
        std::wstring extension;
        std::wstring result;
    };
    const Case cases[] = {
        {L"a.b\\c", L"png", L"a.png"}, // the last point is in the folder name
        {L"pic.jpg", L"png", L"pic.png"}, {L"pic", L"png", L"pic.png"},
        {L"pic.jpg", L"", L"pic"},        {L"pic", L"", L"pic"},
    };
    for (const Case& c : cases)
    {
        // The trace narrows each wide character to a char, which works because every path here is
        // ASCII.
        SCOPED_TRACE(testing::Message() << std::string(c.path.begin(), c.path.end()));
        std::wstring path = c.path;
        SetFileExtension(path, c.extension);
        EXPECT_EQ(c.result, path);
        std::string narrow(c.path.begin(), c.path.end());
        // The narrow ChangeExtension must give the same result as the wide SetFileExtension for
        // every case.
        ChangeExtension(narrow, std::string(c.extension.begin(), c.extension.end()));
        EXPECT_EQ(std::string(c.result.begin(), c.result.end()), narrow);
    }

    std::wstring path = L"x\\y.txt";
    EXPECT_TRUE(RemoveFileExtension(path));
    EXPECT_EQ(L"x\\y", path);
    // With no point left, the call returns false and leaves the path as it was.
    EXPECT_FALSE(RemoveFileExtension(path));
    EXPECT_EQ(L"x\\y", path);

    EXPECT_EQ(L"y.txt", GetFileName(L"x\\y.txt"));
    // GetFileName accepts forward slashes as well as backslashes.
    EXPECT_EQ(L"y.txt", GetFileName(L"/tmp/x/y.txt"));
    EXPECT_EQ(L"y.txt", GetFileName(L"y.txt"));
    EXPECT_EQ(L"x\\z", GetFolderPathW(L"x\\z\\y.txt"));
    // A bare file name has no folder part, so the result is empty.
    EXPECT_EQ(L"", GetFolderPathW(L"y.txt"));
    std::string folder;
    GetFolderPath("a\\b\\c", folder);
    EXPECT_EQ("a\\b", folder);
}

TEST(FileUtils, RelativePathsCollapseTheirParentParts)
{
    struct Case
    {
        std::string file;
        std::string relative;
        std::string wide;
        std::string narrow;
    };
    // Both results are pinned, and the wide and narrow forms differ on some inputs. For
    // "x\\y\\f.xml" with "..\\..\\z", the wide form collapses both parent parts to "z" while the
    // narrow form gives "x\\..\\z". A relative path with a leading backslash drops the file's
    // folder, and an empty relative path gives an empty result.
    const Case cases[] = {
        {"x\\f.xml", "y\\..\\z", "x\\z", "x\\z"},
        {"f.xml", "y\\..\\z", "\\z", "\\z"},
        {"", "y\\..\\z", "\\z", "\\z"},
        {"a\\f.xml", "b\\..", "a", "a\\"},
        {"x\\f.xml", "\\root\\p", "root\\p", "root\\p"},
        {"x\\y\\f.xml", "..\\..\\z", "z", "x\\..\\z"},
        {"x\\f.xml", "\\y\\..\\z", "z", "y\\..\\z"},
        {"x\\f.xml", "", "", ""},
        {"s\\f.xml", "t.png", "s\\t.png", "s\\t.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file + " " + c.relative);
        const std::wstring wide =
            ResolveRelativePathW(std::wstring(c.relative.begin(), c.relative.end()),
                                 std::wstring(c.file.begin(), c.file.end()));
        EXPECT_EQ(c.wide, std::string(wide.begin(), wide.end()));
        // Starting from "unchanged" shows that the narrow call always overwrites its output, even
        // when the result is empty.
        std::string narrow = "unchanged";
        ResolveRelativePath(c.file, c.relative, narrow);
        EXPECT_EQ(c.narrow, narrow);
    }
}

TEST(FileUtils, FindFilesListsVisibleFilesInLowerCase)
{
    TempDir dir;
    dir.WriteFile("Data/A.PAK", "");
    dir.WriteFile("Data/old.pak.bak", "");
    dir.WriteFile("Data/Sub/c.pak", "");
    dir.WriteFile("Data/.hidden.pak", "");
    dir.WriteFile(".secret/d.pak", "");
    dir.WriteFile("readme.txt", "");
    const std::wstring root = dir.EnginePath() + L"\\";

    std::vector<std::wstring> found;
    // The ".PAK" match ignores case and also accepts old.pak.bak. Hidden files and anything under
    // a hidden folder are skipped, and the results are lower-cased under the given root, in the
    // order listed.
    FindFiles(dir.EnginePath(), L".PAK", true, found);
    EXPECT_EQ((std::vector<std::wstring>{root + L"data\\a.pak", root + L"data\\old.pak.bak",
                                         root + L"data\\sub\\c.pak"}),
              found);

    found.clear();
    // Without recursion only top-level files are listed, so the Data and .secret folders
    // contribute nothing.
    FindFiles(root, L"*.*", false, found);
    EXPECT_EQ((std::vector<std::wstring>{root + L"readme.txt"}), found);

    found.clear();
    // "data" finds the folder created as "Data", and the subfolder comes back lower-cased.
    FindFolders(root + L"data", found);
    EXPECT_EQ((std::vector<std::wstring>{root + L"data\\sub"}), found);
}

TEST(FileUtils, WalksNeverFollowSymbolicLinks)
{
    TempDir dir;
    TempDir outside;
    outside.WriteFile("precious.txt", "keep");
    dir.WriteFile("tree/a.txt", "a");
    dir.WriteFile("tree/sub/b.txt", "b");
    ASSERT_EQ(0, symlink(outside.Path().c_str(), (dir.Path() / "tree/sub/out").c_str()));
    // The first link leads outside the tree and the second back to its root; a walk that followed
    // them would reach precious.txt or recurse without end.
    ASSERT_EQ(0, symlink((dir.Path() / "tree").c_str(), (dir.Path() / "tree/sub/loop").c_str()));

    std::vector<std::wstring> found;
    FindFiles(dir.EnginePath() + L"\\tree", L"", true, found);
    // The links are counted as entries but not entered, so four entries come back rather than an
    // endless list.
    EXPECT_EQ(4u, found.size()); // a.txt, sub\b.txt and the two links themselves

    // The copy reproduces the real files and leaves out both links.
    CopyFolderTo(dir.EnginePath() + L"\\tree", dir.EnginePath() + L"\\copy");
    EXPECT_EQ("b", dir.ReadFile("copy/sub/b.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "copy/sub/out"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "copy/sub/loop"));

    DeletePath(dir.EnginePath() + L"\\tree");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "tree"));
    // Deleting the tree removes the links themselves, not what they point to.
    EXPECT_EQ("keep", outside.ReadFile("precious.txt"));
}

TEST(FileUtils, DeletePathRemovesHiddenEntriesToo)
{
    TempDir dir;
    dir.WriteFile("t/x.txt", "");
    dir.WriteFile("t/.keep", "");
    dir.WriteFile("t/.git/config", "");
    dir.WriteFile("t/Sub/a.txt", "");
    dir.WriteFile("t/Sub/A.TXT", "");
    dir.WriteFile("single.txt", "");
    EXPECT_TRUE(DeletePath(dir.EnginePath() + L"\\t"));
    // "SINGLE.txt" matches single.txt regardless of case, and an empty path counts as success.
    EXPECT_TRUE(DeletePath(dir.EnginePath() + L"\\SINGLE.txt"));
    EXPECT_TRUE(DeletePath(L""));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "t"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "single.txt"));
}

TEST(FileUtils, DeletePathReportsWhatItCannotRemove)
{
    TestSupport::ScopedLog log;
    TempDir dir;
    // A path that does not exist counts as removed and logs nothing.
    EXPECT_TRUE(DeletePath(dir.EnginePath() + L"\\missing"));
    EXPECT_FALSE(log.Contains(L"Error deleting"));

    // Nobody, not even root, removes this folder or what it holds.
    const std::wstring fixed = L"/proc/self/fdinfo";
    EXPECT_FALSE(DeletePath(fixed));
    EXPECT_TRUE(log.Contains(L"Error deleting '" + fixed + L"'!"));
}

TEST(FileUtils, FoldersAreCreatedAndCopied)
{
    TempDir dir;
    const std::wstring root = dir.EnginePath();
    // The last part is taken as a file name, so folders are created only down to c.
    CreateFolderChain(root + L"\\a\\b\\c\\file.txt");
    EXPECT_TRUE(IsDirectory(root + L"\\a\\b\\c"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a/b/c/file.txt"));
    CreateFolder(root + L"\\made");
    EXPECT_TRUE(IsDirectory(root + L"\\made"));
    try
    {
        // CreateFolder makes no parent folders, so a missing "no" folder throws Error, and the
        // message shows the path with forward slashes.
        CreateFolder(root + L"\\no\\such");
        FAIL();
    }
    catch (const Error& error)
    {
        EXPECT_EQ(L"Error creating folder '" + root + L"/no/such'!", error.GetMessageText());
    }

    dir.WriteFile("src/One.txt", "1");
    dir.WriteFile("src/Sub/two.txt", "2");
    dir.WriteFile("src/.hidden", "h");
    // The copy lower-cases names (One.txt becomes one.txt, Sub becomes sub) and skips hidden
    // entries.
    CopyFolderTo(root + L"\\src", root + L"\\dst");
    EXPECT_EQ("1", dir.ReadFile("dst/one.txt"));
    EXPECT_EQ("2", dir.ReadFile("dst/sub/two.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "dst/.hidden"));
    // FileExistsOnDisk ignores case and returns false for a folder.
    EXPECT_TRUE(FileExistsOnDisk(root + L"\\dst\\ONE.txt"));
    EXPECT_FALSE(FileExistsOnDisk(root + L"\\dst\\sub"));

    EXPECT_THROW(CopyFileTo(root + L"\\missing", root + L"\\x"), Error);
    // Copying onto an existing destination file is expected not to throw.
    CopyFileTo(root + L"\\src\\one.txt", root + L"\\dst\\one.txt");
}

TEST(FileUtils, SystemFoldersFallBack)
{
    TempDir dir;
    TestSupport::ScopedEnvironment home("HOME", dir.Path().string());
    // std::nullopt unsets the variable, so the data folder falls back to HOME/.local/share.
    TestSupport::ScopedEnvironment data("XDG_DATA_HOME", std::nullopt);
    TestSupport::ScopedExecutablePath program(dir.EnginePath() + L"/bin/quillmora");
    EXPECT_EQ(dir.EnginePath() + L"/bin", GetExecutableFolder());
    EXPECT_EQ(dir.EnginePath() + L"/.local/share", GetAppDataFolder());

    // A file where the folder should be makes the helpers fall back.
    dir.WriteFile("blocked", "");
    TestSupport::ScopedEnvironment blocked("XDG_DATA_HOME", (dir.Path() / "blocked").string());
    TestSupport::ScopedEnvironment desktop("XDG_DESKTOP_DIR", (dir.Path() / "blocked").string());
    // When XDG_DATA_HOME names a file, the app-data lookup falls back to the executable folder,
    // and the desktop lookup gives an empty string.
    EXPECT_EQ(dir.EnginePath() + L"/bin", GetAppDataFolder());
    EXPECT_EQ(L"", GetDesktopFolder());
}

// The user folder comes as the system names it and the engine appends its own
// names: a failed save there names its file the way the shell shows it.
TEST(FileUtils, AFailedSaveInTheUserFolderNamesItsFileNatively)
{
    TempDir dir;
    TestSupport::ScopedEnvironment data("XDG_DATA_HOME", (dir.Path() / "data").string());
    // "Maker" is a file, so the Title folder cannot be created beneath it and Save cannot open
    // game.ini.
    dir.WriteFile("data/Maker", "");
    TestSupport::ScopedLog log;
    Config config(GetAppDataFolder() + L"\\Maker\\Title", L"game", false, "", false, true, false,
                  false);
    config.Save();
    // The engine appended backslash parts, yet the logged path uses forward slashes throughout.
    EXPECT_TRUE(
        log.Contains(L"Failed to open '" + dir.EnginePath() + L"/data/Maker/Title/game.ini' file"));
}
