#include <array>
#include <cstddef>

#include <gtest/gtest.h>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUITextLabel.h"
#include "scenes/SceneServices.h"
#include "tests/gui/GuiControlsSystem.h"

namespace
{

using ZephraEngine::GUIWindow;

// Every kind of control goes back out of its own pool: a button left in
// its pool after its hover window was released would read that window on
// the next GUI update.
TEST(ReleaseGUIWindow, EachKindLeavesItsPoolAndTheGuiRunsOn)
{
    TestSupport::GuiControlsSystem system;
    ASSERT_TRUE(system.Ok());
    ZephraEngine::GUIManager& gui = system.Manager();
    const std::array<std::size_t, 6> before = TestSupport::GuiPoolSizes(gui);

    GUIWindow* parent = gui.CreateEmptyGUIWindow(nullptr);
    ZephraEngine::GUIButton* button =
        gui.CreateGUIButton({10.0f, 10.0f}, {64.0f, 64.0f}, nullptr, nullptr, parent);
    GUIWindow* hover = gui.CreateGUIWindow({0.0f, 0.0f}, {64.0f, 64.0f}, nullptr, nullptr, button);
    button->SetHoverSource(hover);
    GUIWindow* const controls[] = {
        gui.CreateGUICheckBox({0.0f, 0.0f}, {8.0f, 8.0f}, nullptr, nullptr),
        gui.CreateGUISlider({0.0f, 0.0f}, {8.0f, 8.0f}, nullptr, nullptr),
        gui.CreateGUITextLabel({0.0f, 0.0f}, {8.0f, 8.0f}, parent),
        gui.CreateGUIEditBox({0.0f, 0.0f}, {8.0f, 8.0f}, nullptr, nullptr, parent),
    };

    SceneTools::ReleaseGUIWindow(hover);
    SceneTools::ReleaseGUIWindow(button);
    system.MoveTo(20.0f, 20.0f);
    system.Frame();
    for (GUIWindow* control : controls)
        SceneTools::ReleaseGUIWindow(control);
    SceneTools::ReleaseGUIWindow(parent);
    system.Frame();
    EXPECT_EQ(before, TestSupport::GuiPoolSizes(gui));

    // Released twice, or never made by the manager: left alone.
    SceneTools::ReleaseGUIWindow(nullptr);
    GUIWindow* kept = gui.CreateEmptyGUIWindow(nullptr);
    SceneTools::ReleaseGUIWindow(kept);
    EXPECT_EQ(before, TestSupport::GuiPoolSizes(gui));
}

} // namespace
