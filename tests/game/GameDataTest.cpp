/*
 * Tests how GameData finds the small logos in the logos folder, together with their optional XML
 * descriptions of a click rectangle and link. It also tests when GameData parses the inventory
 * document during staged loading. The fixture starts the game over its own install copy so that a
 * test can rename, rewrite or remove files. Each test then builds fresh GameData objects. Changed
 * has to run after every file change so that the path cache does not hide it.
 */
#include "game/shell/GameData.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "tests/game/GameFixture.h"

using TheGame::GameData;

namespace
{

class GameDataTest : public GameTests::GameFixture
{
protected:
    GameDataTest()
    {
        // OwnInstall comes before Start so that the game, and every GameData built later, reads
        // the changeable copy.
        m_logos = OwnInstall() / "logos";
        Start();
    }

    // Drops the path cache so that the next GameData sees files changed on disk.
    void Changed() const { compat::InvalidatePathCache(); }

    std::filesystem::path m_logos;
};

TEST_F(GameDataTest, SmallLogosComeWithTheirClickRectangles)
{
    // The sample's logo 0 and its description.
    ASSERT_EQ(1u, m_game->GetGameData()->GetSmallLogos().size());
    const GameData::SmallLogo& sample = *m_game->GetGameData()->GetSmallLogos()[0];
    EXPECT_FLOAT_EQ(880.0f, sample.minPoint.x);
    EXPECT_FLOAT_EQ(80.0f, sample.maxPoint.y);
    EXPECT_EQ("moregames", sample.link);

    // Only logo 1, its description without a link: the defaults stay.
    std::filesystem::rename(m_logos / "0_logo_small.png", m_logos / "1_logo_small.png");
    std::filesystem::remove(m_logos / "0_logo_small.xml");
    std::ofstream(m_logos / "1_logo_small.xml")
        << R"(<d><logo min_point="1 2" max_point="3 4"/></d>)";
    Changed();
    GameData onlySecond;
    ASSERT_EQ(1u, onlySecond.GetSmallLogos().size());
    const GameData::SmallLogo& second = *onlySecond.GetSmallLogos()[0];
    // The point values in this description are not taken, so both stay at the -10000 default.
    EXPECT_FLOAT_EQ(-10000.0f, second.minPoint.x);
    EXPECT_FLOAT_EQ(-10000.0f, second.maxPoint.y);
    EXPECT_EQ("", second.link);
    // The logo's shader is the one GetShader returns for its backslash path relative to the
    // install.
    EXPECT_EQ(second.shader, onlySecond.GetShader("logos\\1_logo_small.png"));

    // A broken description only keeps the defaults.
    std::ofstream(m_logos / "1_logo_small.xml", std::ios::trunc) << "<d><logo";
    Changed();
    GameData broken;
    ASSERT_EQ(1u, broken.GetSmallLogos().size());
    EXPECT_EQ("", broken.GetSmallLogos()[0]->link);

    // With no logo picture left the list is empty, even though the broken description still
    // exists.
    std::filesystem::remove(m_logos / "1_logo_small.png");
    Changed();
    EXPECT_TRUE(GameData().GetSmallLogos().empty());
}

TEST_F(GameDataTest, TheInventoryIsParsedAtStep101OrAllAtOnce)
{
    ASSERT_NE(nullptr, m_game->GetGameData()->GetInventoryDocument());
    GameData stepped;
    // The inventory is parsed only at step 101: FinishLoading(100) reports false and leaves the
    // document null.
    stepped.SetStep(100);
    EXPECT_FALSE(stepped.FinishLoading(100));
    EXPECT_EQ(nullptr, stepped.GetInventoryDocument());
    stepped.SetStep(101);
    EXPECT_TRUE(stepped.FinishLoading(101));
    EXPECT_NE(nullptr, stepped.GetInventoryDocument());
    GameData atOnce;
    // kAllSteps finishes in one call and parses the inventory along the way.
    EXPECT_TRUE(atOnce.FinishLoading(GameTools::DataKeeper::kAllSteps));
    EXPECT_NE(nullptr, atOnce.GetInventoryDocument());
}

} // namespace
