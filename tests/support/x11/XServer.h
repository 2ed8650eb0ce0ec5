#pragma once

// A private Xvfb server with no window manager, and a client of its own that
// looks at the screen and acts as another program would. Xlib stays out of
// this header: its macros (None, Bool, Status) break GoogleTest's.

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

struct _XDisplay;

namespace TestSupport
{

struct ScreenWindow
{
    unsigned long id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The screen's pixels as 0xRRGGBB, rows top first.
struct ScreenPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

class XServer
{
public:
    // Not running (Get() is null) when Xvfb is missing or does not start.
    XServer(int width, int height);
    ~XServer();

    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    _XDisplay* Get() const { return m_display; }
    // The display name, for DISPLAY.
    const std::string& Name() const { return m_name; }

    // The mapped top-level windows, bottom to top, not counting our own.
    std::vector<ScreenWindow> MappedWindows() const;
    ScreenPicture Screen() const;

    // Input as the server delivers it to a window (a synthetic event), at a
    // point in the window's pixels.
    void Click(unsigned long window, int x, int y) const;
    void PressReturn(unsigned long window) const;

    // Maps a small window of "another program" in a corner of the screen and
    // gives it the input focus; FocusTo gives the focus to any window.
    void TakeFocus();
    // Leaves on the root window the note of a window manager that has gone
    // (its check window no longer exists), as a crashed one would.
    void LeaveGoneWindowManagerNote() const;
    void FocusTo(unsigned long window) const;
    unsigned long Focus() const;

private:
    std::string m_name;
    pid_t m_server = -1;
    _XDisplay* m_display = nullptr;
    unsigned long m_ownWindow = 0;
};

} // namespace TestSupport
