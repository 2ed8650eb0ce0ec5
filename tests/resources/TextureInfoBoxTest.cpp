/*
 * Tests TextureInfoBox, which parses a TSF byte block into entries and resolves a texture name to
 * its file and alpha file. When an entry exists, ResolveFile builds both names from the entry's
 * extension and suffix and returns the entry. Without one, it probes the file system for known
 * extensions and returns null, but still fills in the names. Damaged or missing data leaves the
 * box empty and logs a message.
 */
#include "engine/resources/TextureInfoBox.h"

#include <gtest/gtest.h>

#include "tests/support/DamagedImageFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// Entries must already be in byte order for lookups to work. "alpha" comes before the name after
// it because its second byte is below 0x80. The fields are name, extension, alpha suffix, width,
// height, bits per pixel, format code and flag.
std::vector<TsfEntry> SortedEntries()
{
    return {
        {"Zeta", ".png", "", 64, 32, 32, 3, 0},
        {"alpha", ".jpg", "_alpha.tga", 128, 128, 24, 1, 1},
        {"a\xC3\xA9", ".pvr", "", 8, 8, 32, 13, 0},
        {"beta", ".dds", "", 256, 256, 32, 11, 0},
    };
}

} // namespace

TEST(TextureInfoBox, ResolvesEntriesByName)
{
    ScopedLog log;
    const TextureInfoBox box(L"t.tsf", MakeTsf(SortedEntries()));
    EXPECT_EQ(0u, log.Log().GetFrameMessages().size());
    ASSERT_EQ(4u, box.GetEntries().size());

    std::string file;
    // Starts non-empty so the check shows that ResolveFile overwrites it. The later "beta" lookup,
    // whose suffix is empty, sets it back to an empty string.
    std::string alpha = "unchanged";
    const TextureInfoEntry* entry = box.ResolveFile(&file, "alpha", &alpha);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ("alpha.jpg", file);
    EXPECT_EQ("alpha_alpha.tga", alpha);
    EXPECT_EQ(128u, entry->width);
    EXPECT_EQ(24u, entry->bitsPerPixel);
    EXPECT_EQ(1u, entry->formatCode);
    EXPECT_EQ(1u, entry->flag);

    entry = box.ResolveFile(&file, "beta", &alpha);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ("beta.dds", file);
    EXPECT_EQ("", alpha);
    EXPECT_EQ(11u, entry->formatCode);

    // Byte order: upper case before lower case, bytes above 0x7F last.
    EXPECT_NE(nullptr, box.ResolveFile(nullptr, "Zeta", nullptr));
    EXPECT_NE(nullptr, box.ResolveFile(nullptr, "a\xC3\xA9", nullptr));
    EXPECT_EQ(nullptr, box.ResolveFile(nullptr, "gamma_missing_texture", nullptr));
}

// Each damaged TSF must leave no entries and log one of two messages; files refused for their
// version get the version message. An empty byte block counts as an incorrect format.
TEST(TextureInfoBox, DamagedFilesLeaveNoEntries)
{
    std::vector<DamagedFile> files = DamagedTsfFiles();
    files.push_back({"empty", Bytes{}, Refusal::Incorrect});
    for (const DamagedFile& file : files)
    {
        SCOPED_TRACE(file.name);
        ASSERT_NE(Refusal::Unsupported, file.refusal);
        ScopedLog log;
        const TextureInfoBox box(L"t.tsf", file.bytes);
        EXPECT_TRUE(box.GetEntries().empty());
        EXPECT_TRUE(log.Contains(file.refusal == Refusal::WrongVersion
                                     ? L"Incorrect 't.tsf' format version, current is 100"
                                     : L"Incorrect 't.tsf' file format"));
    }
}

// Swapping the first and last entries breaks the byte order. All four entries are still loaded,
// but "beta", now first, is not found, so the lookup depends on the sorted order.
TEST(TextureInfoBox, UnsortedEntriesAreNotFound)
{
    std::vector<TsfEntry> entries = SortedEntries();
    std::swap(entries[0], entries[3]);
    const TextureInfoBox box(L"t.tsf", MakeTsf(entries));
    EXPECT_EQ(4u, box.GetEntries().size());
    EXPECT_EQ(nullptr, box.ResolveFile(nullptr, "beta", nullptr));
}

TEST(TextureInfoBox, ProbesExtensionsWithoutAnEntry)
{
    TempDir dir;
    ScopedFileManager files(dir.EnginePath(), false);
    ScopedLog log;
    // Without the file every texture is found by probing.
    const TextureInfoBox box;
    EXPECT_TRUE(box.GetEntries().empty());
    EXPECT_TRUE(log.Contains(L"textures.tsf"));

    struct Case
    {
        std::vector<std::string> present;
        std::string file;
        std::string alpha;
    };
    // The expectations fix the probe order. TGA wins over PNG and DDS over JPEG. Only JPEG and BMP
    // pictures get an alpha file, a JPEG alpha wins over a BMP one, and a TGA alpha wins over a
    // JPEG one. .bmp is the name used when nothing matches.
    const Case cases[] = {
        {{}, "t.bmp", ""},
        {{"t.png", "t.tga"}, "t.tga", ""},
        {{"t.jpg", "t.dds"}, "t.dds", ""},
        {{"t.png", "t_alpha.tga"}, "t.png", ""},
        {{"t.jpg", "t_alpha.bmp", "t_alpha.jpg"}, "t.jpg", "t_alpha.jpg"},
        {{"t.bmp", "t_alpha.tga", "t_alpha.jpg"}, "t.bmp", "t_alpha.tga"},
        {{"t.pvr"}, "t.bmp", ""}, // PVR textures need an entry
    };
    int round = 0;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.file + " " + test.alpha);
        // Each case uses its own folder, r0, r1 and so on, so files from earlier cases cannot
        // affect later ones.
        std::string folder = "r";
        folder += std::to_string(round++);
        for (const std::string& name : test.present)
            dir.WriteFile(folder + "/" + name, "x");
        std::string file;
        std::string alpha;
        // Files are written with a forward slash, but names come back with backslashes. No entry
        // exists, so the result is null even when a file is found.
        EXPECT_EQ(nullptr, box.ResolveFile(&file, folder + "\\t", &alpha));
        EXPECT_EQ(folder + "\\" + test.file, file);
        EXPECT_EQ(test.alpha.empty() ? "" : folder + "\\" + test.alpha, alpha);
    }
}

// The default constructor reads data/textures.tsf under the engine path; a height of 2 for the
// single entry shows that the file was parsed.
TEST(TextureInfoBox, ReadsTheDataFile)
{
    TempDir dir;
    ScopedFileManager files(dir.EnginePath(), false);
    const Bytes bytes = MakeTsf({{"a", ".png", "", 1, 2, 24, 1, 0}});
    dir.WriteFile("data/textures.tsf", std::string(bytes.begin(), bytes.end()));
    const TextureInfoBox box;
    ASSERT_EQ(1u, box.GetEntries().size());
    EXPECT_EQ(2u, box.GetEntries()[0].height);
}
