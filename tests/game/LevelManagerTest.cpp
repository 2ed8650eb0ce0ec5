/*
 * Loads a level list from a test folder and checks three lookups against it: finding a stage by
 * place name, the start place of the main or bonus level, and the gathering of a stage's resource
 * files. Each test writes levels.xml and loads it through the fixture before any lookup. Failed
 * lookups must throw FatalError and leave their message in the log.
 */
#include "game/shell/LevelManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace TheGame;
using namespace TestSupport;

namespace
{

class LevelManagerTest : public ::testing::Test
{
protected:
    // m_folder is declared before m_files, so the folder exists before the file manager is built
    // on its engine path; reordering the members would break this.
    LevelManagerTest() : m_files(m_folder.EnginePath(), false) {}

    void Load(const std::string& text)
    {
        m_folder.WriteFile("data/levels/levels.xml", text);
        // Without clearing the path cache, a list written after an earlier lookup could go unseen
        // by Load.
        compat::InvalidatePathCache();
        m_levels.Load();
    }

    TempDir m_folder;
    ScopedLog m_log;
    ScopedFileManager m_files;
    LevelManager m_levels;
};

// Stage 2 of the main level has no place attribute and stage 3 has an empty one; "yard" is in both
// levels, and the bonus "Tower" is capitalised.
const char* const kLevels = R"(<levels>
  <main start_place="hall">
    <s place="yard"><resources><r file_name="a.xml"/><r file_name="b.xml"/><r/></resources></s>
    <s place="hall"><resources/></s>
    <s/>
    <s place=""/>
  </main>
  <bonus>
    <s place="yard"/>
    <s place="Tower"/>
  </bonus>
</levels>)";

} // namespace

TEST_F(LevelManagerTest, PlacesAreFoundExactlyAndFirstInListOrder)
{
    Load(kLevels);
    struct Case
    {
        const char* place;
        std::uint32_t level;
        std::uint32_t stage;
    };
    // "yard" resolves to the main level (0, 0), not the bonus one, and "" skips the stage without
    // a place to land on stage 3.
    const Case cases[] = {{"yard", 0, 0}, {"hall", 0, 1}, {"", 0, 3}, {"Tower", 1, 1}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.place);
        const LevelPosition position = m_levels.FindLevelByPlace(test.place);
        EXPECT_EQ(test.level, position.level);
        EXPECT_EQ(test.stage, position.stage);
    }
    // Lookup is case-sensitive: "tower" does not match "Tower".
    EXPECT_THROW(m_levels.FindLevelByPlace("tower"), ZephraEngine::FatalError);
    EXPECT_TRUE(m_log.Contains(L"Can't find level by place name 'tower'!"));
}

TEST_F(LevelManagerTest, StartPlacesAndResourceLists)
{
    Load(kLevels);
    // The main level's start_place "hall" is its second stage.
    EXPECT_EQ(1u, m_levels.GetStartPlace(false).stage);
    // The bonus level has no start place: the first stage of all.
    EXPECT_EQ(0u, m_levels.GetStartPlace(true).level);
    EXPECT_EQ(0u, m_levels.GetStartPlace(true).stage);

    // Files are appended after what the vector already holds; the r element without file_name, the
    // empty resources element and a stage with no resources element all add nothing.
    std::vector<std::string> files{"kept.xml"};
    m_levels.GetResourceFiles(*m_levels.GetStages()[0][0], files);
    m_levels.GetResourceFiles(*m_levels.GetStages()[0][1], files);
    m_levels.GetResourceFiles(*m_levels.GetStages()[0][2], files);
    EXPECT_EQ((std::vector<std::string>{"kept.xml", "a.xml", "b.xml"}), files);
}

TEST_F(LevelManagerTest, AStartPlaceOfALevelTheListLacksIsFatal)
{
    Load(R"(<levels><main start_place="hall"><s place="hall"/></main></levels>)");
    EXPECT_EQ(0u, m_levels.GetStartPlace(false).stage);
    // Asking for the bonus start place asks for level index 1, which a one-level list lacks.
    EXPECT_THROW(m_levels.GetStartPlace(true), ZephraEngine::FatalError);
    EXPECT_TRUE(
        m_log.Contains(L"Can't find the start place of level 1: the level list has 1 levels!"));
}
