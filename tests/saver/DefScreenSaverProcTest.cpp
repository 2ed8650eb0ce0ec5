/*
 * Tests DefScreenSaverProc by registering a window class whose procedure passes every message to
 * it, then attaching a fresh window of that class to the saver in a chosen mode for each case.
 * Each case sends its messages synchronously and then looks for a WM_CLOSE in the window's queue
 * without removing it, so a case is judged only by whether a close was posted. Full-screen mode is
 * checked against input and near misses, preview and window modes against the same input, and the
 * last test dispatches the queue to see the close end the window.
 */
#include <gtest/gtest.h>

#include "compat/scrnsave/ScreenSaverRun.h"
#include "compat/scrnsave/ScrnSave.h"
#include "compat/win32/WindowSystem.h"
#include "tests/support/platform/SdlEvents.h"

// The default procedure's rules: what ends a full-screen saver, and that
// nothing but its window's end ends a preview.

using compat::SaverMode;

namespace
{

LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefScreenSaverProc(window, message, wParam, lParam);
}

struct DefScreenSaverProcTest : ::testing::Test
{
    DefScreenSaverProcTest()
    {
        TestSupport::UseHeadlessVideo();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = PassOn;
        windowClass.lpszClassName = L"DefaultProcedure";
        // The destructor unregisters the class, so each test's constructor registers the same name
        // afresh.
        EXPECT_NE(0, RegisterClassW(&windowClass));
    }
    ~DefScreenSaverProcTest() override
    {
        // The saver is detached before its window is destroyed, so it holds no handle to a window
        // that no longer exists.
        compat::AttachSaverWindow(SaverMode::Usage, nullptr);
        DestroyWindow(window);
        UnregisterClassW(L"DefaultProcedure", nullptr);
    }
    // The saver starts with the pointer at (10, 10) in its window.
    void Start(SaverMode mode)
    {
        // Each call replaces the window and attaches the saver again, so cases in one test do not
        // share a window.
        DestroyWindow(window);
        window = CreateWindowExW(0, L"DefaultProcedure", L"", WS_CAPTION, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, window);
        // The pointer is placed before attaching, so (10, 10) is the start that moves are measured
        // from: a first move to (15, 10) counts as 5 px.
        TestSupport::PlacePointer(compat::WindowIdOf(window), 10, 10);
        compat::AttachSaverWindow(mode, window);
        // Draining the queue drops whatever creation, placing and attaching posted, and any close
        // left from the previous case, so Closes sees only what its own messages caused.
        MSG stale{};
        while (PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE))
        {
        }
    }
    // Whether the messages made the saver post its WM_CLOSE.
    bool Closes(const std::vector<std::tuple<UINT, WPARAM, LPARAM>>& messages)
    {
        // SendMessageW runs the procedure before it returns, so any WM_CLOSE it posts is queued
        // before the peek below.
        for (const auto& [message, wParam, lParam] : messages)
            SendMessageW(window, message, wParam, lParam);
        MSG close{};
        // PM_NOREMOVE leaves the close in the queue; the next Start drains it.
        return PeekMessageW(&close, window, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != FALSE;
    }

    HWND window = nullptr;
};

} // namespace

TEST_F(DefScreenSaverProcTest, FullScreenEndsOnInputAndNotOnNearMisses)
{
    struct Case
    {
        const char* name;
        std::vector<std::tuple<UINT, WPARAM, LPARAM>> messages;
        bool closes;
    };
    // Distance is taken from the start, not from the last move: in "4 px each way" (14, 6) and
    // then (6, 14) are each 4 px off (10, 10) on both axes, though 8 px apart, and no close is
    // posted. Focus loss closes only after focus was gained.
    const Case cases[] = {
        {"key press", {{WM_KEYDOWN, 'A', 0}}, true},
        {"Alt (a system key)", {{WM_SYSKEYDOWN, VK_MENU, 0}}, true},
        {"left button", {{WM_LBUTTONDOWN, 0, 0}}, true},
        {"right button", {{WM_RBUTTONDOWN, 0, 0}}, true},
        {"middle button", {{WM_MBUTTONDOWN, 0, 0}}, true},
        {"5 px across",
         {{WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)}, {WM_MOUSEMOVE, 0, MAKELPARAM(15, 10)}},
         true},
        {"5 px up",
         {{WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)}, {WM_MOUSEMOVE, 0, MAKELPARAM(10, 5)}},
         true},
        // The start is where the pointer was, not the first move's place.
        {"a first move of 5 px", {{WM_MOUSEMOVE, 0, MAKELPARAM(15, 10)}}, true},
        {"focus lost after gained", {{WM_ACTIVATEAPP, TRUE, 0}, {WM_ACTIVATEAPP, FALSE, 0}}, true},
        // Near misses.
        {"key release", {{WM_KEYUP, 'A', 0}}, false},
        {"button release", {{WM_LBUTTONUP, 0, 0}}, false},
        {"a first move of 4 px", {{WM_MOUSEMOVE, 0, MAKELPARAM(14, 6)}}, false},
        {"4 px each way",
         {{WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)},
          {WM_MOUSEMOVE, 0, MAKELPARAM(14, 6)},
          {WM_MOUSEMOVE, 0, MAKELPARAM(6, 14)}},
         false},
        {"focus lost before gained", {{WM_ACTIVATEAPP, FALSE, 0}}, false},
        {"focus gained", {{WM_ACTIVATEAPP, TRUE, 0}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Start(SaverMode::FullScreen);
        EXPECT_EQ(c.closes, Closes(c.messages));
    }
}

TEST_F(DefScreenSaverProcTest, PreviewAndWindowIgnoreInput)
{
    for (const SaverMode mode : {SaverMode::Preview, SaverMode::Window})
    {
        Start(mode);
        // Even a move from (0, 0) to (500, 500), a key, a button and focus lost after gained post
        // no close in these modes.
        EXPECT_FALSE(Closes({{WM_KEYDOWN, 'A', 0},
                             {WM_LBUTTONDOWN, 0, 0},
                             {WM_MOUSEMOVE, 0, MAKELPARAM(0, 0)},
                             {WM_MOUSEMOVE, 0, MAKELPARAM(500, 500)},
                             {WM_ACTIVATEAPP, TRUE, 0},
                             {WM_ACTIVATEAPP, FALSE, 0}}));
    }
}

TEST_F(DefScreenSaverProcTest, CloseDestroysTheWindowAndIsPostedOnce)
{
    Start(SaverMode::FullScreen);
    SendMessageW(window, WM_KEYDOWN, 'A', 0);
    SendMessageW(window, WM_KEYDOWN, 'B', 0);
    MSG message{};
    int closes = 0;
    // Dispatching lets the queued WM_CLOSE reach the procedure; the loop stops once the window is
    // gone, and the count shows that two key presses post a single close.
    while (PeekMessageW(&message, window, 0, 0, PM_REMOVE))
    {
        closes += message.message == WM_CLOSE ? 1 : 0;
        DispatchMessageW(&message);
        if (!IsWindow(window))
            break;
    }
    EXPECT_EQ(1, closes);
    EXPECT_FALSE(IsWindow(window));
    // Cleared so the destructor does not destroy a handle that is already gone.
    window = nullptr;
}
