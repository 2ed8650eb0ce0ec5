#include "compat/win32/FileSystem.h"

#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using TestSupport::TempDir;

namespace
{

std::string Native(const TempDir& dir, const std::wstring& relative)
{
    return compat::NativePath(dir.EnginePath() + L"\\" + relative);
}

std::string Expected(const TempDir& dir, const std::string& relative)
{
    return (dir.Path() / relative).string();
}

} // namespace

TEST(FileSystem, NamesAreFoundWhateverTheirCase)
{
    TempDir dir;
    dir.WriteFile("Data/Fonts/Console/Font.DDS", "x");
    dir.WriteFile("Data/fonts.txt", "y");
    EXPECT_EQ(Expected(dir, "Data/Fonts/Console/Font.DDS"),
              Native(dir, L"data\\fonts\\console\\font.dds"));
    EXPECT_EQ(Expected(dir, "Data/fonts.txt"), Native(dir, L"DATA\\\\FONTS.TXT"));
    // Missing parts are kept as given after the last one found.
    EXPECT_EQ(Expected(dir, "Data/Fonts/New/Font.dds"), Native(dir, L"data\\fonts\\New\\Font.dds"));

    compat::NativeFile file;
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
    EXPECT_EQ(Expected(dir, "A.txt"), Native(dir, L"A.TXT"));
}

TEST(FileSystem, NewNamesAreSeenAfterTheirFolderWasCached)
{
    TempDir dir;
    dir.WriteFile("first.txt", "");
    EXPECT_EQ(Expected(dir, "second.TXT"), Native(dir, L"second.TXT"));

    compat::NativeFile file;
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
    EXPECT_EQ((std::vector<std::wstring>{L".hidden", L"a.txt", L"b.txt", L"C", L"link"}), names);
    EXPECT_TRUE(entries[0].isHidden);
    EXPECT_FALSE(entries[1].isHidden);
    EXPECT_TRUE(entries[3].isFolder);
    EXPECT_FALSE(entries[4].isFolder);

    EXPECT_FALSE(compat::ListFolder(dir.EnginePath() + L"\\missing", entries));
}

TEST(FileSystem, UserFoldersComeFromTheXdgSettings)
{
    TempDir dir;
    const std::string home = dir.Path().string();
    TestSupport::ScopedEnvironment homeVariable("HOME", home);
    TestSupport::ScopedEnvironment dataHome("XDG_DATA_HOME", std::nullopt);
    TestSupport::ScopedEnvironment configHome("XDG_CONFIG_HOME", home + "/config");
    TestSupport::ScopedEnvironment documents("XDG_DOCUMENTS_DIR", std::nullopt);
    TestSupport::ScopedEnvironment desktop("XDG_DESKTOP_DIR", std::nullopt);
    dir.WriteFile("config/user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/My Papers\"\n");

    EXPECT_EQ(dir.EnginePath() + L"/.local/share", compat::AppDataFolder());
    EXPECT_EQ(dir.EnginePath() + L"/My Papers", compat::DocumentsFolder());
    EXPECT_EQ(dir.EnginePath() + L"/Desktop", compat::DesktopFolder());
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / ".local/share"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "My Papers"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "Desktop"));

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
    EXPECT_EQ(real, compat::ExecutablePath());
}
