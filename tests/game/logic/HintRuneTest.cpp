/*
 * Exercises the rune rings the UI makes with AddHintRune in its rune container, updating the UI in
 * 20 ms frames counted from the test's start. A ring starts wide, closes onto its target radius,
 * holds, then opens again while its runes fade, and it turns all the while. The tests trace these
 * phases at fixed times and check that each rune's custom transform puts it on the circle facing
 * along it. They also check that finished rings leave the UI in the order they were added, and how
 * many random numbers a ring draws.
 */
#include "game/logic/HintRune.h"

#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "game/logic/UI.h"
#include "tests/game/logic/HudTestSystem.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using TheGame::HintRune;
using TheGame::UI;
using ZephraEngine::Vector2;

namespace
{

class HintRuneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_hud.Ok());
        m_ui = m_hud.MakeUI();
    }
    void TearDown() override { m_ui.reset(); }

    // The UI holds each ring in a unique_ptr, so the returned reference stays valid while more
    // rings are added, until the UI drops that ring.
    HintRune& Add(Vector2 point, float size)
    {
        return m_ui->AddHintRune(point, size, m_ui->GetRuneContainer());
    }
    // Frames of 20 ms up to that many seconds since the start.
    void RunTo(float seconds)
    {
        // m_frames keeps counting across calls, so asking for a time earlier than the frames
        // already run does nothing. The target rounds to the nearest whole frame.
        const int target = static_cast<int>(seconds / 0.02f + 0.5f);
        for (; m_frames < target; ++m_frames)
        {
            m_hud.Frame(20);
            m_ui->Update(false, false, false);
            m_hud.EndFrame();
        }
        // Records the exact time reached, which is a whole number of frames: RunTo(4.26f) stops
        // after 213 frames, at 4.26 s.
        m_elapsed = static_cast<float>(m_frames) * 0.02f;
    }

    HudTestSystem m_hud;
    std::unique_ptr<UI> m_ui;
    int m_frames = 0;
    float m_elapsed = 0.0f;
};

TEST_F(HintRuneTest, StartsAtTheFarthestEdgeAndNeverAimsBelowEighty)
{
    HintRune& rune = Add({100.0f, 600.0f}, 79.0f);
    // The start radius comes from the point, not the size: (100, 600) gives 924 here, and (900,
    // 700) gives 900 below.
    EXPECT_FLOAT_EQ(924.0f, rune.GetStartRadius());
    // The target is the size raised to at least 80: 79 becomes 80, while 120 below is kept as it
    // is.
    EXPECT_FLOAT_EQ(80.0f, rune.GetTargetRadius());
    EXPECT_TRUE(rune.IsActive());
    EXPECT_EQ(m_ui->GetRuneContainer(), rune.GetWindow()->GetParent());
    EXPECT_EQ(HintRune::kGuiLayer, rune.GetWindow()->GetLayer());
    EXPECT_FLOAT_EQ(900.0f, Add({900.0f, 700.0f}, 120.0f).GetStartRadius());
    EXPECT_FLOAT_EQ(120.0f, m_ui->GetHintRunes().back()->GetTargetRadius());
}

TEST_F(HintRuneTest, TheRingClosesHoldsAndOpensWhileFading)
{
    HintRune& rune = Add({100.0f, 600.0f}, 200.0f);
    RunTo(0.2f);
    // After 10 frames the alpha is 0.4, which is 0.2 s of fading in at two per second.
    EXPECT_NEAR(0.4f, rune.GetRunes()[0]->GetColor().a, 1e-4f);
    RunTo(1.0f);
    EXPECT_EQ(HintRune::PHASE_CLOSING, rune.GetPhase());
    // At 1.0 s the radius is midway between the start of 924 and the target of 200, which is 562.
    EXPECT_NEAR(0.5f * 924.0f + 0.5f * 200.0f, rune.GetRadius(), 0.05f);
    EXPECT_FLOAT_EQ(1.0f, rune.GetRunes()[19]->GetColor().a);
    RunTo(3.0f);
    EXPECT_EQ(HintRune::PHASE_HOLDING, rune.GetPhase());
    EXPECT_NEAR(200.0f, rune.GetRadius(), 0.05f);
    RunTo(4.26f);
    // Fading out at two per second since 3.98 s leaves an alpha of 1 − 2 × 0.28 = 0.44, as checked
    // below.
    EXPECT_EQ(HintRune::PHASE_OPENING, rune.GetPhase());
    // The fade-out began with the phase, 0.28 s ago.
    EXPECT_NEAR(0.44f, rune.GetRunes()[5]->GetColor().a, 1e-3f);
    RunTo(4.5f);
    // The expected radius is 0.5 × 200 + 0.5 × 462 = 331.
    EXPECT_NEAR(0.5f * 200.0f + 0.5f * 924.0f / 2.0f, rune.GetRadius(), 0.5f);
    // At 0.52 s into the fade-out the alpha has reached zero and stays there.
    EXPECT_FLOAT_EQ(0.0f, rune.GetRunes()[5]->GetColor().a);
    // The angle grows by 3 radians for each second of frames, giving 13.5 at 4.5 s.
    EXPECT_NEAR(3.0f * 4.5f, rune.GetAngle(), 1e-3f);
}

TEST_F(HintRuneTest, RunesSitOnTheCircleAlongIt)
{
    HintRune& rune = Add({400.0f, 300.0f}, 150.0f);
    RunTo(1.3f);
    const float radius = rune.GetRadius();
    const float angle = rune.GetAngle();
    // The angle step below is 2π / 20, so the loop expects kRunes to be 20.
    for (std::size_t i = 0; i < HintRune::kRunes; ++i)
    {
        const ZephraEngine::GUIWindow& window = *rune.GetRunes()[i]->GetControl();
        ASSERT_TRUE(window.HasCustomTransform());
        const ZephraEngine::Matrix4& m = window.GetCustomTransform();
        // The unit quad's centre and its right edge's middle.
        const ZephraEngine::Vector3 centre = TransformPoint(m, {0.5f, 0.5f, 0.0f});
        // The point (1, 0.5) lies half a unit along the quad's x axis from its centre. The checks
        // below expect it 32 units along the tangent (−sin a, cos a), so the quad's x axis is
        // scaled to 64.
        const ZephraEngine::Vector3 right = TransformPoint(m, {1.0f, 0.5f, 0.0f});
        // Rune i sits at the ring's angle plus i twentieths of a turn.
        const double a = static_cast<double>(angle) + 2.0 * std::numbers::pi / 20.0 * i;
        EXPECT_NEAR(400.0 + radius * std::cos(a), centre.x, 0.01) << i;
        EXPECT_NEAR(300.0 + radius * std::sin(a), centre.y, 0.01) << i;
        // A quarter turn past the radius: the picture's x axis runs along
        // the circle.
        EXPECT_NEAR(32.0 * -std::sin(a), right.x - centre.x, 0.01) << i;
        EXPECT_NEAR(32.0 * std::cos(a), right.y - centre.y, 0.01) << i;
    }
}

TEST_F(HintRuneTest, FinishedRingsGoInTheirFinishingUpdateInOrder)
{
    HintRune& first = Add({100.0f, 100.0f}, 90.0f);
    RunTo(1.0f);
    Add({500.0f, 300.0f}, 90.0f);
    Add({600.0f, 400.0f}, 90.0f);
    ASSERT_EQ(3u, m_ui->GetHintRunes().size());
    EXPECT_EQ(&first, m_ui->GetHintRunes().front().get());
    // Steps one frame at a time: m_elapsed is always a whole number of frames, so adding 0.02 s
    // and rounding adds exactly one frame.
    while (m_ui->GetHintRunes().size() == 3)
        RunTo(m_elapsed + 0.02f);
    // The first went in the update that ended it.
    EXPECT_NEAR(5.0f, m_elapsed, 0.021f);
    EXPECT_EQ(2u, m_ui->GetHintRunes().size());
    // The two later rings were added at 1.0 s, so by 6.1 s they have run their course too and are
    // gone.
    RunTo(6.1f);
    EXPECT_TRUE(m_ui->AreHintRunesEmpty());
}

TEST_F(HintRuneTest, OddRunesRestOnTheLastFrameAndEachStartDrawsTenRandomFrames)
{
    // Fixing the seed lets the number of draws below be read back from it.
    ZephraEngine::SetRandomSeed(1234);
    HintRune& rune = Add({300.0f, 300.0f}, 100.0f);
    // Ten at construction and ten at the start.
    std::uint32_t expected = 1234;
    // The expected seed is twenty steps of x × 1664525 + 1013904223, one step per draw, wrapping
    // modulo 2^32 in the uint32_t.
    for (int i = 0; i < 20; ++i)
        expected = expected * 1664525u + 1013904223u;
    EXPECT_EQ(expected, ZephraEngine::GetRandomSeed());
    const ZephraEngine::AnimationControl* animation = rune.GetRunes()[1]->GetAnimation();
    ASSERT_NE(nullptr, animation);
    // Rune 1, an odd rune, has its animation stopped and marked finished rather than playing.
    EXPECT_FALSE(animation->playing);
    EXPECT_TRUE(animation->finished);
    // The rune picture's frames are shared: the last rune set wins.
    EXPECT_FLOAT_EQ(static_cast<float>(kRuneFrames - 1), rune.GetRunes()[19]->GetAnimation()->time);
}

} // namespace
