/*
 * Tests LevelManagerBase reading data/levels/levels.xml from a temporary folder through a scoped
 * file manager. TestLevelManager supplies plain LevelInfo and StageInfo objects. WriteLevels
 * replaces the file and clears the path cache so the next Load sees the new file. The tests check
 * level and stage numbering, the abort messages for bad lists, and how GameLogicBase announces a
 * stage.
 */
#include "framework/LevelManagerBase.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "framework/GameLogicBase.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace GameFramework;
using namespace TestSupport;

namespace
{

class TestLevelManager : public LevelManagerBase
{
public:
    LevelInfo* CreateLevelInfo() override { return new LevelInfo(); }
    StageInfo* CreateStageInfo() override { return new StageInfo(); }
};

class LevelManagerBaseTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so m_folder exists before m_files takes its engine
    // path.
    LevelManagerBaseTest() : m_files(m_folder.EnginePath(), false) {}

    void WriteLevels(const std::string& text)
    {
        m_folder.WriteFile("data/levels/levels.xml", text);
        // Clearing the path cache keeps an earlier lookup from hiding the file that was just
        // written.
        compat::InvalidatePathCache();
    }

    TempDir m_folder;
    ScopedLog m_log;
    ScopedFileManager m_files;
};

} // namespace

TEST_F(LevelManagerBaseTest, EveryChildIsALevelAndEveryGrandchildAStage)
{
    // Every node under the root is a level, whatever its name. Every node under a level is a
    // stage, including "other"; the child of the fifth stage is not counted.
    WriteLevels(R"(<levels>
  <l><s place="a"/><other place="b"/></l>
  a text run
  <chapter/>
  <l><s/><s/><s/><s/><s place="deep"><child/></s></l>
</levels>)");
    TestLevelManager manager;
    manager.Load();
    // A text run under the root is a level too, without stages.
    ASSERT_EQ(4u, manager.GetLevels().size());
    // Per level: 2 stages (s and other), none for the text run, none for the empty chapter, and 5
    // for the last level.
    const std::uint32_t counts[] = {2, 0, 0, 5};
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(i, manager.GetLevels()[i]->index);
        EXPECT_EQ(counts[i], manager.GetLevels()[i]->stageCount);
        ASSERT_EQ(counts[i], manager.GetStages()[i].size());
        for (std::uint32_t j = 0; j < counts[i]; ++j)
        {
            EXPECT_EQ(i, manager.GetStages()[i][j]->level);
            EXPECT_EQ(j, manager.GetStages()[i][j]->stage);
        }
    }
    // A stage keeps its XML element, so the fifth stage of the fourth level still reads
    // place="deep".
    EXPECT_STREQ("deep", manager.GetStages()[3][4]->element->GetAttribute("place"));
    // Levels first, stages second, under swapped words.
    EXPECT_TRUE(m_log.Contains(L"Level Manager: Found 4 stages with 7 levels...\n"));
}

TEST_F(LevelManagerBaseTest, AMissingOrMalformedListAborts)
{
    struct Case
    {
        const char* label;
        const char* text; // null: no file
        const wchar_t* message;
    };
    const Case cases[] = {
        {"missing", nullptr, L"Failed to open"},
        {"empty", "", L"Incorrect \"data\\levels\\levels.xml\" file format"},
        {"broken tag", "<levels><l></levels>", L"levels.xml"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        // The file is removed before every case so an earlier case's file cannot leak into the
        // next; the "missing" case writes nothing.
        std::filesystem::remove(m_folder.Path() / "data/levels/levels.xml");
        if (test.text != nullptr)
            WriteLevels(test.text);
        compat::InvalidatePathCache();
        TestLevelManager manager;
        try
        {
            manager.Load();
            ADD_FAILURE() << "loaded";
        }
        catch (const ZephraEngine::FatalError& error)
        {
            EXPECT_NE(std::wstring::npos, error.GetMessageText().find(test.message))
                << std::string(error.GetMessageText().begin(), error.GetMessageText().end());
        }
        // Every failure is also logged as an abort before the error is thrown.
        EXPECT_TRUE(m_log.Contains(L"PROGRAM ABORTING: "));
    }
}

TEST_F(LevelManagerBaseTest, GameLogicAnnouncesItsStageAndStartsRunning)
{
    WriteLevels(R"(<levels><l/><l/><l><s/><s/><s/><s/><s place="tower"/><s/></l></levels>)");
    TestLevelManager manager;
    manager.Load();
    // Indices 2 and 4 are announced one-based as "3-5", with the stage's place in parentheses.
    GameLogicBase logic(manager.GetLevels()[2].get(), manager.GetStages()[2][4].get());
    EXPECT_TRUE(m_log.Contains(L"Loading level 3-5 (tower) ..."));
    EXPECT_EQ(GameLogicBase::kRunning, logic.GetStatus());
    logic.SetStatus(GameLogicBase::kPaused);
    EXPECT_EQ(GameLogicBase::kPaused, logic.GetStatus());

    GameLogicBase unnamed(manager.GetLevels()[2].get(), manager.GetStages()[2][5].get());
    // A stage without a place attribute is announced with empty parentheses.
    EXPECT_TRUE(m_log.Contains(L"Loading level 3-6 () ..."));
}
