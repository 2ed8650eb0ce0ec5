/*
 * Runs the saver's window procedure inside a test-made Win32 window so tests can drive it frame by
 * frame. The window class's procedure records every message in one shared list and then forwards
 * it to ScreenSaverProc. On WM_CREATE it first registers the window as the host in full-screen
 * mode, so the saver starts during creation. The constructor clears the record, installs the
 * fixture's end hook and registers the class; Open creates the window, and Frame, Frames and Pump
 * drive it. The destructor undoes each step and drains the queue, so nothing leaks into the next
 * test.
 */
#include "tests/saver/SaverHarness.h"

#include "compat/scrnsave/ScreenSaverRun.h"
#include "compat/scrnsave/ScrnSave.h"
#include "compat/win32/WindowSystem.h"

namespace TestSupport
{
namespace
{

constexpr const wchar_t* kClass = L"SaverUnderTest";

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message is recorded before ScreenSaverProc sees it, so even messages that end the saver,
    // such as WM_DESTROY, appear in the list.
    SaverHarness::Received().push_back(message);
    if (message == WM_CREATE)
    {
        // The host and the mode must be set before ScreenSaverProc handles WM_CREATE, because that
        // call is where the saver starts.
        compat::MarkHostWindow(window);
        compat::AttachSaverWindow(compat::SaverMode::FullScreen, window);
    }
    return ScreenSaverProc(window, message, wParam, lParam);
}

} // namespace

std::vector<UINT>& SaverHarness::Received()
{
    // A function-local static lets the free Procedure reach the list without a harness pointer;
    // every harness shares it, so the constructor clears it.
    static std::vector<UINT> received;
    return received;
}

SaverHarness::SaverHarness(SaverFixture& fixture) : m_fixture(fixture)
{
    Received().clear();
    // The hook is installed before any window exists, so an end reported during WM_CREATE still
    // reaches the fixture.
    compat::SetEndProcessHook(m_fixture.EndHook());
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = kClass;
    RegisterClassW(&windowClass);
}

SaverHarness::~SaverHarness()
{
    if (IsWindow(m_window))
        DestroyWindow(m_window);
    // The saver is put back in Usage mode with no window, so a later test does not inherit this
    // harness's window.
    compat::AttachSaverWindow(compat::SaverMode::Usage, nullptr);
    compat::SetEndProcessHook({});
    UnregisterClassW(kClass, nullptr);
    // Quits and closes posted during the test are removed here; otherwise the next test's Pump or
    // PeekMessageW would find them.
    MSG stale{};
    while (PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE))
    {
    }
}

HWND SaverHarness::Open(int width, int height, bool captioned)
{
    if (captioned)
    {
        const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
        RECT frame{0, 0, width, height};
        // AdjustWindowRectEx grows the rectangle by the caption and borders, so the client area
        // stays width x height and sits at screen 0,0; left and top become negative.
        AdjustWindowRectEx(&frame, style, FALSE, 0);
        m_window =
            CreateWindowExW(0, kClass, L"", style, frame.left, frame.top, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, nullptr, nullptr);
        return m_window;
    }
    m_window = CreateWindowExW(WS_EX_TOPMOST, kClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, width,
                               height, nullptr, nullptr, nullptr, nullptr);
    return m_window;
}

void SaverHarness::Pump()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        // Timers are skipped so frames run only when Frame sends them, and WM_QUIT is taken off
        // the queue without being dispatched.
        if (message.message == WM_TIMER || message.message == WM_QUIT)
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void SaverHarness::Frame()
{
    // SendMessageW calls the procedure directly, so the frame has run by the time Frame returns.
    SendMessageW(m_window, WM_TIMER, 1, 0);
}

void SaverHarness::Frames(int count)
{
    // The loop stops once a frame has ended the saver and destroyed the window, so no timer goes
    // to a dead handle.
    for (int i = 0; i < count && IsWindow(m_window); ++i)
        Frame();
}

} // namespace TestSupport
