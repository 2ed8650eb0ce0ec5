/*
 * Drives a HintArrowsManager built on a fresh parent GUI window inside a HUD test system, and
 * steps it in 20 ms frames where each Update sits between the HUD's Frame and EndFrame. The tests
 * check which names map to which arrow and where a shown arrow is placed and parented. They also
 * check how its alpha rises and falls over time, and that an arrow still on screen or still fading
 * refuses a new one until it is cleared.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/logic/HintArrowsManager.h"
#include "scenes/SceneServices.h"
#include "tests/game/logic/HudTestSystem.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using TheGame::HintArrowsManager;
using ZephraEngine::Vector2;

namespace
{

class HintArrowsTest : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test goes on with a HUD that
    // failed to start.
    void SetUp() override
    {
        ASSERT_TRUE(m_hud.Ok());
        m_parent = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(nullptr);
        m_arrows = std::make_unique<HintArrowsManager>(m_hud.Keeper(), m_parent);
    }
    // The manager is destroyed before the parent window, so it never outlives the window its
    // arrows hang on.
    void TearDown() override
    {
        m_arrows.reset();
        SceneTools::ReleaseGUIWindow(m_parent);
    }
    // Whole frames of 20 ms.
    void RunFor(float seconds)
    {
        // Rounds to the nearest whole frame: 0.24 s gives 12.0 + 0.5, so 12 frames. Without the
        // half, float error in 0.24f / 0.02f could truncate the count to 11.
        const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i)
        {
            m_hud.Frame(20);
            m_arrows->Update();
            m_hud.EndFrame();
        }
    }

    HudTestSystem m_hud;
    ZephraEngine::GUIWindow* m_parent = nullptr;
    std::unique_ptr<HintArrowsManager> m_arrows;
};

TEST_F(HintArrowsTest, EachDirectionShowsItsPictureAndTheRestNone)
{
    // ARROW_COUNT marks a name that has no arrow, and "arrow_into" shares ARROW_UP with
    // "arrow_up".
    const std::pair<const char*, HintArrowsManager::Arrow> table[] = {
        {"arrow_left", HintArrowsManager::ARROW_LEFT},
        {"arrow_right", HintArrowsManager::ARROW_RIGHT},
        {"arrow_up", HintArrowsManager::ARROW_UP},
        {"arrow_down", HintArrowsManager::ARROW_DOWN},
        {"arrow_into", HintArrowsManager::ARROW_UP},
        {"arrow_forward", HintArrowsManager::ARROW_FORWARD},
        {"arrow_back", HintArrowsManager::ARROW_BACK},
        {"arrow_right_up", HintArrowsManager::ARROW_RIGHT_UP},
        {"arrow_right_down", HintArrowsManager::ARROW_RIGHT_DOWN},
        {"arrow_left_up", HintArrowsManager::ARROW_LEFT_UP},
        {"arrow_left_down", HintArrowsManager::ARROW_COUNT},
        {"default", HintArrowsManager::ARROW_COUNT},
        {"", HintArrowsManager::ARROW_COUNT},
    };
    for (const auto& [name, arrow] : table)
    {
        EXPECT_EQ(arrow, HintArrowsManager::ArrowFor(name)) << name;
        GameTools::Sprite2D* shown = m_arrows->ShowArrow(name, {300.0f, 200.0f});
        if (arrow == HintArrowsManager::ARROW_COUNT)
        {
            EXPECT_EQ(nullptr, shown) << name;
            continue;
        }
        // The returned sprite is the manager's own arrow for that direction, so its address
        // matches GetArrow.
        ASSERT_EQ(&m_arrows->GetArrow(arrow), shown) << name;
        const ZephraEngine::GUIWindow& window = *shown->GetControl();
        EXPECT_EQ(m_parent, window.GetParent());
        EXPECT_EQ(HintArrowsManager::kGuiLayer, window.GetLayer());
        EXPECT_TRUE(window.IsOwnVisible());
        // Centred on the point.
        EXPECT_FLOAT_EQ(300.0f, window.GetPosition().x + window.GetSize().x / 2.0f) << name;
        EXPECT_FLOAT_EQ(200.0f, window.GetPosition().y + window.GetSize().y / 2.0f) << name;
        // These 200 frames outlast the whole fade-in, hold and fade-out, so the next row starts
        // with no current arrow. If an arrow were still current, that row's ShowArrow would be
        // refused.
        RunFor(4.0f);
        EXPECT_EQ(nullptr, m_arrows->GetCurrent()) << name;
    }
    // The mirrored pictures are the left ones, turned.
    const Vector2 left = m_arrows->GetArrow(HintArrowsManager::ARROW_LEFT).GetControl()->GetSize();
    EXPECT_FLOAT_EQ(128.0f, left.x);
    EXPECT_FLOAT_EQ(64.0f, left.y);
    EXPECT_FLOAT_EQ(192.0f,
                    m_arrows->GetArrow(HintArrowsManager::ARROW_BACK).GetControl()->GetSize().y);
}

TEST_F(HintArrowsTest, AnArrowFadesInStaysAndFadesOutAndBlocksTheNext)
{
    GameTools::Sprite2D* arrow = m_arrows->ShowArrow("arrow_back", {100.0f, 100.0f});
    ASSERT_NE(nullptr, arrow);
    // After 12 frames the alpha is 0.48, which is 0.24 s of fading in at two per second; the
    // sprite colour and its window agree.
    RunFor(0.24f);
    EXPECT_NEAR(0.48f, arrow->GetColor().a, 1e-4f);
    EXPECT_NEAR(0.48f, arrow->GetControl()->GetOwnAlpha(), 1e-4f);
    // At 2.98 s from the start the arrow is fully opaque.
    RunFor(2.74f);
    EXPECT_FLOAT_EQ(1.0f, arrow->GetColor().a);
    // At 3.18 s it no longer counts as showing, but it stays current while it fades, and a new
    // arrow is refused.
    RunFor(0.2f);
    EXPECT_FALSE(m_arrows->IsShowing());
    EXPECT_EQ(nullptr, m_arrows->ShowArrow("arrow_left", {0.0f, 0.0f}));
    EXPECT_EQ(arrow, m_arrows->GetCurrent());
    // By 3.58 s it has faded to zero and is cleared, so the next ShowArrow succeeds.
    RunFor(0.4f);
    EXPECT_EQ(nullptr, m_arrows->GetCurrent());
    EXPECT_FLOAT_EQ(0.0f, arrow->GetColor().a);
    EXPECT_NE(nullptr, m_arrows->ShowArrow("arrow_left", {0.0f, 0.0f}));
}

// The timers give at least a millisecond; the shortest frame they allow
// must not drop the arrow before it is seen.
TEST_F(HintArrowsTest, AVeryShortFirstFrameKeepsTheArrow)
{
    GameTools::Sprite2D* arrow = m_arrows->ShowArrow("arrow_up", {100.0f, 100.0f});
    // A single 1 ms frame, the shortest the timers allow.
    m_hud.Frame(1);
    m_arrows->Update();
    m_hud.EndFrame();
    EXPECT_EQ(arrow, m_arrows->GetCurrent());
    // The 1 ms frame adds about 0.001 s to the elapsed time and nothing more.
    EXPECT_LT(m_arrows->GetElapsed(), 0.0011f);
    RunFor(0.5f);
    // Another 25 frames take the elapsed time just past 0.5 s, where fading in at two per second
    // reaches full.
    EXPECT_FLOAT_EQ(1.0f, arrow->GetColor().a);
}

} // namespace
