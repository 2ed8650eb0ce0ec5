/*
 * Tests GUIGameCursorBase, which shows a registered GUI window at the mouse position in place of
 * the system cursor, forwards the selected resource id to the window's SetCursor, and falls back
 * to the system cursor when the ui_custom_cursors setting is 0. The fixture builds a
 * CursorRecorder to receive SetCursor calls and a cursor owned by the root window. In TearDown it
 * frees both and points Window::instance back at the system's own window. Tests register cursors
 * through AddTwo, drive frames through the system, and read the Win32 display counter through
 * DisplayCount.
 */
#include "tools/GUIGameCursorBase.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/Win32Input.h"
#include "compat/win32/WindowSystem.h"
#include "engine/core/Config.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls_DI8.h"
#include "engine/platform/Window_WinOS.h"
#include "engine/resources/ShaderDescriptor.h"
#include "tests/gui/GuiControlsSystem.h"

using namespace GUITools;
using namespace TestSupport;
using namespace ZephraEngine;

namespace
{

// The system cursor's display counter.
int DisplayCount()
{
    // ShowCursor returns the counter after its change, so showing then hiding leaves the counter
    // as it was. For example, a counter at -1 returns 0 here, and the function reports -1. A
    // negative value means the system cursor is hidden.
    const int count = ShowCursor(TRUE);
    ShowCursor(FALSE);
    return count - 1;
}

// Records every resource id passed to SetCursor, so tests can check which ids were sent and how
// often.
class CursorRecorder : public FakeWindow
{
public:
    using FakeWindow::FakeWindow;
    void SetCursor(std::int32_t cursorId) override { cursors.push_back(cursorId); }
    std::vector<std::int32_t> cursors;
};

class GUIGameCursorBaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_recorder = std::make_unique<CursorRecorder>(1024, 768, 1024, 768);
        m_cursor = std::make_unique<GUIGameCursorBase>(m_system.Manager().GetRootWindow());
        // The tracked setting takes its first value as unchanged.
        m_system.Gui().Resources().Settings().Update();
        m_system.Gui().Resources().Settings().EndFrame();
    }
    void TearDown() override
    {
        m_cursor.reset();
        m_recorder.reset();
        // Without this, Window::instance would still point at the freed recorder for the rest of
        // the system's life.
        Window::instance = &m_system.Window();
    }

    GUIWindow* MakeWindow()
    {
        // A default shader description and a 32 by 32 child of the root window; the height matters
        // for the hot-spot trace.
        const ShaderDescriptor plain;
        return m_system.Manager().CreateGUIWindow(Vector2(), Vector2{32, 32}, nullptr, &plain,
                                                  m_system.Manager().GetRootWindow());
    }
    // Registers cursors 1 and 2 (resources 107 and 108) and selects 1.
    void AddTwo()
    {
        m_first = MakeWindow();
        m_second = MakeWindow();
        // The hot spot (-8, 8) is what places the first window relative to the mouse in the
        // hot-spot test.
        m_cursor->AddCursor(m_first, Vector2{-8, 8}, 1, 107);
        m_cursor->AddCursor(m_second, Vector2{0, 0}, 2, 108);
        m_cursor->SetCursor(1);
    }
    void SwitchCustomCursors(const char* value)
    {
        Config& config = m_system.Gui().Resources().Settings();
        config.EndFrame();
        // EndFrame comes before SetValue so that the following Update reports the setting as
        // changed.
        config.SetValue("ui_custom_cursors", value);
        config.Update();
    }

    GuiControlsSystem m_system;
    std::unique_ptr<CursorRecorder> m_recorder;
    std::unique_ptr<GUIGameCursorBase> m_cursor;
    GUIWindow* m_first = nullptr;
    GUIWindow* m_second = nullptr;
};

TEST_F(GUIGameCursorBaseTest, StartsHiddenAndSelectsOnlyRegisteredIds)
{
    EXPECT_EQ(m_system.Manager().GetRootWindow(), m_cursor->GetOwner());
    EXPECT_FALSE(m_cursor->IsVisible());
    EXPECT_FALSE(m_system.Input().GetShowSystemCursor());
    // A new cursor hides the system cursor, which leaves the counter negative.
    EXPECT_LT(DisplayCount(), 0);
    // Update is expected to report nothing to do while the cursor is hidden and has no entries.
    EXPECT_FALSE(m_cursor->Update());

    // A requested id is not requested again, registered or not.
    m_cursor->SetCursor(7);
    EXPECT_EQ(7, m_cursor->GetRequestedId());
    // The id 7 is remembered as requested, but no entry exists for it yet.
    EXPECT_EQ(nullptr, m_cursor->GetCurrentEntry());
    AddTwo();
    // Selecting cursor 1 does not show its window while the cursor as a whole is invisible.
    EXPECT_FALSE(m_first->IsOwnVisible());
    EXPECT_EQ(107, m_cursor->GetCurrentEntry()->resourceId);

    m_cursor->SetVisible(true);
    EXPECT_TRUE(m_first->IsOwnVisible());
    m_cursor->SetCursor(2);
    EXPECT_FALSE(m_first->IsOwnVisible());
    EXPECT_TRUE(m_second->IsOwnVisible());
    // Unknown: the current cursor stays.
    m_cursor->SetCursor(9);
    EXPECT_EQ(108, m_cursor->GetCurrentEntry()->resourceId);
    EXPECT_TRUE(m_second->IsOwnVisible());

    // An id registered already keeps its first window; the other stays its
    // caller's, untouched, and the duplicate is logged.
    GUIWindow* spare = MakeWindow();
    const std::size_t windows = m_system.Manager().GetWindows().GetList().size();
    // The window count is unchanged, the spare window stays visible, entry 1 keeps its first
    // window and resource, and a log line is written.
    m_cursor->AddCursor(spare, Vector2(), 1, 200);
    EXPECT_EQ(windows, m_system.Manager().GetWindows().GetList().size());
    EXPECT_TRUE(spare->IsOwnVisible());
    EXPECT_EQ(m_first, m_cursor->GetCursors().at(1).record->window);
    EXPECT_EQ(107, m_cursor->GetCursors().at(1).resourceId);
    EXPECT_EQ(L"\n(GUIGameCursorBase::AddCursor): The cursor id 1 is taken already!",
              m_system.Gui().Resources().Log().Log().GetFrameMessages().back().text);

    m_cursor.reset();
    // The destructor removes the two windows it took over, while the rejected spare window stays
    // in the manager's list.
    EXPECT_EQ(windows - 2, m_system.Manager().GetWindows().GetList().size());
    const auto& list = m_system.Manager().GetWindows().GetList();
    EXPECT_NE(list.end(), std::find(list.begin(), list.end(), spare));
}

TEST_F(GUIGameCursorBaseTest, HotSpotPlacesTheWindowAndTheSystemCursorChangesOnce)
{
    AddTwo();
    m_cursor->SetVisible(true);
    m_system.MoveTo(100.0f, 200.0f);
    m_system.Frame();
    ASSERT_TRUE(m_cursor->Update());
    // The mouse point lies 8 right of the left edge and 8 below the top.
    EXPECT_EQ(XY(Vector2{92.0f, 176.0f}), XY(m_first->GetPosition()));
    m_cursor->Update();
    m_cursor->SetCursor(2);
    m_cursor->Update();
    // The repeated Update with no change sends nothing, so each id reaches the window exactly
    // once.
    EXPECT_EQ((std::vector<std::int32_t>{107, 108}), m_recorder->cursors);
}

TEST_F(GUIGameCursorBaseTest, CustomCursorsSwitchedBothWaysAtRunTime)
{
    AddTwo();
    m_cursor->SetVisible(true);
    m_cursor->Update();
    EXPECT_LT(DisplayCount(), 0);

    SwitchCustomCursors("0");
    // Turning custom cursors off hides the custom window, shows the system cursor, and keeps the
    // selected resource id on the system cursor.
    ASSERT_TRUE(m_cursor->Update());
    EXPECT_FALSE(m_cursor->IsCustomInUse());
    EXPECT_FALSE(m_first->IsOwnVisible());
    EXPECT_TRUE(m_system.Input().GetShowSystemCursor());
    EXPECT_GE(DisplayCount(), 0);
    EXPECT_EQ(107, m_recorder->cursors.back());

    SwitchCustomCursors("1");
    // Turning them back on reverses each of these effects.
    ASSERT_TRUE(m_cursor->Update());
    EXPECT_TRUE(m_cursor->IsCustomInUse());
    EXPECT_TRUE(m_first->IsOwnVisible());
    EXPECT_FALSE(m_system.Input().GetShowSystemCursor());
    EXPECT_LT(DisplayCount(), 0);
}

TEST_F(GUIGameCursorBaseTest, DisplayCounterStaysWithinTen)
{
    // Others may have moved the counter far out; both loops bring it back.
    for (int i = 0; i < 30; ++i)
        ShowCursor(TRUE);
    SwitchCustomCursors("0");
    // Worked: in round 0 the calls are SetVisible(false) then SetVisible(true), so the counter
    // must end at zero or above; in round 1 the last call is SetVisible(false), so it must end
    // below zero.
    for (int round = 0; round < 25; ++round)
    {
        m_cursor->SetVisible(round % 3 != 0);
        m_cursor->SetVisible(round % 2 == 0);
        EXPECT_GE(DisplayCount(), -10);
        EXPECT_LE(DisplayCount(), 10);
        EXPECT_EQ(round % 2 == 0, DisplayCount() >= 0);
    }
}

TEST(WindowCursor, UnregisteredNumberShowsTheArrowLoggedOnce)
{
    GuiControlsSystem system({.width = 640, .height = 480}, true);
    ASSERT_TRUE(system.Ok());
    Window_WinOS* window = system.RealWindow();
    // No image exists for 117, so both calls are expected to show the arrow, and the message must
    // appear only once.
    window->SetCursor(117);
    window->SetCursor(117);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), compat::CurrentCursor());
    int lines = 0;
    for (const auto& message : system.Gui().Resources().Log().Log().GetFrameMessages())
        lines += message.text.find(L"No cursor image for resource 117") != std::wstring::npos;
    EXPECT_EQ(1, lines);
}

} // namespace
