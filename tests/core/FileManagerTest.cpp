/*
 * Checks FileManager, which turns content names and disk names into paths under one base folder,
 * opens loose files whatever their case, and mounts .pak packs found under the base, plus one
 * appended to the program. Most tests write files into a TempDir, build a ScopedFileManager on it
 * with mounting on or off, then read through OpenRead. They use a cache limit of 0, which streams
 * the file, or 1024, which holds the whole file in memory. Other tests check the lookup order of
 * loose files and packs, and that no content name, however written, reaches a file outside the
 * base.
 */
#include "engine/core/FileManager.h"

#include <filesystem>
#include <span>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileTextual.h"
#include "tests/support/HostileNames.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using TestSupport::TempDir;

namespace
{

// Sizes the buffer from GetSize and reads it in one call, which works the same for cached and
// streamed streams.
std::string ReadAll(FileBinary& stream)
{
    std::string bytes(stream.GetSize(), '\0');
    stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1);
    return bytes;
}

} // namespace

TEST(FileManager, DiskPathsKeepAbsolutePaths)
{
    FileManager files(L"C:\\game", false);
    // Absolute disk paths, whether drive, UNC or slash-rooted, come back exactly as given, case
    // included.
    EXPECT_EQ(L"c:\\x", files.GetDiskPath(L"c:\\x"));
    EXPECT_EQ(L"\\\\host\\x", files.GetDiskPath(L"\\\\host\\x"));
    EXPECT_EQ(L"/home/x", files.GetDiskPath(L"/home/x"));
    EXPECT_EQ(L"C:\\game\\x", files.GetDiskPath(L"x"));
    // A leading backslash still means the base folder, and an empty name gives the base with its
    // separator.
    EXPECT_EQ(L"C:\\game\\x", files.GetDiskPath(L"\\x"));
    EXPECT_EQ(L"C:\\game\\", files.GetDiskPath(L""));
    EXPECT_THROW(files.GetDiskPath(L"..\\x"), FileError);
    // The length 14 keeps the NUL inside the string. "/home/x" would pass on its own, so the throw
    // comes from the NUL and the text after it.
    EXPECT_THROW(files.GetDiskPath(std::wstring(L"/home/x\0/../y", 14)), FileError);

    // Content paths never keep them.
    EXPECT_EQ(L"C:\\game\\x", files.GetFullPath(L"\\x"));
    // GetFullPath folds "scenes\.." and the doubled separator away before joining. It also refuses
    // absolute names that GetDiskPath would keep.
    EXPECT_EQ(L"C:\\game\\data\\f", files.GetFullPath(L"data\\scenes\\..\\\\f"));
    EXPECT_THROW(files.GetFullPath(L"/home/x"), FileError);
    EXPECT_THROW(files.GetFullPath(L"c:\\x"), FileError);
}

TEST(FileManager, OpensLooseFilesWhateverTheirCase)
{
    TempDir dir;
    // The file is written with mixed case on a case-sensitive disk, and every lookup below uses
    // lower case.
    dir.WriteFile("Data/Levels/Levels.XML", "<levels/>");
    TestSupport::ScopedFileManager files(dir.EnginePath(), false);
    // A limit of 0 reads the file piece by piece, and 1024 holds the nine-byte file in memory.
    for (std::uint32_t cacheLimit : {0u, 1024u})
        EXPECT_EQ("<levels/>", ReadAll(*files->OpenRead("data\\levels\\levels.xml", cacheLimit)));
    EXPECT_EQ("<levels/>", ReadAll(*files->OpenRead(L"data\\levels\\levels.xml", 0)));
    // FileExists is true for folders as well as for files.
    EXPECT_TRUE(files->FileExists("data\\levels"));
    EXPECT_TRUE(files->FileExists("data\\levels\\levels.xml"));
    EXPECT_FALSE(files->FileExists("data\\levels\\none.xml"));

    try
    {
        files->OpenRead("data\\none.xml", 0);
        FAIL();
    }
    catch (const FileError& error)
    {
        // The message shows the disk path under the base, joined with forward slashes.
        EXPECT_EQ(L"Failed to open '" + dir.EnginePath() + L"/data/none.xml' file",
                  error.GetMessageText());
    }
}

TEST(FileManager, WritesCreateTheirFolders)
{
    TempDir dir;
    TestSupport::ScopedFileManager files(dir.EnginePath(), false);
    {
        // Writing makes the missing profiles and one folders on the way.
        auto stream = files->OpenDiskFile(true, L"profiles\\one\\p.upf", 0, 1);
        stream->WriteUInt32(7);
        stream->Close();
    }
    EXPECT_EQ(4u, dir.ReadFile("profiles/one/p.upf").size());
    EXPECT_EQ(7u, files->OpenDiskFile(false, L"profiles\\one\\p.upf", 1024)->ReadUInt32());
    // Reading makes no folders, so a missing folder gives a FileError.
    EXPECT_THROW(files->OpenDiskFile(false, L"profiles\\two\\p.upf", 0), FileError);
}

TEST(FileManager, RelativeBaseFolderIsAnchoredToTheCurrentFolder)
{
    TempDir dir;
    dir.WriteFile("game/data/a.txt", "abc");
    // The working folder is process-wide, so it is restored once the manager is gone.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    {
        // The relative base "game" is resolved against the working folder at this point.
        TestSupport::ScopedFileManager files(L"game", false);
        EXPECT_EQ(dir.EnginePath() + L"\\game\\x", files->GetFullPath(L"x"));
        EXPECT_EQ("abc", ReadAll(*files->OpenRead("data\\a.txt", 1024)));
        auto stream = files->OpenDiskFile(true, L"out.bin", 0);
        stream->WriteUInt32(1);
        stream->Close();
    }
    std::filesystem::current_path(previous);
    // The write landed in the temp folder's game folder, not somewhere relative to the restored
    // working folder.
    EXPECT_EQ(4u, dir.ReadFile("game/out.bin").size());
}

namespace
{

using TestSupport::MakePack;

// Turns a FileError into "<missing>" so each case is a single comparison. The default limit of
// 1024 reads through the cache.
std::string Read(FileManager& files, const std::string& path, std::uint32_t cacheLimit = 1024)
{
    try
    {
        auto stream = files.OpenRead(path, cacheLimit);
        return ReadAll(*stream);
    }
    catch (const FileError&)
    {
        return "<missing>";
    }
}

} // namespace

TEST(FileManager, LooseFilesComeBeforePacksInMountOrder)
{
    TempDir dir;
    TestSupport::ScopedLog log;
    dir.WriteFile("data/a.xml", "loose");
    dir.WriteFile(
        "data/A.pak",
        MakePack({{"a.xml", "pack a"}, {"both.txt", "first"}, {"fonts\\inpack\\font.xml", "f"}}));
    dir.WriteFile("data/b.pak", MakePack({{"both.txt", "second"}, {"only-b.txt", "b"}}));
    dir.WriteFile("root.pak", MakePack({{"name.txt", "at root"}}));
    dir.WriteFile("data/scenes/s.pak", MakePack({{"alley.xml", "scene"}}));
    dir.WriteFile("data/.hidden.pak", MakePack({{"hidden.txt", "h"}}));
    dir.WriteFile("data/broken.pak",
                  MakePack({{"x.txt", "x"}}, TestSupport::PackDamage::WrongMagic));
    dir.WriteFile("data/fonts/ondisk/font.xml", "d");
    dir.WriteFile("data/fonts/inpack/font.xml", "d");

    TestSupport::ScopedFileManager files(dir.EnginePath(), true);
    EXPECT_EQ((std::vector<std::string>{"data\\", "data\\", "data\\scenes\\", "\\"}),
              files->GetMountPrefixes());
    EXPECT_TRUE(log.Contains(L"Incorrect pack file format"));

    for (std::uint32_t cacheLimit : {0u, 1024u})
    {
        SCOPED_TRACE(cacheLimit);
        // The loose data/a.xml wins over the a.xml inside A.pak.
        EXPECT_EQ("loose", Read(files.Files(), "data\\a.xml", cacheLimit));
        // both.txt is present in both packs and comes from A.pak, which is mounted first.
        EXPECT_EQ("first", Read(files.Files(), "data\\both.txt", cacheLimit));
        EXPECT_EQ("b", Read(files.Files(), "data\\only-b.txt", cacheLimit));
        EXPECT_EQ("scene", Read(files.Files(), "data\\scenes\\alley.xml", cacheLimit));
        EXPECT_EQ("at root", Read(files.Files(), "\\name.txt", cacheLimit));
        // Entries in the root pack need the leading backslash.
        EXPECT_EQ("<missing>", Read(files.Files(), "name.txt", cacheLimit));
        EXPECT_EQ("<missing>", Read(files.Files(), "data\\hidden.txt", cacheLimit));
        // Unlike loose files, pack names must match the case of their prefix.
        EXPECT_EQ("<missing>", Read(files.Files(), "Data\\both.txt", cacheLimit));
    }

    EXPECT_TRUE(files->FileExists("data\\only-b.txt"));
    EXPECT_FALSE(files->FileExists("data\\fonts\\inpack\\none.xml"));
    EXPECT_FALSE(files->FileExists("data\\scenes\\none"));
    // The fonts folders come from disk and packs together, sorted, with each listed once.
    EXPECT_EQ((std::vector<std::string>{"data\\fonts\\inpack", "data\\fonts\\ondisk"}),
              files->ListFontFolders());
}

TEST(FileManager, StreamsOnOnePackReadTheirOwnRegions)
{
    TempDir dir;
    dir.WriteFile("data/x.pak",
                  MakePack({{"one", std::string(3000, '1')}, {"two", std::string(3000, '2')}}));
    TestSupport::ScopedFileManager files(dir.EnginePath(), true);
    // Two streams read the same pack file with cache limit 0, so each must keep its own position.
    auto one = files->OpenRead("data\\one", 0);
    auto two = files->OpenRead("data\\two", 0);
    char a = 0;
    char b = 0;
    for (int i = 0; i < 3; ++i)
    {
        one->Read(&a, 1, 1);
        two->Read(&b, 1, 1);
        EXPECT_EQ('1', a);
        EXPECT_EQ('2', b);
    }
    // Seeking 1 back from the end lands on the last byte, offset 2999. The read after it gets
    // nothing, which the optional count reports.
    EXPECT_TRUE(two->Seek(1, SEEK_ORIGIN_END));
    two->Read(&b, 1, 1);
    EXPECT_EQ('2', b);
    std::uint32_t got = 0;
    two->Read(&b, 1, 1, &got);
    EXPECT_EQ(0u, got);
}

TEST(FileManager, ACachedPackEntryIsHandedOutAsViewsOfItsOneCopy)
{
    TempDir dir;
    dir.WriteFile("data/x.pak", MakePack({{"a", "first"}, {"b", "0123456789"}, {"c", "last"}}));
    TestSupport::ScopedFileManager files(dir.EnginePath(), true);

    // A limit of 1024 covers the 10-byte entry, so it is held as one copy and GetData points at
    // it.
    auto cached = files->OpenRead("data\\b", 1024);
    ASSERT_NE(nullptr, cached->GetData());
    const std::span<const std::uint8_t> head = cached->ReadView(4);
    EXPECT_EQ(cached->GetData(), head.data());
    EXPECT_EQ("0123", std::string(head.begin(), head.end()));
    // Asked past the end: the rest only, and then nothing.
    const std::span<const std::uint8_t> rest = cached->ReadView(100);
    EXPECT_EQ("456789", std::string(rest.begin(), rest.end()));
    EXPECT_TRUE(cached->ReadView(1).empty());
    EXPECT_EQ(10u, cached->Tell());
    // Views and reads share the position.
    cached->Seek(8, SEEK_ORIGIN_BEGIN);
    char last[2] = {};
    cached->Read(last, 2, 1);
    EXPECT_EQ("89", std::string(last, 2));

    // Read piece by piece, the entry has no view to give and stays put.
    auto streamed = files->OpenRead("data\\b", 0);
    // With cache limit 0 there is no copy, so ReadView returns an empty span and does not move the
    // stream.
    ASSERT_EQ(nullptr, streamed->GetData());
    EXPECT_TRUE(streamed->ReadView(4).empty());
    EXPECT_EQ(0u, streamed->Tell());
    EXPECT_EQ("0123456789", ReadAll(*streamed));
}

TEST(FileManager, MountsThePackAppendedToTheProgram)
{
    TempDir dir;
    TestSupport::ScopedLog log;
    const std::string pack = MakePack({{"saver\\scene.xml", "appended"}});
    struct Case
    {
        const char* name;
        std::string program;
        bool mounted;
    };
    // The appended cases pass AppendPack an optional length and tag that spoil the data after the
    // pack. The first literal is split after \x7F because a hex escape runs on through every hex
    // digit, and E is one.
    const Case cases[] = {
        {"appended",
         TestSupport::AppendPack("\x7F"
                                 "ELF host bytes",
                                 pack),
         true},
        {"wrong trailer", TestSupport::AppendPack("host", pack, std::nullopt, "APX"), false},
        {"length differs",
         TestSupport::AppendPack("host", pack, static_cast<std::uint32_t>(pack.size() - 1)), false},
        {"length past the start", TestSupport::AppendPack("host", pack, 0x7FFFFFFF), false},
        {"tiny program", "PC", false},
        {"no program", "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::wstring program = dir.EnginePath() + L"/program";
        // An empty case removes the file, so the program path points at nothing.
        if (c.program.empty())
            std::filesystem::remove(dir.Path() / "program");
        else
            dir.WriteFile("program", c.program);
        // ExecutablePath reports this file while the scope lasts, and the manager looks at its end
        // for a pack.
        TestSupport::ScopedExecutablePath fake(program);
        TestSupport::ScopedFileManager files(dir.EnginePath(), true);
        // The appended entry mounts under data\, so saver\scene.xml is read as
        // data\saver\scene.xml.
        EXPECT_EQ(c.mounted ? "appended" : "<missing>",
                  Read(files.Files(), "data\\saver\\scene.xml"));
        EXPECT_EQ(c.mounted ? 1u : 0u, files->GetMountPrefixes().size());
    }
    // At least one refused case logs the format error.
    EXPECT_TRUE(log.Contains(L"Incorrect pack file format"));
}

TEST(FileManager, ContentNamesNeverLeaveTheBaseFolder)
{
    TempDir dir;
    dir.WriteFile("secret.txt", "secret");
    dir.WriteFile("game/data/x.txt", "inside");
    dir.WriteFile("game/data/p.pak", MakePack({{"inpack.txt", "packed"}, {"secret.txt", "p"}}));
    dir.WriteFile("game/root.pak", MakePack({{"rooted.txt", "at root"}}));
    // The base is the game folder, so secret.txt one level up lies outside it.
    TestSupport::ScopedFileManager files(dir.EnginePath() + L"\\game", true);

    for (const std::string& name : TestSupport::NamesLeavingTheBase(
             "secret.txt", (dir.Path() / "secret.txt").string(), "data\\x.txt"))
    {
        SCOPED_TRACE(testing::PrintToString(name));
        const std::wstring wide(name.begin(), name.end());
        // Each way of opening must fail with a message that starts with "Refused path '", not
        // merely as a missing file.
        const auto expectRefused = [](const auto& open)
        {
            try
            {
                open();
                ADD_FAILURE() << "opened";
            }
            catch (const FileError& error)
            {
                EXPECT_EQ(0u, error.GetMessageText().find(L"Refused path '"))
                    << testing::PrintToString(error.GetMessageText());
            }
        };
        expectRefused([&] { files->OpenRead(name, 0); });
        expectRefused([&] { files->OpenRead(name, 1024); });
        expectRefused([&] { files->OpenRead(wide, 0); });
        expectRefused([&] { files->OpenTextFile(name); });
        expectRefused([&] { files->GetFullPath(wide); });
        EXPECT_FALSE(files->FileExists(name));
        std::uint32_t size = 0;
        // FindInPacks must refuse too; size is only an out value here.
        EXPECT_FALSE(files->FindInPacks(name, &size));
    }

    // An over-long name is simply not found: there is no file, but no refusal either.
    const std::string longName = TestSupport::VeryLongName();
    EXPECT_EQ("<missing>", Read(files.Files(), longName));
    EXPECT_EQ("<missing>", Read(files.Files(), "data\\" + longName));
    EXPECT_FALSE(files->FileExists(longName));

    // Folded names and names in another case stay inside and still open.
    EXPECT_EQ("inside", Read(files.Files(), "DATA\\X.TXT"));
    EXPECT_EQ("inside", Read(files.Files(), "\\Data/Sub\\..\\x.txt"));
    EXPECT_EQ("inside", Read(files.Files(), "data\\\\x.txt"));
    EXPECT_TRUE(files->FileExists("data\\none\\..\\X.txt"));
    EXPECT_EQ("packed", Read(files.Files(), "data\\sub\\..\\inpack.txt"));
    EXPECT_EQ("packed", Read(files.Files(), "data/inpack.txt"));
    EXPECT_EQ("at root", Read(files.Files(), "\\rooted.txt"));
    // \data\..\rooted.txt folds to \rooted.txt and reaches the root pack.
    EXPECT_EQ("at root", Read(files.Files(), "\\data\\..\\rooted.txt"));
}

TEST(FileManager, DiskCallsCreateNothingOutsideTheBaseForRelativeNames)
{
    TempDir dir;
    TestSupport::ScopedFileManager files(dir.EnginePath() + L"\\game", false);
    // Three relative names that climb out of game: ".." at the start, two ".." after one folder,
    // and ".." after a leading backslash.
    for (const wchar_t* name : {L"..\\made\\x.bin", L"saves/../../made/x.bin", L"\\..\\made\\x"})
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        EXPECT_THROW(files->OpenDiskFile(true, name, 0), FileError);
        EXPECT_THROW(files->OpenDiskFile(false, name, 0), FileError);
    }
    // Neither the writes nor the reads made the made folder.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "made"));

    // The engine's own absolute folders keep working.
    const std::wstring own = dir.EnginePath() + L"\\appdata\\Maker\\settings.bin";
    {
        // An absolute path outside game still opens, since only relative names are held inside the
        // base.
        auto stream = files->OpenDiskFile(true, own, 0);
        stream->WriteUInt32(5);
        stream->Close();
    }
    EXPECT_EQ(5u, files->OpenDiskFile(false, own, 1024)->ReadUInt32());
}
