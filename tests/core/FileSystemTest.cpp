/*
 * Tests the compat layer that maps the engine's backslash paths onto a case-sensitive POSIX disk.
 * Names are resolved case-insensitively through cached folder listings that still notice new
 * files. Listings are sorted and don't follow links, while path kinds do follow a final link. A
 * file is replaced by writing a temporary file beside the target, flushing it, renaming it over
 * the target and flushing the folder; hooks record or fail these steps, and stale temporary files
 * of dead writers are swept. XDG user folders, the overridable program path, display paths and
 * RenameAllOver are covered too.
 */
#include "compat/win32/FileSystem.h"

#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "compat/win32/Unicode.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using TestSupport::TempDir;

namespace
{

// Joins a relative engine path to the temp folder with a backslash and returns the spelling
// NativePath finds on disk.
std::string Native(const TempDir& dir, const std::wstring& relative)
{
    return compat::NativePath(dir.EnginePath() + L"\\" + relative);
}

// The real path as std::filesystem spells it, used for comparison.
std::string Expected(const TempDir& dir, const std::string& relative)
{
    return (dir.Path() / relative).string();
}

// Installs a sync hook for one scope and removes it afterwards, so later tests flush for real.
class ScopedSyncHook
{
public:
    explicit ScopedSyncHook(compat::SyncHook hook) { compat::SetSyncHook(std::move(hook)); }
    ~ScopedSyncHook() { compat::SetSyncHook(nullptr); }
};

// Replaces path with bytes the way the engine does. opened receives a copy of the handle so
// tempPath can be checked. The close commits only when every byte was written. Returns the close
// result, or false if the open failed.
bool WriteReplacing(const std::wstring& path, const std::string& bytes,
                    compat::NativeFile* opened = nullptr)
{
    compat::NativeFile file;
    if (!compat::OpenFileForReplacing(path, file))
        return false;
    if (opened != nullptr)
        *opened = file;
    const auto written = compat::WriteNativeFile(file, bytes.data(), bytes.size());
    return compat::CloseNativeFile(file, written == static_cast<std::int64_t>(bytes.size()));
}

// Gives the nine permission bits of path, or 0 when stat fails.
unsigned PermissionsOf(const std::filesystem::path& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

} // namespace

TEST(FileSystem, NamesAreFoundWhateverTheirCase)
{
    TempDir dir;
    dir.WriteFile("Data/Fonts/Console/Font.DDS", "x");
    dir.WriteFile("Data/fonts.txt", "y");
    EXPECT_EQ(Expected(dir, "Data/Fonts/Console/Font.DDS"),
              Native(dir, L"data\\fonts\\console\\font.dds"));
    // Doubled separators collapse, and upper case finds the file spelled in lower case.
    EXPECT_EQ(Expected(dir, "Data/fonts.txt"), Native(dir, L"DATA\\\\FONTS.TXT"));
    // Missing parts are kept as given after the last one found.
    EXPECT_EQ(Expected(dir, "Data/Fonts/New/Font.dds"), Native(dir, L"data\\fonts\\New\\Font.dds"));

    compat::NativeFile file;
    // Opening goes through the same case-insensitive lookup.
    ASSERT_TRUE(compat::OpenFileForReading(dir.EnginePath() + L"\\data\\FONTS.txt", file));
    char byte = 0;
    EXPECT_EQ(1, compat::ReadNativeFile(file, &byte, 1));
    EXPECT_EQ('y', byte);
    compat::CloseNativeFile(file, false);
}

TEST(FileSystem, AnExactNameWinsThenTheFirstInOrder)
{
    TempDir dir;
    dir.WriteFile("a.txt", "lower");
    dir.WriteFile("A.txt", "upper");
    EXPECT_EQ(Expected(dir, "a.txt"), Native(dir, L"a.txt"));
    EXPECT_EQ(Expected(dir, "A.txt"), Native(dir, L"A.txt"));
    // Both names exist. An exact match picks its own file; otherwise the first in sorted order
    // wins. 'A' (0x41) sorts before 'a' (0x61), so A.TXT gives A.txt.
    EXPECT_EQ(Expected(dir, "A.txt"), Native(dir, L"A.TXT"));
}

TEST(FileSystem, NewNamesAreSeenAfterTheirFolderWasCached)
{
    TempDir dir;
    dir.WriteFile("first.txt", "");
    // This lookup lists and caches the folder, which has no second.txt yet, so the name comes back
    // as given.
    EXPECT_EQ(Expected(dir, "second.TXT"), Native(dir, L"second.TXT"));

    compat::NativeFile file;
    // The file is created through the engine as Second.txt, so the cached listing must not hide
    // it.
    ASSERT_TRUE(compat::OpenFileForReplacing(dir.EnginePath() + L"\\Second.txt", file));
    ASSERT_TRUE(compat::CloseNativeFile(file, true));
    EXPECT_EQ(Expected(dir, "Second.txt"), Native(dir, L"second.TXT"));

    // Made outside the engine: the folder's changed time drops its listing.
    std::ofstream(dir.Path() / "Third.txt") << "t";
    EXPECT_EQ(Expected(dir, "Third.txt"), Native(dir, L"THIRD.txt"));
}

TEST(FileSystem, ListingsAreSortedAndNeverFollowLinks)
{
    TempDir dir;
    dir.WriteFile("b.txt", "");
    dir.WriteFile("C/x", "");
    dir.WriteFile("a.txt", "");
    dir.WriteFile(".hidden", "");
    ASSERT_EQ(0, symlink((dir.Path() / "C").c_str(), (dir.Path() / "link").c_str()));

    std::vector<compat::FolderEntry> entries;
    ASSERT_TRUE(compat::ListFolder(dir.EnginePath(), entries));
    std::vector<std::wstring> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    // The names are sorted without regard to case, so C follows b.txt and the dot name comes
    // first. The link is not reported as a folder.
    EXPECT_EQ((std::vector<std::wstring>{L".hidden", L"a.txt", L"b.txt", L"C", L"link"}), names);
    EXPECT_TRUE(entries[0].isHidden);
    EXPECT_FALSE(entries[1].isHidden);
    EXPECT_TRUE(entries[3].isFolder);
    EXPECT_FALSE(entries[4].isFolder);

    // A missing folder returns false rather than an empty list.
    EXPECT_FALSE(compat::ListFolder(dir.EnginePath() + L"\\missing", entries));
}

TEST(FileSystem, UserFoldersComeFromTheXdgSettings)
{
    TempDir dir;
    const std::string home = dir.Path().string();
    // HOME points at the temp folder and XDG_DATA_HOME and both folder variables are removed. The
    // config home holds a user-dirs.dirs that names only the documents folder.
    TestSupport::ScopedEnvironment homeVariable("HOME", home);
    TestSupport::ScopedEnvironment dataHome("XDG_DATA_HOME", std::nullopt);
    TestSupport::ScopedEnvironment configHome("XDG_CONFIG_HOME", home + "/config");
    TestSupport::ScopedEnvironment documents("XDG_DOCUMENTS_DIR", std::nullopt);
    TestSupport::ScopedEnvironment desktop("XDG_DESKTOP_DIR", std::nullopt);
    dir.WriteFile("config/user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/My Papers\"\n");

    // Without XDG_DATA_HOME the data folder is $HOME/.local/share. Documents come from the file
    // with $HOME expanded, and the desktop falls back to $HOME/Desktop.
    EXPECT_EQ(dir.EnginePath() + L"/.local/share", compat::AppDataFolder());
    EXPECT_EQ(dir.EnginePath() + L"/My Papers", compat::DocumentsFolder());
    EXPECT_EQ(dir.EnginePath() + L"/Desktop", compat::DesktopFolder());
    // Each folder is created when it is asked for.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / ".local/share"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "My Papers"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "Desktop"));

    // Once it is set, XDG_DATA_HOME is used as it is.
    TestSupport::ScopedEnvironment dataHomeSet("XDG_DATA_HOME", home + "/data");
    EXPECT_EQ(dir.EnginePath() + L"/data", compat::AppDataFolder());
}

TEST(FileSystem, TheProgramPathCanBeOverridden)
{
    const std::wstring real = compat::ExecutablePath();
    EXPECT_FALSE(real.empty());
    {
        TestSupport::ScopedExecutablePath fake(L"/tmp/fake/program");
        EXPECT_EQ(L"/tmp/fake/program", compat::ExecutablePath());
    }
    // The real path returns once the override's scope ends.
    EXPECT_EQ(real, compat::ExecutablePath());
}

TEST(FileSystem, MessagesShowAPathWithOneSeparator)
{
    // After the system part of an absolute path, backslashes become '/' and doubled separators
    // collapse, and a leading double backslash becomes one '/'. Pure content paths stay as the
    // content writes them.
    const struct
    {
        std::wstring path;
        std::wstring shown;
    } cases[] = {
        // The user folder as the system names it, the engine's names after it.
        {L"/root/.local/share\\Ternwick Games\\Zo\u00eb\\Profiles\\x.ffs",
         L"/root/.local/share/Ternwick Games/Zo\u00eb/Profiles/x.ffs"},
        {L"/opt/game\\data\\ui\\menu.xml", L"/opt/game/data/ui/menu.xml"},
        {L"/opt/game\\\\data\\", L"/opt/game/data/"},
        {L"/home/ada/My Games/x.ini", L"/home/ada/My Games/x.ini"},
        {L"game/data\\x.xml", L"game/data/x.xml"},
        {L"\\\\root\\x.ini", L"/root/x.ini"},
        // Content paths keep the form the content writes them in.
        {L"data\\ui\\menu.xml", L"data\\ui\\menu.xml"},
        {L"\\logo.jpg", L"\\logo.jpg"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, compat::DisplayPath(c.path));
}

TEST(FileSystem, AReplacedFileKeepsItsPermissions)
{
    for (const unsigned mode : {0600u, 0640u, 0755u})
    {
        SCOPED_TRACE(mode);
        TempDir dir;
        const auto path = dir.WriteFile("secret.dat", "old");
        ASSERT_EQ(0, chmod(path.c_str(), mode));

        compat::NativeFile file;
        ASSERT_TRUE(compat::OpenFileForReplacing(dir.EnginePath() + L"\\secret.dat", file));
        // Never readable more widely while the new bytes are written.
        EXPECT_EQ(mode, PermissionsOf(file.tempPath));
        ASSERT_EQ(3, compat::WriteNativeFile(file, "new", 3));
        ASSERT_TRUE(compat::CloseNativeFile(file, true));
        EXPECT_EQ("new", dir.ReadFile("secret.dat"));
        // The replaced file ends with the original mode as well.
        EXPECT_EQ(mode, PermissionsOf(path));
    }
}

TEST(FileSystem, ACommitFlushesTheFileThenItsFolder)
{
    TempDir dir;
    dir.WriteFile("save.dat", "old");
    const std::wstring target = dir.EnginePath() + L"\\save.dat";
    std::vector<std::string> synced;
    std::vector<std::string> targetAtSync;
    // Each sync records its path and what save.dat holds at that moment. Returning true reports
    // the flush as done.
    ScopedSyncHook hook(
        [&](const std::string& path)
        {
            synced.push_back(path);
            targetAtSync.push_back(dir.ReadFile("save.dat"));
            return true;
        });
    compat::NativeFile file;
    ASSERT_TRUE(WriteReplacing(target, "new", &file));
    // There are two syncs: the temporary file first, then the folder.
    EXPECT_EQ((std::vector<std::string>{file.tempPath, dir.Path().string()}), synced);
    // The file reaches the disk before the rename; the folder after it.
    EXPECT_EQ((std::vector<std::string>{"old", "new"}), targetAtSync);

    synced.clear();
    // Closing with false discards the write and returns false.
    ASSERT_TRUE(compat::OpenFileForReplacing(target, file));
    EXPECT_FALSE(compat::CloseNativeFile(file, false));
    EXPECT_TRUE(synced.empty()) << "a discarded file is not flushed";
}

TEST(FileSystem, AFailedFlushIsReported)
{
    struct Case
    {
        const char* name;
        int failingSync; // 0: the file's, 1: the folder's
        const char* content;
    };
    const Case cases[] = {
        {"file", 0, "old"},   // not renamed: the old file stays
        {"folder", 1, "new"}, // renamed, but maybe not on the disk
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        TempDir dir;
        dir.WriteFile("save.dat", "old");
        int calls = 0;
        // calls++ compares the count from before the increment, so sync number failingSync fails
        // and the others succeed.
        ScopedSyncHook hook([&](const std::string&) { return calls++ != test.failingSync; });
        // Either failure makes the whole replace report false.
        EXPECT_FALSE(WriteReplacing(dir.EnginePath() + L"\\save.dat", "new"));
        EXPECT_EQ(test.content, dir.ReadFile("save.dat"));
        std::vector<compat::FolderEntry> entries;
        ASSERT_TRUE(compat::ListFolder(dir.EnginePath(), entries));
        EXPECT_EQ(1u, entries.size()) << "no temporary file is left behind";
    }
}

TEST(FileSystem, OnlyStaleTemporaryFilesOfOursAreSwept)
{
    // Our own pid and start time, as the write path names its files.
    TempDir probe;
    compat::NativeFile file;
    ASSERT_TRUE(compat::OpenFileForReplacing(probe.EnginePath() + L"\\probe", file));
    const std::string probeName = std::filesystem::path(file.tempPath).filename().string();
    compat::CloseNativeFile(file, false);
    const std::string own = std::to_string(getpid()) + "-";
    const std::size_t startAt = probeName.find(own);
    ASSERT_NE(std::string::npos, startAt);
    // Takes the text between "<pid>-" and the next '-'. For example, with .probe.4242-987-0.tmp
    // and own "4242-", startText is "987".
    const std::string startText = probeName.substr(
        startAt + own.size(), probeName.find('-', startAt + own.size()) - startAt - own.size());
    const unsigned long long start = std::stoull(startText);
    ASSERT_NE(0u, start);

    // A child that exits at once and is reaped leaves a pid whose process is gone.
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0)
        _exit(0);
    ASSERT_EQ(child, waitpid(child, nullptr, 0));
    const std::string gone = std::to_string(child);
    const std::string live = std::to_string(getpid());
    // The parent is running, so its pid stands for a live writer.
    const std::string parent = std::to_string(getppid());

    struct Case
    {
        std::string name;
        bool swept;
    };
    const Case cases[] = {
        {".save.dat." + gone + "-" + startText + "-0.tmp", true},
        // The pid now belongs to a process that started later.
        {".save.dat." + live + "-" + std::to_string(start + 1) + "-0.tmp", true},
        {".save.dat." + live + "-" + startText + "-7.tmp", false},
        // A running writer whose start time was unknown.
        {".save.dat." + parent + "-0-0.tmp", false},
        {"save.dat." + gone + "-1-0.tmp", false},
        {"." + gone + "-1-0.tmp", false},
        {".save.dat." + gone + "-1.tmp", false},
        {".save.dat." + gone + "-1-0.tmp.bak", false},
        {".save.dat.x" + gone + "-1-0.tmp", false},
    };
    TempDir dir;
    for (const Case& test : cases)
        dir.WriteFile(test.name, "x");
    // A link and a folder of the same shape must be left alone even though their pid is gone.
    const std::string linkName = ".link." + gone + "-1-0.tmp";
    const std::string folderName = ".folder." + gone + "-1-0.tmp";
    ASSERT_EQ(0, symlink((dir.Path() / cases[0].name).c_str(), (dir.Path() / linkName).c_str()));
    dir.WriteFile(folderName + "/inside", "x");

    // The replacing write in this folder is what runs the sweep.
    ASSERT_TRUE(WriteReplacing(dir.EnginePath() + L"\\other.dat", "y"));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(!test.swept, std::filesystem::exists(dir.Path() / test.name));
    }
    // The link survives although it points at cases[0], which is swept.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / linkName));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / folderName / "inside"));
    EXPECT_EQ("y", dir.ReadFile("other.dat"));
}

TEST(FileSystem, PathKindsFollowAFinalLinkAndIgnoreCase)
{
    TempDir dir;
    dir.WriteFile("Data/Picture.PNG", "x");
    const std::filesystem::path data = dir.Path() / "Data";
    // Unlike ListFolder, path kinds follow a final link: one to the folder, one to the file, and
    // one to a name that doesn't exist.
    ASSERT_EQ(0, symlink(data.c_str(), (dir.Path() / "to_folder").c_str()));
    ASSERT_EQ(0, symlink((data / "Picture.PNG").c_str(), (dir.Path() / "to_file").c_str()));
    ASSERT_EQ(0, symlink((data / "gone").c_str(), (dir.Path() / "dangling").c_str()));
    const struct
    {
        const wchar_t* path;
        compat::PathKind kind;
    } cases[] = {
        {L"Data\\Picture.PNG", compat::PathKind::File},
        {L"data\\picture.png", compat::PathKind::File},
        {L"DATA", compat::PathKind::Folder},
        {L"data\\picture.dds", compat::PathKind::Missing},
        {L"data\\none\\picture.png", compat::PathKind::Missing},
        {L"to_folder", compat::PathKind::Folder},
        {L"to_file", compat::PathKind::File},
        {L"dangling", compat::PathKind::Missing},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(test.kind, compat::GetPathKind(dir.EnginePath() + L"\\" + test.path))
            << compat::WideToUtf8(test.path);
    }
    // A name that appears after its folder was listed is seen.
    EXPECT_EQ(compat::PathKind::Missing,
              compat::GetPathKind(dir.EnginePath() + L"\\data\\new.png"));
    dir.WriteFile("Data/New.png", "y");
    EXPECT_EQ(compat::PathKind::File, compat::GetPathKind(dir.EnginePath() + L"\\data\\new.png"));
}

TEST(FileSystem, RenameAllOverFlushesEachFolderOnceAfterItsLastMove)
{
    TempDir dir;
    for (const char* slot : {"0", "1", "2", "3"})
        dir.WriteFile(std::string("from/") + slot, std::string("new ") + slot);
    dir.WriteFile("to/Keep/A.txt", "old");
    const std::vector<std::pair<std::wstring, std::wstring>> moves = {
        // Replaced in place, in the case it has on the disk.
        {L"0", L"keep\\a.txt"},
        {L"1", L"new\\deep\\b.txt"},
        // Moved by an earlier, interrupted call.
        {L"9", L"keep\\moved_before.txt"},
        {L"2", L"keep\\c.txt"},
        {L"3", L"root.txt"},
    };
    std::vector<std::pair<std::string, std::string>> steps;
    // The hook logs each rename and sync with its path, in order, for the checks below.
    compat::SetMutationHook([&steps](const char* operation, const std::string& path)
                            { steps.emplace_back(operation, path); });
    std::size_t failed = 0;
    const bool moved = compat::RenameAllOver(dir.EnginePath() + L"\\from",
                                             dir.EnginePath() + L"\\to", moves, failed);
    compat::SetMutationHook(nullptr);
    ASSERT_TRUE(moved);

    EXPECT_EQ("new 0", dir.ReadFile("to/Keep/A.txt"));
    // No second keep folder is made beside Keep.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "to/keep"));
    EXPECT_EQ("new 1", dir.ReadFile("to/new/deep/b.txt"));
    EXPECT_EQ("new 2", dir.ReadFile("to/Keep/c.txt"));
    EXPECT_EQ("new 3", dir.ReadFile("to/root.txt"));
    // Every source has left from, and "9", which was never there, counts as already moved.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "from"));

    // Per folder: its flushes, and how many of them follow its last move in.
    const std::string to = (dir.Path() / "to").string();
    // Counts a folder's syncs in total and those after the last rename into it. A rename counts as
    // into the folder when its last '/' sits just after the folder prefix.
    const auto flushes = [&steps](const std::string& folder)
    {
        int all = 0;
        int afterLastMove = 0;
        for (const auto& [operation, path] : steps)
        {
            if (operation == "rename" && path.rfind('/') == folder.size() &&
                path.compare(0, folder.size(), folder) == 0)
                afterLastMove = 0;
            if (operation == "sync" && path == folder)
            {
                ++all;
                ++afterLastMove;
            }
        }
        return std::pair{all, afterLastMove};
    };
    // Keep gets two files but only one flush, after c.txt arrives.
    EXPECT_EQ(std::pair(1, 1), flushes(to + "/Keep")) << "once for its two files";
    EXPECT_EQ(std::pair(1, 1), flushes(to + "/new/deep"));
    // The root also holds each new folder, flushed as soon as it is made.
    EXPECT_EQ(1, flushes(to).second);
}

TEST(FileSystem, RenameAllOverStopsAtTheFirstFailedMove)
{
    TempDir dir;
    for (const char* slot : {"0", "1", "2"})
        dir.WriteFile(std::string("from/") + slot, slot);
    // A plain file named blocker keeps blocker\b.txt from getting its folder.
    dir.WriteFile("to/blocker", "a file where a folder should be");
    std::size_t failed = 0;
    EXPECT_FALSE(compat::RenameAllOver(
        dir.EnginePath() + L"\\from", dir.EnginePath() + L"\\to",
        {{L"0", L"a.txt"}, {L"1", L"blocker\\b.txt"}, {L"2", L"c.txt"}}, failed));
    // failed is the index of the move that failed, here 1.
    EXPECT_EQ(1u, failed);
    EXPECT_EQ("0", dir.ReadFile("to/a.txt"));
    EXPECT_EQ("1", dir.ReadFile("from/1"));
    EXPECT_EQ("2", dir.ReadFile("from/2")) << "nothing moves after the failure";
}
