#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "sample/ContentManifest.h"
#include "tests/support/TempDir.h"

namespace
{

using SampleContent::ContentManifest;

// Path to SHA-256, from the manifest the generator left in folder.
std::map<std::string, std::string> Hashes(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> hashes;
    std::istringstream lines(ContentManifest::Read(folder).Text());
    std::string line;
    while (std::getline(lines, line))
        hashes[line.substr(66)] = line.substr(0, 64);
    return hashes;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The places the tests visit beside the story, by any name a file, stage,
// text, hint or playlist could give them.
bool NamesTheTestWorld(const std::string& text)
{
    const std::string lower = Lower(text);
    return lower.find("harbour") != std::string::npos ||
           lower.find("lighthouse") != std::string::npos;
}

bool IsText(const std::string& path)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    return extension == ".xml" || extension == ".lua" || extension == ".txt";
}

} // namespace

// Neither a file's path nor any text the game reads (levels, texts, hints,
// maps, playlists, scripts) names the test world in the shipped tree.
TEST(ContentWorldsTest, TheShippedTreeHoldsNoTraceOfTheTestWorld)
{
    const std::filesystem::path shipped(QM_SAMPLE_FOLDER);
    const std::map<std::string, std::string> hashes = Hashes(shipped);
    ASSERT_GT(hashes.size(), 100u);
    std::size_t texts = 0;
    for (const auto& [path, hash] : hashes)
    {
        EXPECT_FALSE(NamesTheTestWorld(path)) << path;
        if (!IsText(path))
            continue;
        ++texts;
        EXPECT_FALSE(NamesTheTestWorld(TestSupport::ReadWholeFile(shipped / path))) << path;
    }
    EXPECT_GT(texts, 20u);
}

// The test world adds its places and leaves the story's own files alone.
TEST(ContentWorldsTest, TheTestTreeAddsTheHarbourAndKeepsTheStorysFiles)
{
    const std::map<std::string, std::string> shipped = Hashes(QM_SAMPLE_FOLDER);
    const std::filesystem::path test(QM_TEST_CONTENT_FOLDER);
    const std::map<std::string, std::string> withWorld = Hashes(test);
    for (const char* path :
         {"data/scenes/harbour/harbour.xml", "data/scenes/lighthouse/lighthouse.xml",
          "data/scenes/crate/crate.xml", "data/scenes/lid/lid.xml", "data/video/story.ogv"})
        EXPECT_EQ(1u, withWorld.count(path)) << path;
    const std::string levels = TestSupport::ReadWholeFile(test / "data" / "levels" / "levels.xml");
    for (const char* stage : {"place=\"harbour\"", "place=\"lighthouse\""})
        EXPECT_NE(std::string::npos, levels.find(stage)) << stage;

    std::size_t story = 0;
    for (const auto& [path, hash] : shipped)
    {
        for (const char* folder : {"data/scenes/yard/", "data/scenes/shop/",
                                   "data/scenes/bench_closeup/", "data/scenes/drawer_closeup/"})
        {
            if (path.rfind(folder, 0) != 0)
                continue;
            ++story;
            const auto found = withWorld.find(path);
            ASSERT_NE(withWorld.end(), found) << path;
            EXPECT_EQ(hash, found->second) << path;
        }
    }
    EXPECT_GT(story, 20u);
}
