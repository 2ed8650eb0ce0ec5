#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/Win32Window.h"
#include "compat/win32/WindowSystem.h"
#include "tests/support/FakeClock.h"
#include "tests/support/platform/SdlEvents.h"

// The window stand-in's timers, quit message, creation and destruction
// messages, mouse messages and host windows.

using namespace TestSupport;

namespace
{

// Every message the procedure received, in order; emptied by the fixture and between steps of a
// test.
std::vector<MSG> g_seen;
// What Recorder returns for WM_CREATE; -1 makes window creation fail in
// CreateAndDestroyReachTheProcedureOnce.
LRESULT g_createAnswer = 0;
// When non-null, Recorder destroys this window from inside its WM_DESTROY handling, to test a
// nested destroy.
HWND g_destroyDuring = nullptr;

LRESULT Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before anything else, so even a WM_CREATE answered without DefWindowProcW appears
    // in g_seen; the MSG's time and point stay zero.
    g_seen.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
    if (message == WM_CREATE)
        return g_createAnswer;
    if (message == WM_DESTROY && g_destroyDuring != nullptr)
        DestroyWindow(g_destroyDuring);
    return DefWindowProcW(window, message, wParam, lParam);
}

struct WindowStandInMessages : ::testing::Test
{
    WindowStandInMessages()
    {
        UseHeadlessVideo();
        // The globals outlive each test, so they are reset before the class is registered and the
        // first window is made.
        g_seen.clear();
        g_createAnswer = 0;
        g_destroyDuring = nullptr;
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Recorder;
        windowClass.lpszClassName = L"MessageRecorder";
        EXPECT_NE(0, RegisterClassW(&windowClass));
        window = Create(WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 320, 200);
        // Creating the window can queue SDL events and messages; flushing and draining them, then
        // clearing the log, lets each test start from an empty queue.
        FlushSdlEvents();
        Drain();
        g_seen.clear();
    }
    ~WindowStandInMessages() override
    {
        // Timer failure is a process-wide switch; turning it off here keeps one test's setting
        // from failing a later test's SetTimer calls.
        compat::SetTimerFailure(false);
        DestroyWindow(window);
        // The class is unregistered after its window is gone, so the next fixture's RegisterClassW
        // of the same name can succeed.
        UnregisterClassW(L"MessageRecorder", nullptr);
        Drain();
    }

    static HWND Create(DWORD style, HWND parent, int x, int y, int width, int height)
    {
        return CreateWindowExW(0, L"MessageRecorder", L"", style, x, y, width, height, parent,
                               nullptr, nullptr, nullptr);
    }
    // Takes everything waiting, timers included; the messages taken.
    static std::vector<MSG> Drain()
    {
        std::vector<MSG> taken;
        MSG message{};
        // DispatchMessageW runs each message through its window's procedure as it is taken, so the
        // returned list and g_seen both fill.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            taken.push_back(message);
            DispatchMessageW(&message);
        }
        return taken;
    }
    static int CountOf(const std::vector<MSG>& messages, UINT kind)
    {
        int count = 0;
        for (const MSG& message : messages)
            count += message.message == kind ? 1 : 0;
        return count;
    }

    FakeClock clock{5000000000ull};
    HWND window = nullptr;
};

} // namespace

TEST_F(WindowStandInMessages, TimerTicksOnlyWhenDueAndLateTicksCollapseIntoOne)
{
    // A 10 ms timer with id 7: after 9 ms nothing is due, and at exactly 10 ms one WM_TIMER
    // arrives, carrying the id in wParam.
    EXPECT_EQ(7u, SetTimer(window, 7, 10, nullptr));
    clock.AdvanceMilliseconds(9);
    EXPECT_EQ(0, CountOf(Drain(), WM_TIMER));
    clock.AdvanceMilliseconds(1);
    std::vector<MSG> taken = Drain();
    ASSERT_EQ(1, CountOf(taken, WM_TIMER));
    EXPECT_EQ(7u, taken[0].wParam);
    EXPECT_EQ(window, taken[0].hwnd);
    // Fifty periods late: one tick, and the next a whole period later.
    clock.AdvanceMilliseconds(500);
    EXPECT_EQ(1, CountOf(Drain(), WM_TIMER));
    clock.AdvanceMilliseconds(9);
    EXPECT_EQ(0, CountOf(Drain(), WM_TIMER));

    // Once KillTimer removes the id, a second kill fails and no tick comes even 100 ms later.
    EXPECT_TRUE(KillTimer(window, 7));
    EXPECT_FALSE(KillTimer(window, 7));
    clock.AdvanceMilliseconds(100);
    EXPECT_EQ(0, CountOf(Drain(), WM_TIMER));
}

TEST_F(WindowStandInMessages, PostedMessagesComeBeforeTimerAndQuitLast)
{
    // The timer is already due (20 ms for a 10 ms period) when the user message and the quit are
    // posted. GetMessageW still hands out the posted message first, then WM_QUIT with exit code 3
    // in wParam and a false return, and only then the timer.
    SetTimer(window, 1, 10, nullptr);
    clock.AdvanceMilliseconds(20);
    PostMessageW(window, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG message{};
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(WM_USER, message.message);
    EXPECT_FALSE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(WM_QUIT, message.message);
    EXPECT_EQ(3u, message.wParam);
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0)) << "the quit is taken once";
    EXPECT_EQ(WM_TIMER, message.message);
}

TEST_F(WindowStandInMessages, SetTimerFailsOnRequestOnADeadWindowAndWithACallback)
{
    compat::SetTimerFailure(true);
    EXPECT_EQ(0u, SetTimer(window, 1, 10, nullptr));
    compat::SetTimerFailure(false);
    // The address of g_seen is no window handle, so SetTimer refuses it; a timer with a callback
    // procedure is refused as well.
    EXPECT_EQ(0u, SetTimer(reinterpret_cast<HWND>(&g_seen), 1, 10, nullptr));
    EXPECT_EQ(0u, SetTimer(window, 1, 10, [](HWND, UINT, std::uintptr_t, DWORD) {}));
    // Both calls ask for id 0 with no window and still get distinct non-zero ids, which KillTimer
    // then takes with a null window.
    const std::uintptr_t first = SetTimer(nullptr, 0, 10, nullptr);
    const std::uintptr_t second = SetTimer(nullptr, 0, 10, nullptr);
    EXPECT_NE(0u, first);
    EXPECT_NE(first, second) << "a timer without a window gets a new id";
    KillTimer(nullptr, first);
    KillTimer(nullptr, second);
}

TEST_F(WindowStandInMessages, CreateAndDestroyReachTheProcedureOnce)
{
    HWND child = Create(WS_CHILD | WS_VISIBLE, window, 0, 0, 10, 10);
    ASSERT_NE(nullptr, child);
    // Creating a child reaches the procedure with WM_CREATE only, addressed to the new handle.
    ASSERT_EQ(1u, g_seen.size());
    EXPECT_EQ(WM_CREATE, g_seen[0].message);
    EXPECT_EQ(child, g_seen[0].hwnd);
    SetTimer(child, 1, 10, nullptr);

    g_seen.clear();
    // A nested DestroyWindow of the same window does nothing more.
    g_destroyDuring = child;
    EXPECT_TRUE(DestroyWindow(child));
    ASSERT_EQ(1u, g_seen.size());
    EXPECT_EQ(WM_DESTROY, g_seen[0].message);
    EXPECT_FALSE(IsWindow(child));
    clock.AdvanceMilliseconds(50);
    EXPECT_EQ(0, CountOf(Drain(), WM_TIMER)) << "a destroyed window's timers go with it";

    g_destroyDuring = nullptr;
    // Answering -1 to WM_CREATE makes CreateWindowExW return null, and the procedure then sees
    // WM_CREATE followed by WM_DESTROY.
    g_createAnswer = -1;
    g_seen.clear();
    EXPECT_EQ(nullptr, Create(WS_CHILD, window, 0, 0, 10, 10)) << "-1 from WM_CREATE";
    ASSERT_EQ(2u, g_seen.size());
    EXPECT_EQ(WM_DESTROY, g_seen[1].message);
}

TEST_F(WindowStandInMessages, MouseEventsBecomeMessagesInClientPixels)
{
    // A framed window: a full-screen one scales the desktop's pixels.
    HWND framed = Create(WS_CAPTION | WS_VISIBLE, nullptr, 0, 0, 200, 150);
    const std::uint32_t id = compat::WindowIdOf(framed);
    PushMotion(id, 30, 40, 1, 1);
    PushButton(id, SDL_BUTTON_LEFT, true, 31, 41);
    PushButton(id, SDL_BUTTON_LEFT, false, 31, 41);
    PushButton(id, SDL_BUTTON_RIGHT, true, 5, 6);
    PushButton(id, SDL_BUTTON_MIDDLE, true, 5, 6);
    // The X1 press has no entry in the expected list; only kinds from WM_MOUSEMOVE through
    // WM_MBUTTONUP are compared, so messages outside that range are not counted.
    PushButton(id, SDL_BUTTON_X1, true, 5, 6);
    const std::vector<MSG> taken = Drain();
    const std::vector<UINT> expected = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                                        WM_MBUTTONDOWN};
    std::vector<UINT> kinds;
    for (const MSG& message : taken)
        if (message.message >= WM_MOUSEMOVE && message.message <= WM_MBUTTONUP)
            kinds.push_back(message.message);
    EXPECT_EQ(expected, kinds);
    for (const MSG& message : taken)
    {
        if (message.message == WM_MOUSEMOVE)
        {
            EXPECT_EQ(30, GET_X_LPARAM(message.lParam));
            EXPECT_EQ(40, GET_Y_LPARAM(message.lParam));
        }
    }
    DestroyWindow(framed);
}

TEST_F(WindowStandInMessages, ChildOfAHostDrawsInTheHostAndTakesItsInput)
{
    // A marked host lends its SDL window to its children, so they get no SDL window of their own.
    compat::MarkHostWindow(window);
    HWND child = Create(WS_CHILD | WS_VISIBLE, window, 16, 8, 100, 50);
    HWND grandChild = Create(WS_CHILD | WS_VISIBLE, child, 4, 2, 20, 10);
    ASSERT_NE(nullptr, grandChild);
    const std::uint32_t id = compat::WindowIdOf(window);
    EXPECT_EQ(id, compat::WindowIdOf(child)) << "no window of its own";
    EXPECT_EQ(id, compat::WindowIdOf(grandChild));

    PushMotion(id, 30, 20, 1, 1);
    PushKey(id, SDL_SCANCODE_A, SDLK_a, true);
    const std::vector<MSG> taken = Drain();
    ASSERT_EQ(2u, taken.size());
    for (const MSG& message : taken)
        EXPECT_EQ(grandChild, message.hwnd) << "the deepest child takes the input";
    // The child sits at (16, 8) in the host and the grandchild at (4, 2) in the child, so host
    // point (30, 20) is (10, 10) in the grandchild.
    EXPECT_EQ(30 - 16 - 4, GET_X_LPARAM(taken[0].lParam));
    EXPECT_EQ(20 - 8 - 2, GET_Y_LPARAM(taken[0].lParam));

    // Destroying the child takes the grandchild with it, while the host's SDL window id stays the
    // same.
    DestroyWindow(child);
    EXPECT_EQ(id, compat::WindowIdOf(window)) << "the host keeps its SDL window";
    EXPECT_FALSE(IsWindow(grandChild));
}
