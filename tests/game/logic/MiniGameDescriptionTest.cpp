/*
 * Tests the mini-game banner. The fixture builds a MiniGameDescription over the HUD test system's
 * keeper and texts, inside a fresh empty parent window. Step advances one frame of 1/60 s and runs
 * the banner's Update between the frame's start and end. The tests check the banner's resting
 * place and title, its drop along the parabola y = a p² + b p from -100 to 0 with a 5-pixel
 * overshoot, and its reversal when hidden mid-way.
 */
#include "game/logic/MiniGameDescription.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneServices.h"
#include "tests/game/logic/HudTestSystem.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using TheGame::MiniGameDescription;

namespace
{

// y = a p^2 + b p through (1, -100) with a top of +5.
const double kA = -110.0 - 2.0 * std::sqrt(525.0);
// Passing through (1, -100) gives a + b = -100. A top of 5 gives -b²/(4a) = 5, so a² + 220a +
// 10000 = 0, whose root is a ≈ -155.8. That makes b ≈ 55.8.
const double kB = -100.0 - kA;

class MiniGameDescriptionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_hud.Ok());
        m_parent = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(nullptr);
        m_banner = std::make_unique<MiniGameDescription>(m_hud.Keeper(), m_hud.Texts(), m_parent);
    }
    void TearDown() override
    {
        m_banner.reset();
        // The banner is destroyed before the parent window it was built in.
        SceneTools::ReleaseGUIWindow(m_parent);
    }
    // One frame of 1/60 s.
    void Step()
    {
        m_hud.FrameMicro(16667);
        m_banner->Update();
        m_hud.EndFrame();
    }
    float Y() const { return m_banner->GetBackground().GetControl()->GetPosition().y; }
    bool Visible() const { return m_banner->GetContainer().IsOwnVisible(); }

    HudTestSystem m_hud;
    ZephraEngine::GUIWindow* m_parent = nullptr;
    std::unique_ptr<MiniGameDescription> m_banner;
};

TEST_F(MiniGameDescriptionTest, StartsHiddenWithTheTitle)
{
    EXPECT_FALSE(Visible());
    EXPECT_FLOAT_EQ(91.0f, m_banner->GetContainer().GetPosition().x);
    EXPECT_FLOAT_EQ(-1.0f, m_banner->GetContainer().GetPosition().y);
    EXPECT_EQ(L"Puzzle", m_banner->GetTitleLabel().GetText());
    EXPECT_NEAR(kA, m_banner->GetCurve().GetA(), 1e-4);
    EXPECT_NEAR(kB, m_banner->GetCurve().GetB(), 1e-4);
    // An empty description leaves the title.
    m_banner->SetText(L"");
    m_banner->SetShown(true);
    Step();
    EXPECT_EQ(L"Puzzle", m_banner->GetTitleLabel().GetText());
    EXPECT_TRUE(m_banner->GetTitleLabel().IsOwnVisible());
}

TEST_F(MiniGameDescriptionTest, DropsInAQuarterSecondPastItsPlaceByFivePixels)
{
    m_banner->SetText(L"Turn the rings");
    m_banner->SetShown(true);
    float highest = -1000.0f;
    float highestAt = 0.0f;
    float elapsed = 0.0f;
    float position = 1.0f;
    // The timers round a sixtieth of a second to whole milliseconds.
    for (int frame = 1; elapsed < 0.25f - 1e-4f; ++frame)
    {
        Step();
        const float step = ZephraEngine::TimerManager::instance->GetFrameTime();
        elapsed += step;
        position = std::max(0.0f, position - 4.0f * step);
        EXPECT_NEAR(position, m_banner->GetPosition(), 1e-5f) << frame;
        const double p = position;
        EXPECT_NEAR(kA * p * p + kB * p, Y(), 0.01) << frame;
        EXPECT_TRUE(Visible()) << frame;
        if (Y() > highest)
        {
            highest = Y();
            highestAt = elapsed;
        }
    }
    EXPECT_NEAR(5.0f, highest, 0.1f);
    EXPECT_NEAR(0.2f, highestAt, 0.02f);
    EXPECT_NEAR(0.0f, Y(), 0.02f);
    EXPECT_EQ(L"Turn the rings", m_banner->GetDescriptionLabel().GetText());
}

TEST_F(MiniGameDescriptionTest, TurningOffMidWayReversesAndHidesOnlyAtTheTop)
{
    m_banner->SetShown(true);
    for (int i = 0; i < 6; ++i)
        Step();
    const float position = m_banner->GetPosition();
    m_banner->SetShown(false);
    Step();
    // Hiding turns the motion around: one frame adds the same 4 per second that the drop took
    // away.
    EXPECT_NEAR(position + 4.0f * ZephraEngine::TimerManager::instance->GetFrameTime(),
                m_banner->GetPosition(), 1e-5f);
    int frames = 1;
    // The 20-frame limit stops the loop if the banner never hides.
    while (Visible() && frames < 20)
    {
        EXPECT_LE(m_banner->GetPosition(), 0.9999f);
        Step();
        ++frames;
    }
    EXPECT_GT(m_banner->GetPosition(), 0.9999f);
    // Six frames in, the position is about 1 - 6 x 0.0167 x 4 ≈ 0.6. Rising 0.4 at about 0.067 a
    // frame takes about six more frames.
    EXPECT_NEAR(6, frames, 1);
    // At p = 1 the curve gives a + b = -100, the hidden place.
    EXPECT_NEAR(-100.0f, Y(), 1e-3f);
}

} // namespace
