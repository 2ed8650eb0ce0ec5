/*
 * Tests GUISlider with a toddler button as its child and optional increase and decrease buttons.
 * The cases cover tick rounding and clamping while dragging, which axis the drag follows, and the
 * repeat timing of held step buttons. They also check the tick-count limits, where Render places
 * the toddler, and the sound groups given to the parts. Drag presses on the toddler where it was
 * last rendered, moves, then releases over three frames.
 */
#include "engine/gui/GUISlider.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "tests/gui/GuiControlsSystem.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

class GUISliderTest : public testing::Test
{
protected:
    // A 120 x 120 slider at (100, 100) with a 20 x 20 toddler parented to it; SetToddler links the
    // two.
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_slider = Gui().CreateGUISlider({100, 100}, {120, 120}, nullptr, nullptr);
        m_toddler = Gui().CreateGUIButton({0, 0}, {20, 20}, nullptr, nullptr, m_slider);
        m_slider->SetToddler(m_toddler);
    }

    GUIManager& Gui() { return m_system.Manager(); }

    // Presses on the toddler where it is drawn, then drags to (x, y).
    void Drag(float x, float y)
    {
        // Render first so the toddler's absolute position matches the current tick before the
        // press aims at its centre, 10 in from its 20 x 20 corner.
        Gui().Render();
        const Vector2 at = m_toddler->GetAbsolutePosition();
        m_system.MoveTo(at.x + 10, at.y + 10);
        m_system.Mouse(true);
        m_system.Frame();
        m_system.EndFrame();
        m_system.MoveTo(x, y);
        m_system.Frame();
        m_system.EndFrame();
        m_system.Mouse(false);
        m_system.Frame();
        m_system.EndFrame();
    }

    GuiControlsSystem m_system;
    GUISlider* m_slider = nullptr;
    GUIButton* m_toddler = nullptr;
};

TEST_F(GUISliderTest, DraggingRoundsTheFractionAtOneHalf)
{
    // A = (110, 110) absolute, a span of 100 along x.
    m_slider->SetToddlerMaximum({100, 0});
    const struct
    {
        std::uint32_t count;
        float x;
        std::uint32_t tick;
    } cases[] = {
        {5, 172, 2},             // 0.62: 2.48
        {5, 173, 3},             // 0.63: 2.52
        {3, 135, 1},             // 0.25: exactly 0.5
        {3, 134, 0}, {5, 50, 0}, // clamped below
        {5, 400, 4},             // and above
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        m_slider->SetTickCount(c.count);
        m_slider->SetTick(0);
        Drag(c.x, 300);
        EXPECT_EQ(c.tick, m_slider->GetTick());
    }
}

TEST_F(GUISliderTest, TheLongerSpanChoosesTheAxisAndEqualSpansAreVertical)
{
    // Eleven ticks make the fraction count in tenths, so 0.8 gives tick 8, 0.3 gives tick 3, and
    // inverted 0.8 gives 10 - 8 = 2.
    m_slider->SetTickCount(11);
    const struct
    {
        const char* name;
        Vector2 maximum;
        bool inverted;
        std::uint32_t tick;
    } cases[] = {
        // The cursor is 0.8 along x and 0.3 along y of a 100 span.
        {"horizontal", {100, 0}, false, 8},
        {"vertical", {0, 100}, false, 3},
        {"equal spans", {100, 100}, false, 3},
        {"inverted", {100, 0}, true, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_slider->SetToddlerMaximum(c.maximum);
        m_slider->SetInverted(c.inverted);
        m_slider->SetTick(c.inverted ? 10 : 0);
        Drag(190, 140);
        EXPECT_EQ(c.tick, m_slider->GetTick());
    }
}

TEST_F(GUISliderTest, HeldStepButtonsRepeatEveryPeriodInSignedSteps)
{
    GUIButton* increase = Gui().CreateGUIButton({0, 0}, {20, 20}, nullptr, nullptr, nullptr);
    GUIButton* decrease = Gui().CreateGUIButton({40, 0}, {20, 20}, nullptr, nullptr, nullptr);
    m_slider->SetIncreaseButton(increase);
    m_slider->SetDecreaseButton(decrease);
    m_slider->SetTickCount(40);

    // The cursor at (10, 10) is over the increase button, which spans 0 to 20; the decrease button
    // spans 40 to 60.
    m_system.MoveTo(10, 10);
    m_system.Mouse(true);
    std::vector<std::uint32_t> ticks;
    for (int frame = 0; frame < 16; ++frame)
    {
        m_system.Frame(20);
        ticks.push_back(m_slider->GetTick());
        EXPECT_TRUE(m_slider->IsPressed());
        m_system.EndFrame();
    }
    // One step at once, then one each time the summed 20 ms frames pass
    // another 0.15 s: at 0.16 s, and at 0.32 s (0.30 is not past it).
    const std::vector<std::uint32_t> expected = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3};
    EXPECT_EQ(expected, ticks);

    // Releasing resets the repeat timer to 0 and clears the pressed state, so the next press steps
    // at once.
    m_system.Mouse(false);
    m_system.Frame(20);
    m_system.EndFrame();
    EXPECT_EQ(0.0f, m_slider->GetRepeatTimer());
    EXPECT_FALSE(m_slider->IsPressed());

    // A step of 5 below tick 3 stops at 0 instead of wrapping to the top.
    m_slider->SetStep(5);
    m_system.MoveTo(50, 10);
    m_system.Mouse(true);
    m_system.Frame(20);
    EXPECT_EQ(0u, m_slider->GetTick());
    m_system.EndFrame();
    // Inverted, the decrease button raises the tick, up to the last one.
    m_slider->SetInverted(true);
    m_slider->SetTick(37);
    // A frame with the button released is needed first, so the following press counts as new. 37 +
    // 5 then clamps to 39, the last tick of 40.
    m_system.Mouse(false);
    m_system.Frame(20);
    m_system.EndFrame();
    m_system.Mouse(true);
    m_system.Frame(20);
    EXPECT_EQ(39u, m_slider->GetTick());
    m_system.EndFrame();
}

TEST_F(GUISliderTest, TickCountStaysAtLeastTwoAndKeepsTheTickInside)
{
    // A count below 2 is raised to 2, and shrinking the count from 10 to 4 pulls tick 7 down to 3,
    // the new last tick.
    m_slider->SetTickCount(1);
    EXPECT_EQ(2u, m_slider->GetTickCount());
    m_slider->SetTickCount(10);
    m_slider->SetTick(7);
    m_slider->SetTickCount(4);
    EXPECT_EQ(3u, m_slider->GetTick());
}

TEST_F(GUISliderTest, RenderPlacesTheToddlerAtItsTick)
{
    m_slider->SetToddlerMinimum({10, 5});
    m_slider->SetToddlerMaximum({90, 5});
    // Five ticks spread x from 10 to 90 in steps of 20, so tick 1 sits at 30, and inverted tick 1
    // sits where tick 3 would, at 70.
    m_slider->SetTickCount(5);
    const struct
    {
        std::uint32_t tick;
        bool inverted;
        float x;
    } cases[] = {{0, false, 10}, {1, false, 30}, {4, false, 90}, {1, true, 70}};
    for (const auto& c : cases)
    {
        m_slider->SetTick(c.tick);
        m_slider->SetInverted(c.inverted);
        m_slider->Render();
        EXPECT_EQ(XY({c.x, 5}), XY(m_toddler->GetPosition())) << c.tick;
    }
}

TEST_F(GUISliderTest, PartsTakeTheSliderSoundGroups)
{
    // Both the toddler and a step button get their sounds from the slider's groups once attached,
    // not from their own defaults.
    GUIButton* button = Gui().CreateGUIButton({0, 0}, {20, 20}, nullptr, nullptr, nullptr);
    m_slider->SetIncreaseButton(button);
    EXPECT_EQ("gui_default_slider_toddler_select", m_toddler->GetSelectSound());
    EXPECT_EQ("gui_default_slider_toddler_click", m_toddler->GetClickSound());
    EXPECT_EQ("gui_default_scroll_navigation_select", button->GetSelectSound());
    EXPECT_EQ("gui_default_scroll_navigation_click", button->GetClickSound());
}

} // namespace
