/*
 * Tests the credits handler against an interface with no scripts, so the test itself opens and
 * closes the window through _is_in_credits_wnd. It reads back the builder the handler keeps. The
 * fixture writes that interface into its install copy before Start. Tests step frames, some of 500
 * ms each, and check the builder's window, its rising labels and when the handler raises
 * _need_to_close_credits.
 */
#include "game/shell/GameHandlerGameCredits.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "framework/CreditsBuilder.h"
#include "game/shell/GUIGameUI.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/InterfaceSceneXml.h"

namespace
{

// The interface without scripts: the test opens and closes the window.
class GameHandlerGameCreditsTest : public GameTests::GameFixture
{
protected:
    GameHandlerGameCreditsTest()
    {
        // Written before Start, so the game loads the script-free scene instead of the sample's.
        std::ofstream(OwnInstall() / "data/ui/gui_loaded.xml", std::ios::trunc)
            << TestSupport::InterfaceSceneXml().Text();
        Start();
    }

    GameFramework::CreditsBuilder* Builder() const
    {
        // Null whenever the credits window is closed; set within one frame of opening.
        return m_game->GetCreditsHandler()->GetBuilder();
    }
    void Set(const char* name, const char* value) { m_game->GetVariables().SetVar(name, value); }
    std::string Var(const char* name) const { return m_game->GetVariables().GetVar(name); }
};

} // namespace

TEST_F(GameHandlerGameCreditsTest, OneBuilderLivesWhileTheWindowIsOpen)
{
    Frames(1);
    EXPECT_EQ(nullptr, Builder());
    Set("_is_in_credits_wnd", "1");
    Frames(1);
    GameFramework::CreditsBuilder* builder = Builder();
    ASSERT_NE(nullptr, builder);
    // The builder's window is placed under the credits container at (390, 30).
    EXPECT_EQ(m_game->GetGameUI()->GetCreditsContainer(), builder->GetWindow()->GetParent());
    EXPECT_FLOAT_EQ(390.0f, builder->GetWindow()->GetPosition().x);
    EXPECT_FLOAT_EQ(30.0f, builder->GetWindow()->GetPosition().y);
    Frames(20);
    EXPECT_EQ(builder, Builder());
    EXPECT_TRUE(builder->GetWindow()->IsOwnVisible());
    ASSERT_FALSE(builder->GetLabels().empty());
    // After 20 frames of 100 ms the first label has risen above y 50.
    const float risen = builder->GetLabels().front()->GetPosition().y;
    EXPECT_GT(risen, 50.0f);

    // Closed and opened again: from the start.
    Set("_is_in_credits_wnd", "");
    Frames(1);
    EXPECT_EQ(nullptr, Builder());
    Set("_is_in_credits_wnd", "1");
    Frames(2);
    ASSERT_NE(nullptr, Builder());
    ASSERT_FALSE(Builder()->GetLabels().empty());
    // A reopened window builds a fresh builder whose first label starts below where the old one
    // had risen.
    EXPECT_LT(Builder()->GetLabels().front()->GetPosition().y, risen);
    EXPECT_EQ(L"Quillmora", Builder()->GetLabels().front()->GetText());
}

TEST_F(GameHandlerGameCreditsTest, RunOutCreditsAskOncePerShowingToClose)
{
    for (int showing = 0; showing < 2; ++showing)
    {
        SCOPED_TRACE(showing);
        Set("_is_in_credits_wnd", "1");
        int frames = 0;
        // Up to 400 frames of 500 ms, that is 200 seconds, are allowed for the run-out.
        while (Var("_need_to_close_credits") != "1" && frames < 400)
        {
            Frames(1, 500);
            ++frames;
        }
        ASSERT_EQ("1", Var("_need_to_close_credits"));
        EXPECT_TRUE(Builder()->IsDone());
        // The scene takes the request; the window stays open meanwhile.
        Set("_need_to_close_credits", "");
        // Ten more frames after clearing the request do not raise it again, so it is asked once
        // per showing.
        Frames(10, 500);
        EXPECT_EQ("", Var("_need_to_close_credits"));
        // Closing the window resets the run, so the next showing may ask again.
        Set("_is_in_credits_wnd", "");
        Frames(1);
    }
}

TEST_F(GameHandlerGameCreditsTest, FinalCreditsEndOnTheirClosingTitle)
{
    Set("_is_in_credits_wnd", "final");
    // Even after 200 frames of 500 ms the final credits are not done and never ask to close.
    Frames(200, 500);
    ASSERT_NE(nullptr, Builder());
    EXPECT_FALSE(Builder()->IsDone());
    EXPECT_EQ("", Var("_need_to_close_credits"));
}
