#pragma once

// Private to compat/: a frame drawn into a window that draws in its host.

#include <vector>

#include "compat/win32/Win32Window.h"

namespace compat
{

// While it lives, no foreign host above the window can be destroyed (on X11
// the drawing connection holds the server), so the driver never sizes its
// buffers from a window that went away in the middle of a frame.
class HostedFrame
{
public:
    explicit HostedFrame(HWND window);
    ~HostedFrame();

    HostedFrame(const HostedFrame&) = delete;
    HostedFrame& operator=(const HostedFrame&) = delete;

    // False for a window that does not draw in a host, and once a foreign
    // host above it is gone; nothing is held then.
    bool Held() const { return m_held; }
    // The window's client rectangle in its host SDL window's pixels.
    const RECT& Rect() const { return m_rect; }

private:
    void Release();

    std::vector<HWND> m_heldHosts;
    bool m_held = false;
    RECT m_rect{};
};

} // namespace compat
