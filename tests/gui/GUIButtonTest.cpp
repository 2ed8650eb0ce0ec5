/*
 * Checks GUIButton and GUICheckBox frame by frame. Each Step puts the cursor over or away from the
 * control and may press, release or tap the left button. It then runs one frame and compares the
 * control's state number, pressed and clicked flags, and the sound groups played that frame.
 * States here are 0 normal, 1 hover, 2 pressed and 3 disabled; the check box adds 3 when checked
 * and reports 6 and 7 when disabled.
 */
#include "engine/gui/GUIButton.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIManager.h"
#include "tests/gui/GuiControlsSystem.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

enum class Mouse
{
    None,
    Down,
    Up,
    // Down and then Up in the same frame, both before it runs.
    Tap,
};

// One frame: where the cursor is, what the left button does, and what the
// button reports afterwards.
struct Step
{
    bool over;
    Mouse mouse;
    std::int32_t state;
    bool pressed;
    bool clicked;
    // Sound groups played during the frame, in play order.
    std::vector<std::string> sounds;
};

const std::string kSelect = "gui_default_button_select";
const std::string kClick = "gui_default_button_click";

class GUIButtonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_system.EnableSounds(
            {kSelect, kClick, "gui_default_check_box_select", "gui_default_check_box_click"});
    }

    GUIManager& Gui() { return m_system.Manager(); }

    void Run(GUIButton& button, const std::vector<Step>& steps)
    {
        // (150, 125) is inside the 100 x 50 button at (100, 100) and (600, 500) is outside it.
        // TakePlayedGroups empties the played list, so each step sees only its own frame's sounds.
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            const Step& step = steps[i];
            SCOPED_TRACE("frame " + std::to_string(i));
            if (step.over)
                m_system.MoveTo(150, 125);
            else
                m_system.MoveTo(600, 500);
            if (step.mouse == Mouse::Down || step.mouse == Mouse::Tap)
                m_system.Mouse(true);
            if (step.mouse == Mouse::Up || step.mouse == Mouse::Tap)
                m_system.Mouse(false);
            m_system.Frame();
            EXPECT_EQ(step.state, button.GetState());
            EXPECT_EQ(step.pressed, button.IsPressed());
            EXPECT_EQ(step.clicked, button.IsClicked());
            EXPECT_EQ(step.sounds, m_system.TakePlayedGroups());
            m_system.EndFrame();
        }
    }

    GUIButton* Button()
    {
        return Gui().CreateGUIButton({100, 100}, {100, 50}, nullptr, nullptr, nullptr);
    }

    GuiControlsSystem m_system;
};

TEST_F(GUIButtonTest, PressMoveOffComeBackAndRelease)
{
    // Moving off while held drops the state to normal but keeps it pressed; coming back restores
    // the pressed state without a sound.
    Run(*Button(), {
                       {false, Mouse::None, 0, false, false, {}},
                       {true, Mouse::None, 1, false, false, {kSelect}},
                       {true, Mouse::Down, 2, true, false, {kClick}},
                       {false, Mouse::None, 0, true, false, {}},
                       {true, Mouse::None, 2, true, false, {}},
                       // Released over it: clicked, and already hovering.
                       {true, Mouse::Up, 1, false, true, {}},
                       {true, Mouse::None, 1, false, false, {}},
                   });
}

TEST_F(GUIButtonTest, OnlyAPressThatBeganOverItAndEndsOverItClicks)
{
    Run(*Button(), {
                       {false, Mouse::None, 0, false, false, {}},
                       // Pressed outside, released over it.
                       {false, Mouse::Down, 0, false, false, {}},
                       {true, Mouse::None, 1, false, false, {kSelect}},
                       {true, Mouse::Up, 1, false, false, {}},
                       // Pressed over it, released away.
                       {true, Mouse::Down, 2, true, false, {kClick}},
                       {false, Mouse::Up, 0, false, false, {}},
                   });
}

TEST_F(GUIButtonTest, ATapPressesAndClicksInItsFrame)
{
    // A tap sounds the click before the select.
    Run(*Button(), {
                       {false, Mouse::None, 0, false, false, {}},
                       {true, Mouse::Tap, 1, false, true, {kClick, kSelect}},
                       {true, Mouse::None, 1, false, false, {}},
                   });
}

TEST_F(GUIButtonTest, MadeUnderTheCursorItStaysQuietAndDisabledItTakesNoPart)
{
    // Created under the cursor, the button hovers in its first frame without playing the select
    // sound.
    m_system.MoveTo(150, 125);
    GUIButton* button = Button();
    Run(*button, {{true, Mouse::None, 1, false, false, {}}});

    button->SetEnabled(false);
    EXPECT_EQ(0, button->GetRawState()) << "the state resets when enabling changes";
    Run(*button, {{true, Mouse::Tap, 3, false, false, {}}});
    // Update called directly, with the cursor over the button and both flags true, still returns
    // false while it is disabled.
    EXPECT_FALSE(button->Update({Vector2{150, 125}}, true, true));
    button->SetEnabled(true);
    Run(*button, {{true, Mouse::None, 1, false, false, {}}});
}

TEST_F(GUIButtonTest, AHoverSourceDecidesTheHover)
{
    GUIButton* button = Button();
    GUIWindow* source = Gui().CreateGUIWindow({500, 400}, {200, 200}, nullptr, nullptr, nullptr);
    // With a hover source, hover follows that window. Over the button but off the source stays 0,
    // while a tap at (600, 500), inside the source, clicks.
    button->SetHoverSource(source);
    Run(*button, {
                     {true, Mouse::None, 0, false, false, {}},
                     {false, Mouse::Tap, 1, false, true, {kClick, kSelect}},
                 });
}

TEST_F(GUIButtonTest, CheckBoxFlipsOnEveryClickAndReportsItsEightStates)
{
    GUICheckBox* box = Gui().CreateGUICheckBox({100, 100}, {100, 50}, nullptr, nullptr);
    const std::string select = "gui_default_check_box_select";
    const std::string click = "gui_default_check_box_click";
    // Clicking checks the box (hover 4). Pressing again gives 5 and moving off gives checked
    // normal 3. Releasing over it unchecks it back to hover 1 with a select sound.
    Run(*box, {
                  {false, Mouse::None, 0, false, false, {}},
                  {true, Mouse::None, 1, false, false, {select}},
                  {true, Mouse::Down, 2, true, false, {click}},
                  {true, Mouse::Up, 4, false, true, {}},
                  {true, Mouse::Down, 5, true, false, {click}},
                  {false, Mouse::None, 3, true, false, {}},
                  {true, Mouse::Up, 1, false, true, {select}},
              });
    EXPECT_FALSE(box->IsChecked());

    box->SetChecked(true);
    box->SetEnabled(false);
    EXPECT_EQ(7, box->GetState());
    box->SetChecked(false);
    EXPECT_EQ(6, box->GetState());
    box->SetChecked(true);
    box->SetEnabled(true);
    Run(*box, {{true, Mouse::None, 4, false, false, {}}});
}

} // namespace
