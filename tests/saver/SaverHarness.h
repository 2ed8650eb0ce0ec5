#pragma once

// A saver window made by the test as the library makes it (a host, its
// messages to ScreenSaverProc, full-screen rules), with every message that
// reaches it recorded, and frames run by WM_TIMER.

#include <cstdint>
#include <vector>

#include "compat/win32/Win32Window.h"
#include "tests/saver/SaverFixture.h"

namespace TestSupport
{

class SaverHarness
{
public:
    explicit SaverHarness(SaverFixture& fixture);
    ~SaverHarness();

    SaverHarness(const SaverHarness&) = delete;
    SaverHarness& operator=(const SaverHarness&) = delete;

    // A top-most pop-up of that size (WM_CREATE starts the saver), or with
    // captioned a normal window of that client size, as --window makes it;
    // null when the start failed.
    HWND Open(int width, int height, bool captioned = false);
    HWND Window() const { return m_window; }
    // One WM_TIMER to the saver window, after taking waiting messages.
    void Frame();
    void Frames(int count);
    // Dispatches what is queued (input, posted closes).
    void Pump();
    // Messages that reached the saver window, in order.
    static std::vector<UINT>& Received();

private:
    SaverFixture& m_fixture;
    HWND m_window = nullptr;
};

} // namespace TestSupport
