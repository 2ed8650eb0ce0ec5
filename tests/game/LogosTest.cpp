/*
 * Drives the logo sequence shown before the main menu and checks its states, timing and picture.
 * Each test changes its own copy of the sample logos folder before Start, so the handler picks up
 * the changed files. Frames advances the game, and the handler's state is read after each step,
 * moving from FadeIn through Show and FadeOut to FinalFadeIn and then Done. When FinalFadeIn is
 * reached, the menu's script has set _menu_shown to "1".
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "framework/Logo.h"
#include "game/shell/GameHandlerLogos.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tools/VideoPlayer.h"

using State = TheGame::GameHandlerLogos::State;

namespace
{

class LogosTest : public GameTests::GameFixture
{
protected:
    // The sample's logos (a picture 0, a video 1) changed by the test.
    std::filesystem::path Logos() { return OwnInstall() / "logos"; }

    void Move(const char* from, const char* to)
    {
        std::filesystem::rename(Logos() / from, Logos() / to);
    }

    TheGame::GameHandlerLogos& Handler() const { return *m_game->GetLogos(); }

    // Advances one frame at a time, stopping early once the state is reached; the return value
    // tells whether it was reached within the limit.
    bool RunUntil(State state, int limit = 400)
    {
        for (int i = 0; i < limit && Handler().GetState() != state; ++i)
            Frames(1);
        return Handler().GetState() == state;
    }

    // The request is taken by the menu's script in the frame it is made.
    std::string MenuShown() const { return m_game->GetVariables().GetVar("_menu_shown"); }
};

TEST_F(LogosTest, BlackAtFirstThenThePictureAfterHalfASecond)
{
    Start();
    Frames(1, 10);
    // The name plate's left end, clear of the maker's name.
    const auto centre = [](const std::vector<BYTE>& pixels)
    { return &pixels[(std::size_t(384) * 1024 + 200) * 4]; };
    std::vector<BYTE> pixels = Screen();
    // The three colour bytes summing to at most 15 means the pixel is still close to black.
    EXPECT_LE(centre(pixels)[0] + centre(pixels)[1] + centre(pixels)[2], 15);
    Frames(5, 100);
    ASSERT_EQ(State::Show, Handler().GetState());
    // The light name plate across the middle of the sample picture.
    pixels = Screen();
    EXPECT_NEAR(230, centre(pixels)[2], 12);
    EXPECT_NEAR(230, centre(pixels)[1], 12);
}

TEST_F(LogosTest, GapsAreSkipped)
{
    Move("1_logo_big.ogv", "2_logo_big.ogv");
    Move("1_logo_big.vkf", "2_logo_big.vkf");
    Start();
    // Logos numbered 0 and 2, with no 1, still give two logos, kept in number order.
    ASSERT_EQ(2u, Handler().GetLogos().size());
    EXPECT_FALSE(Handler().GetLogos()[0]->IsVideo());
    EXPECT_TRUE(Handler().GetLogos()[1]->IsVideo());
}

TEST_F(LogosTest, APictureWinsOverAVideoOfItsNumber)
{
    std::filesystem::copy_file(Logos() / "0_logo_big.jpg", Logos() / "1_logo_big.jpg");
    Start();
    // The count stays at two: the picture replaces the video at number 1 rather than adding a
    // third logo.
    ASSERT_EQ(2u, Handler().GetLogos().size());
    EXPECT_FALSE(Handler().GetLogos()[1]->IsVideo());
}

TEST_F(LogosTest, OneLogoIsShownThenTheMenuAskedFor)
{
    std::filesystem::remove(Logos() / "1_logo_big.ogv");
    Start();
    ASSERT_EQ(1u, Handler().GetLogos().size());
    // Reading the second argument of Frames as milliseconds per frame: 250 ms is still the fade
    // in, and 500 ms is Show.
    Frames(1, 250);
    EXPECT_EQ(State::FadeIn, Handler().GetState());
    Frames(1, 250);
    EXPECT_EQ(State::Show, Handler().GetState());
    // Five seconds from being shown, its fade in included.
    Frames(18, 250);
    EXPECT_EQ(State::Show, Handler().GetState());
    Frames(2, 250);
    EXPECT_EQ(State::FadeOut, Handler().GetState());
    Frames(2, 250);
    EXPECT_EQ(State::FinalFadeIn, Handler().GetState());
    EXPECT_EQ("1", MenuShown());
    EXPECT_FALSE(Handler().GetLogos()[0]->IsVisible());
    Frames(4, 250);
    EXPECT_EQ(State::Done, Handler().GetState());
    // Once the sequence is done, its fade window has been removed.
    EXPECT_EQ(nullptr, Handler().GetFadeWindow());
}

TEST_F(LogosTest, WithoutLogosOneFadeLeadsToTheMenu)
{
    std::filesystem::remove(Logos() / "0_logo_big.jpg");
    std::filesystem::remove(Logos() / "1_logo_big.ogv");
    Start();
    EXPECT_TRUE(Handler().GetLogos().empty());
    EXPECT_EQ(nullptr, Handler().GetCurrentLogo());
    // With no logos, an empty Show still comes between the fade in and the fade out.
    Frames(2, 250);
    EXPECT_EQ(State::Show, Handler().GetState());
    Frames(1, 250);
    EXPECT_EQ(State::FadeOut, Handler().GetState());
    Frames(2, 250);
    EXPECT_EQ(State::FinalFadeIn, Handler().GetState());
    EXPECT_EQ("1", MenuShown());
    Frames(4, 250);
    EXPECT_EQ(State::Done, Handler().GetState());
}

TEST_F(LogosTest, AClickEndsALogoOnlyWhileItIsShown)
{
    Start();
    Frames(1, 100);
    ASSERT_EQ(State::FadeIn, Handler().GetState());
    // A click during the fade does nothing.
    Click(512.0f, 384.0f);
    EXPECT_EQ(State::FadeIn, Handler().GetState());
    Frames(2, 100);
    ASSERT_EQ(State::Show, Handler().GetState());
    Click(512.0f, 384.0f);
    EXPECT_EQ(State::FadeOut, Handler().GetState());
    // The click cut the logo short, well before its full time on screen.
    EXPECT_LT(Handler().GetCurrentLogo()->elapsed, 1.0f);
}

TEST_F(LogosTest, AVideoThatEndsMovesOnByItself)
{
    std::filesystem::remove(Logos() / "0_logo_big.jpg");
    Start();
    ASSERT_EQ(1u, Handler().GetLogos().size());
    ASSERT_TRUE(RunUntil(State::Show));
    EXPECT_EQ(GameTools::VideoPlayer::STATE_PLAYING,
              Handler().GetCurrentLogo()->GetVideoPlayer()->GetState());
    // FadeOut comes without any input, once the video has played through.
    ASSERT_TRUE(RunUntil(State::FadeOut, 100));
    // The sample video is three seconds long.
    EXPECT_GT(Handler().GetCurrentLogo()->elapsed, 2.9f);
    EXPECT_LT(Handler().GetCurrentLogo()->elapsed, 4.0f);
}

} // namespace
