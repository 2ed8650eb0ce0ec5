/*
 * Checks the comment strip at the foot of the HUD: where it sits, how long a text stays (3 s plus
 * 0.05 s per character for the values used here), how it fades in and out, when a click cuts it
 * short, and what Show does to a comment already on screen. Each Step drives one 20 ms frame of
 * the HUD test system, with the mouse down for that frame only, and then calls CommentBox::Update.
 */
#include "game/logic/CommentBox.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneServices.h"
#include "tests/game/logic/HudTestSystem.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using TheGame::CommentBox;

namespace
{

// Forty characters, so with a 3 s base Show gives 3 + 40 * 0.05 = 5 s.
const std::wstring kForty(40, L'a');

class CommentBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_hud.Ok());
        m_container = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(nullptr);
        m_box = std::make_unique<CommentBox>(m_hud.Keeper(), m_container);
    }
    // The box is released before the container it was built into, so its strip goes while its
    // parent still exists.
    void TearDown() override
    {
        m_box.reset();
        SceneTools::ReleaseGUIWindow(m_container);
    }
    // The mouse state is set before the frame and cleared after it, so a click is seen by one
    // Update only.
    void Step(bool click = false)
    {
        m_hud.Mouse(click);
        m_hud.Frame(20);
        m_box->Update();
        m_hud.EndFrame();
        m_hud.Mouse(false);
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }
    float LabelAlpha() const { return m_box->GetLabel().GetOwnAlpha(); }

    HudTestSystem m_hud;
    ZephraEngine::GUIWindow* m_container = nullptr;
    std::unique_ptr<CommentBox> m_box;
};

TEST_F(CommentBoxTest, StartsAsATransparentMirroredStrip)
{
    const ZephraEngine::GUIWindow& strip = *m_box->GetBackground().GetControl();
    EXPECT_EQ(m_container, strip.GetParent());
    EXPECT_FLOAT_EQ(704.0f, strip.GetPosition().y);
    EXPECT_FLOAT_EQ(1024.0f, strip.GetSize().x);
    EXPECT_FLOAT_EQ(0.0f, strip.GetOwnAlpha());
    EXPECT_TRUE(m_box->GetLabel().IsInscribable());
    EXPECT_FLOAT_EQ(1024.0f, m_box->GetLabel().GetSize().x);
    Step();
    EXPECT_FLOAT_EQ(0.0f, m_box->GetAlpha());
}

TEST_F(CommentBoxTest, FortyCharactersStayFiveSecondsFadingInAndOut)
{
    m_box->Show(kForty, 3.0f, true);
    EXPECT_FLOAT_EQ(5.0f, m_box->GetTimeLeft());
    // With text the label is inset 20 on each side: 1024 - 2 * 20 = 984.
    EXPECT_FLOAT_EQ(984.0f, m_box->GetLabel().GetSize().x);
    EXPECT_FLOAT_EQ(20.0f, m_box->GetLabel().GetPosition().x);
    EXPECT_EQ(kForty, m_box->GetLabel().GetText());
    Steps(10);
    // 10 frames of 20 ms are 0.2 s; fading in at 3 per second gives 0.6, and after 17 frames (0.34
    // s) alpha is clamped at 1.
    EXPECT_NEAR(0.6f, m_box->GetAlpha(), 1e-4f);
    EXPECT_NEAR(0.6f, LabelAlpha(), 1e-4f);
    Steps(7);
    EXPECT_FLOAT_EQ(1.0f, m_box->GetAlpha());
    // Opaque until 0.3 s remain.
    Steps(217);
    // 234 frames in all are 4.68 s, leaving 5 - 4.68 = 0.32 s.
    EXPECT_NEAR(0.32f, m_box->GetTimeLeft(), 1e-3f);
    EXPECT_FLOAT_EQ(1.0f, m_box->GetAlpha());
    Steps(6);
    // Six more frames leave 0.2 s; over the last 0.3 s alpha follows the time left, so 0.2 / 0.3
    // is about 0.67.
    EXPECT_NEAR(0.67f, m_box->GetAlpha(), 0.04f);
    EXPECT_FLOAT_EQ(m_box->GetAlpha(), m_box->GetBackground().GetColor().a);
    Steps(13);
    // Thirteen frames take the time below zero, so alpha is 0; the text is cleared one frame
    // later.
    EXPECT_FLOAT_EQ(0.0f, m_box->GetAlpha());
    Step();
    EXPECT_EQ(L"", m_box->GetLabel().GetText());
}

TEST_F(CommentBoxTest, AClickCutsOnlyAClickableHalfVisibleCommentWithOverASecondLeft)
{
    struct Case
    {
        const char* what;
        bool clickable;
        int framesBefore;
        bool cut;
    };
    // At 10 frames alpha is 0.6 and 4.8 s remain, so the click cuts to 0.3 s; at 7 frames alpha is
    // still under one half; at 205 frames only 5 - 4.1 = 0.9 s remain.
    const Case cases[] = {
        {"cut", true, 10, true},
        {"not clickable", false, 10, false},
        {"alpha under one half", true, 7, false},
        {"under a second left", true, 205, false},
    };
    for (const Case& c : cases)
    {
        m_box->Show(kForty, 3.0f, c.clickable);
        Steps(c.framesBefore);
        const float before = m_box->GetTimeLeft();
        Step(true);
        if (c.cut)
            EXPECT_FLOAT_EQ(0.3f, m_box->GetTimeLeft()) << c.what;
        else
            EXPECT_NEAR(before - 0.02f, m_box->GetTimeLeft(), 1e-4f) << c.what;
    }
}

TEST_F(CommentBoxTest, ShowReplacesAVisibleCommentFromTransparent)
{
    m_box->Show(L"first", 3.0f, true);
    Steps(30);
    m_box->Show(L"second one", 3.0f, false);
    EXPECT_FLOAT_EQ(0.0f, m_box->GetAlpha());
    EXPECT_FLOAT_EQ(0.0f, m_box->GetBackground().GetColor().a);
    // "second one" has ten characters: 3 + 10 * 0.05 = 3.5.
    EXPECT_FLOAT_EQ(3.5f, m_box->GetTimeLeft());
    EXPECT_FALSE(m_box->IsClickable());
    EXPECT_EQ(L"second one", m_box->GetLabel().GetText());
}

} // namespace
