/*
 * Runs the sample content generator as a program and checks the trees it writes. Two runs into
 * separate folders must give the same manifest, and that manifest must agree with what Of builds
 * from each folder. A failed run must leave an earlier install and its manifest unchanged. A
 * packed run must replace only its own files. StageLeft checks for the ".sample_content.new"
 * entry, which no run may leave behind.
 */
#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "sample/ContentManifest.h"
#include "sample/ContentPack.h"
#include "tests/sample/SampleGenerator.h"
#include "tests/support/TempDir.h"

namespace
{

using SampleContent::ContentManifest;
using SampleTests::RunGenerator;

// True when ".sample_content.new" is still in folder after a run; every test expects it gone,
// after both successful and failed runs.
bool StageLeft(const std::filesystem::path& folder)
{
    return std::filesystem::exists(folder / ".sample_content.new");
}

} // namespace

TEST(ContentRunTest, TwoRunsWriteTheSameTreeAndItsManifestListsIt)
{
    TestSupport::TempDir folder;
    const std::filesystem::path first = folder.Path() / "first";
    const std::filesystem::path second = folder.Path() / "second";
    ASSERT_EQ(0, RunGenerator({first.string()}));
    ASSERT_EQ(0, RunGenerator({second.string()}));

    // Read gives the manifest stored in the folder. The checks below compare it with the second
    // run's text and with what Of gives for each folder.
    const ContentManifest manifest = ContentManifest::Read(first);
    // Requiring more than 100 paths stops an empty or near-empty tree from passing the equality
    // checks trivially.
    ASSERT_GT(manifest.Paths().size(), 100u);
    // The texts are compared byte for byte, so the manifest must not depend on which run or which
    // output folder wrote it.
    EXPECT_EQ(manifest.Text(), ContentManifest::Read(second).Text());
    EXPECT_EQ(manifest, ContentManifest::Of(first));
    EXPECT_EQ(manifest, ContentManifest::Of(second));
    EXPECT_FALSE(StageLeft(first));
    // sha256sum's form: 64 hex digits, two spaces, the path.
    const std::string line = manifest.Text().substr(0, manifest.Text().find('\n') + 1);
    // Only the first manifest line is matched, so the first entry must be an audio file whose path
    // is all lowercase letters, underscores and slashes.
    EXPECT_TRUE(std::regex_match(line, std::regex("[0-9a-f]{64}  data/audio/[a-z_/]+\\.[a-z]+\n")))
        << line;
}

TEST(ContentRunTest, AFailedRunKeepsThePreviousContentAndAPackedOneReplacesOnlyItsOwnFiles)
{
    TestSupport::TempDir folder;
    const std::filesystem::path install = folder.Path() / "install";
    // This first successful run is the baseline that the failed run below must not disturb.
    ASSERT_EQ(0, RunGenerator({install.string()}));
    const ContentManifest before = ContentManifest::Read(install);

    // A font face that is not there fails the run halfway.
    EXPECT_NE(0, RunGenerator({install.string(), (folder.Path() / "no_face.ttf").string()}));
    // Both the stored manifest and Of on the folder must equal the baseline, so the failure left
    // the installed tree as it was.
    EXPECT_EQ(before, ContentManifest::Read(install));
    EXPECT_EQ(before, ContentManifest::Of(install));
    EXPECT_FALSE(StageLeft(install));

    // Beside the content, as the saver's build puts its program there.
    folder.WriteFile("install/extras/screensaver/screensaver_1.scr", "saver");
    // The saver file written just before this run must still read "saver" afterwards, so packing
    // leaves files it did not write alone.
    ASSERT_EQ(0, RunGenerator({"--pack", install.string()}));
    EXPECT_EQ("saver", folder.ReadFile("install/extras/screensaver/screensaver_1.scr"));
    // The saver file is removed before the manifest check, so the tree given to Of holds only what
    // the runs wrote.
    std::filesystem::remove_all(install / "extras" / "screensaver");
    EXPECT_EQ(ContentManifest::Read(install), ContentManifest::Of(install));
    int dataFiles = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(install / "data"))
        dataFiles += entry.is_regular_file() ? 1 : 0;
    // After packing, the only regular file under data is the one named kDataPackName, while the
    // logos stay loose files.
    EXPECT_EQ(1, dataFiles);
    EXPECT_TRUE(std::filesystem::is_regular_file(install / "data" / SampleContent::kDataPackName));
    EXPECT_TRUE(std::filesystem::exists(install / "logos" / "0_logo_big.jpg"));
}
