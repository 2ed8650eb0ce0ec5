/*
 * Runs the game over the build's loose content or over a tree packed by the sample generator,
 * plays from the menu into the first location, and checks that nothing it logged was an error or a
 * "There is no" line. The constructor installs the game logic factory before any game exists. Keep
 * copies the frame's messages into m_lines after Start, after each Tick and after
 * PlayAsANewPlayer. FramesUntil drives the clock and the game until a variable holds a value. Once
 * the game is released, the kept lines and every HTML log below the data folder are searched.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "framework/ProfileManagerBase.h"
#include "game/logic/GameLogicFactory.h"
#include "sample/ContentPack.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tests/sample/SampleGenerator.h"
#include "tests/support/TempDir.h"

namespace
{

// The game over the build's content or a packed copy, played from the menu
// into the first location, with every line it logs kept.
class ContentBootTest : public GameTests::GameFixture, public ::testing::WithParamInterface<bool>
{
protected:
    // The program's own game logic, as its main installs it.
    ContentBootTest()
    {
        TheGame::GameLogicFactoryBase::SetCurrent(std::make_unique<TheGame::GameLogicFactory>());
    }
    ~ContentBootTest() override
    {
        // The game is released before the factory is cleared, so it never runs without one.
        m_game.reset();
        TheGame::GameLogicFactoryBase::SetCurrent(nullptr);
    }

    void Keep()
    {
        for (const ZephraEngine::LogMessage& line :
             ZephraEngine::MessageManager::instance->GetFrameMessages())
            m_lines.push_back(line);
    }

    // Frames until the variable holds value; false after limit.
    bool FramesUntil(const char* name, const char* value, int limit)
    {
        // The variable is read before each frame, so no frame runs if it already holds the value.
        // Each frame moves the clock 250 ms, so a limit of 250 allows 250 × 250 = 62500 ms of game
        // time.
        for (int i = 0; i < limit && m_game->GetVariables().GetVar(name) != value; ++i)
        {
            m_clock.AdvanceMilliseconds(250);
            m_game->Tick();
            Keep();
        }
        // Read again after the loop, so a value reached on the last allowed frame still counts.
        return m_game->GetVariables().GetVar(name) == value;
    }

    std::vector<ZephraEngine::LogMessage> m_lines;
};

// The log files the game wrote below folder.
std::vector<std::string> LogFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> logs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".html")
            logs.push_back(TestSupport::ReadWholeFile(entry.path()));
    }
    return logs;
}

} // namespace

TEST_P(ContentBootTest, BootsToTheMenuAndPlaysWithoutAnErrorInTheLog)
{
    const bool packed = GetParam();
    if (packed)
    {
        const std::filesystem::path install = m_folder.Path() / "packed";
        ASSERT_EQ(0, SampleTests::RunGenerator({"--pack", install.string()}));
        // With no loose texts folder and a pack file present, the run below can only take its
        // texts from the pack.
        ASSERT_FALSE(std::filesystem::exists(install / "data" / "texts"));
        ASSERT_TRUE(std::filesystem::exists(install / "data" / SampleContent::kDataPackName));
        // Set before Start(), which follows.
        m_install = install.wstring();
    }
    Start();
    Keep();
    GameFramework::ProfileManagerBase& profiles = *m_game->GetProfileManager();
    profiles.SetCurrent(profiles.AddProfile(L"Ann"));
    ASSERT_TRUE(FramesUntil("_menu_shown", "1", 250));
    PlayAsANewPlayer();
    Keep();
    EXPECT_TRUE(FramesUntil("_engine_game_logic_state", "game", 250));
    m_game.reset();

    for (const ZephraEngine::LogMessage& line : m_lines)
    {
        // Every kept line must be below error level. Its wide text is narrowed character by
        // character only for the failure message.
        EXPECT_LT(line.level, ZephraEngine::MESSAGE_ERROR)
            << std::string(line.text.begin(), line.text.end());
        EXPECT_EQ(std::wstring::npos, line.text.find(L"There is no"))
            << std::string(line.text.begin(), line.text.end());
    }
    const std::vector<std::string> logs = LogFiles(m_folder.Path() / "data");
    // Without any log file the checks below would pass without reading anything.
    EXPECT_FALSE(logs.empty());
    for (const std::string& log : logs)
    {
        // Errors are written in red.
        EXPECT_EQ(std::string::npos, log.find("color=\"#FF00\"")) << log;
        EXPECT_EQ(std::string::npos, log.find("There is no")) << log;
    }
}

// The false run is named Loose and the true run Packed.
INSTANTIATE_TEST_SUITE_P(Trees, ContentBootTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Packed" : "Loose"; });
