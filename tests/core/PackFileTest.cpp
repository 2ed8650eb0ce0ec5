/*
 * Tests PackFile, which reads a pack's directory from a file, or from a byte range inside a larger
 * file, and serves entries by path. MakePack builds pack bytes from a list of items, optionally
 * with a chosen PackDamage. ReadPack writes those bytes to p.pak and opens it, and EntryBytes
 * fetches an entry through GetEntry and reads it back through FileBinary. Lookups are exact and
 * case-sensitive. ListSubFolders returns sorted full folder paths. A damaged or missing pack makes
 * the constructor log a reason and throw a plain Error.
 */
#include "engine/core/PackFile.h"

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using TestSupport::MakePack;
using TestSupport::PackDamage;
using TestSupport::TempDir;

namespace
{

// Three entries sit under nested folders and three at the root, so both nested lookup and folder
// listing are exercised.
const std::vector<TestSupport::PackItem> kItems = {
    {"fonts\\console\\font.dds", "DDS!"},
    {"fonts\\console\\font.xml", "<font/>"},
    {"fonts\\big\\a.png", "png"},
    {"b.txt", "bee"},
    {"d.txt", "dee"},
    {"f.txt", "eff"},
};

// By default the pack is read from the start of the file. Standalone cases pass a length of 0.
std::unique_ptr<PackFile> ReadPack(const TempDir& dir, const std::string& bytes,
                                   std::uint32_t offset = 0, std::uint32_t length = 0)
{
    dir.WriteFile("p.pak", bytes);
    return std::make_unique<PackFile>(offset, dir.EnginePath() + L"/p.pak", length);
}

std::string EntryBytes(const PackFile& pack, const std::string& path)
{
    std::uint32_t size = 0;
    std::uint8_t* memory = nullptr;
    EngineFile* file = nullptr;
    std::uint32_t offset = 0;
    // GetEntry fills the size, memory, file and offset outputs. The null argument is an output
    // this helper does not ask for.
    if (!pack.GetEntry(path, &size, &memory, nullptr, &file, &offset))
        return "<missing>";
    // An empty entry returns early, without building a stream.
    if (size == 0)
        return "";
    // FileBinary is handed memory, file and offset just as GetEntry set them, and one full-size
    // Read fills the string.
    FileBinary stream(path, 0, size, memory, false, file, offset, 0);
    std::string bytes(size, '\0');
    stream.Read(bytes.data(), size, 1);
    return bytes;
}

} // namespace

TEST(PackFile, LooksUpPathsByExactLowerCaseNames)
{
    TempDir dir;
    TestSupport::ScopedLog log;
    auto pack = ReadPack(dir, MakePack(kItems));
    EXPECT_EQ(6u, pack->GetFileCount());
    EXPECT_TRUE(log.Contains(L"...Pack file " + dir.EnginePath() + L"/p.pak found..."));
    EXPECT_TRUE(log.Contains(L"......It contains 6 files..."));

    EXPECT_EQ("DDS!", EntryBytes(*pack, "fonts\\console\\font.dds"));
    // Leading and doubled separators are ignored, so this still finds fonts\console\font.xml.
    EXPECT_EQ("<font/>", EntryBytes(*pack, "\\fonts\\\\console\\font.xml"));
    EXPECT_EQ("dee", EntryBytes(*pack, "d.txt"));
    // All of these miss: upper-case letters, names that would fall between stored ones (a, c, g),
    // a folder path, a missing folder, and the empty path.
    for (const char* missing : {"Fonts\\console\\font.dds", "a.txt", "c.txt", "g.txt",
                                "fonts\\console", "fonts\\none\\font.dds", ""})
    {
        SCOPED_TRACE(missing);
        EXPECT_EQ("<missing>", EntryBytes(*pack, missing));
    }

    std::vector<std::string> withoutSeparator;
    std::vector<std::string> withSeparator;
    // A trailing separator makes no difference, and the results are full paths in sorted order.
    EXPECT_EQ(2u, pack->ListSubFolders("fonts", withoutSeparator));
    pack->ListSubFolders("fonts\\", withSeparator);
    EXPECT_EQ((std::vector<std::string>{"fonts\\big", "fonts\\console"}), withoutSeparator);
    EXPECT_EQ(withoutSeparator, withSeparator);
    std::vector<std::string> root;
    // The empty path lists only the root's folders; root files such as b.txt are not included.
    pack->ListSubFolders("", root);
    EXPECT_EQ((std::vector<std::string>{"fonts"}), root);
    // An unknown folder yields a count of 0.
    EXPECT_EQ(0u, pack->ListSubFolders("nothing", root));
}

TEST(PackFile, SmallPacksAndPacksInsideOtherFiles)
{
    TempDir dir;
    // Less than 17 bytes of file data.
    auto small = ReadPack(dir, MakePack({{"a", "1"}, {"e", ""}}));
    EXPECT_EQ("1", EntryBytes(*small, "a"));
    EXPECT_EQ("", EntryBytes(*small, "e"));
    EXPECT_EQ(2u, small->GetFileCount());

    const std::string pack = MakePack(kItems);
    // The pack sits after the 6-byte "prefix", so offset 6 together with the pack's own size
    // locates it.
    auto inside =
        ReadPack(dir, "prefix" + pack + "suffix", 6, static_cast<std::uint32_t>(pack.size()));
    EXPECT_EQ("eff", EntryBytes(*inside, "f.txt"));
}

TEST(PackFile, DamagedPacksAreRefused)
{
    TempDir dir;
    struct Case
    {
        PackDamage damage;
        std::wstring logged;
    };
    // Each kind of damage is logged with its own reason, while the thrown Error carries only
    // "Unknown error".
    const Case cases[] = {
        {PackDamage::WrongMagic, L"Incorrect pack file format"},
        {PackDamage::WrongLength, L"Incorrect pack file format"},
        {PackDamage::OldVersion, L"Incorrect pack file version, current is 201"},
        {PackDamage::TruncatedDirectory, L"Incorrect pack file format"},
        {PackDamage::TruncatedFile, L"Incorrect pack file format"},
        {PackDamage::NameWithoutTerminator, L"Incorrect pack file format"},
        {PackDamage::CountBeyondDirectory, L"Incorrect pack file format"},
        {PackDamage::EntryBeyondPack, L"Incorrect pack file format"},
        {PackDamage::HugeDataStart, L"Incorrect pack file format"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.damage));
        TestSupport::ScopedLog log;
        try
        {
            ReadPack(dir, MakePack(kItems, c.damage));
            FAIL() << "the pack was accepted";
        }
        catch (const FileError&)
        {
            // The constructor must surface failures as a plain Error, never as the FileError
            // subtype.
            FAIL() << "the cause escaped as a FileError";
        }
        catch (const Error& error)
        {
            EXPECT_EQ(L"Unknown error", error.GetMessageText());
        }
        EXPECT_TRUE(log.Contains(c.logged));
    }

    TestSupport::ScopedLog log;
    // Nesting one level past kMaxDepth is refused, while exactly kMaxDepth is accepted further
    // down.
    EXPECT_THROW(ReadPack(dir, TestSupport::MakeDeepPack(PackFile::kMaxDepth + 1)), Error);
    // Three bytes are too short to be a pack.
    EXPECT_THROW(ReadPack(dir, "ZEP"), Error);
    // A missing file also throws Error, after logging the path it failed to open.
    EXPECT_THROW(std::make_unique<PackFile>(0, dir.EnginePath() + L"/none.pak", 0), Error);
    EXPECT_TRUE(log.Contains(L"Failed to open '" + dir.EnginePath() + L"/none.pak' file"));
    auto deep = ReadPack(dir, TestSupport::MakeDeepPack(PackFile::kMaxDepth));
    EXPECT_EQ(1u, deep->GetFileCount());
}

TEST(PackFile, UnsortedNamesAreMissedNeverMisread)
{
    TempDir dir;
    // With the names out of order a lookup may fail, but any entry it does return must hold the
    // right bytes.
    auto pack = ReadPack(dir, MakePack(kItems, PackDamage::UnsortedNames));
    int found = 0;
    for (const char* name : {"b.txt", "d.txt", "f.txt"})
    {
        const std::string bytes = EntryBytes(*pack, name);
        if (bytes != "<missing>")
        {
            ++found;
            // f.txt holds "eff", so that value is swapped to "fee" to fit the
            // first-letter-plus-"ee" pattern of b.txt and d.txt.
            EXPECT_EQ(std::string(1, name[0]) + "ee", bytes == "eff" ? "fee" : bytes);
        }
    }
    // At least one lookup must miss, which shows the search relies on sorted names.
    EXPECT_LT(found, 3);
}
