#include <cstdint>
#include <string>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "compat/scrnsave/ForeignHostLocal.h"
#include "compat/win32/WindowSystem.h"
#include "compat/win32/WindowSystemLocal.h"

namespace compat
{
namespace
{

// Xlib's error handler is one per process.
XID g_hostWindow = 0;
XErrorHandler g_previousHandler = nullptr;
// Set by the first error against the host: it is gone.
bool g_hostLost = false;

// Errors against the host window come once it is gone (a frame under way
// when it went); the first one marks it lost, so no later frame draws.
int IgnoreHostErrors(Display* display, XErrorEvent* event)
{
    if (g_hostWindow != 0 && event->resourceid == g_hostWindow)
    {
        g_hostLost = true;
        return 0;
    }
    return g_previousHandler != nullptr ? g_previousHandler(display, event) : 0;
}

} // namespace

struct ForeignHost::Connection
{
    // Ours, watching the window.
    Display* display = nullptr;
    XID window = 0;
    // SDL's, which the driver draws through.
    Display* drawing = nullptr;
};

namespace
{

void ReleaseHost(void* context)
{
    Display* drawing = static_cast<ForeignHost::Connection*>(context)->drawing;
    XUngrabServer(drawing);
    XFlush(drawing);
}

// Held for each frame: while the drawing connection holds the server no
// other program can destroy the window, and one round trip on it tells
// whether the window is still there.
bool HoldHost(void* context)
{
    auto* connection = static_cast<ForeignHost::Connection*>(context);
    if (g_hostLost)
    {
        return false;
    }
    XGrabServer(connection->drawing);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(connection->drawing, connection->window, &attributes) == 0)
    {
        g_hostLost = true;
        ReleaseHost(context);
        return false;
    }
    return true;
}

} // namespace

HWND ForeignHost::Open(std::uint32_t windowId, std::string& error)
{
    if (VideoDriverName() != "x11")
    {
        error = "embedding in window " + std::to_string(windowId) +
                " needs X11 (XWayland will do); the video driver is '" + VideoDriverName() + "'";
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        error = "cannot open the X11 display";
        return nullptr;
    }
    g_hostWindow = windowId;
    g_previousHandler = XSetErrorHandler(&IgnoreHostErrors);
    XWindowAttributes attributes{};
    const bool exists = XGetWindowAttributes(display, windowId, &attributes) != 0;
    if (!exists)
    {
        XCloseDisplay(display);
        error = "no X11 window " + std::to_string(windowId);
        return nullptr;
    }
    XSelectInput(display, windowId, StructureNotifyMask);
    XFlush(display);

    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    SDL_Window* sdlWindow =
        SDL_CreateWindowFrom(reinterpret_cast<void*>(static_cast<std::uintptr_t>(windowId)));
    m_host = detail::AdoptForeignWindow(sdlWindow);
    if (m_host == nullptr)
    {
        if (sdlWindow != nullptr)
        {
            SDL_DestroyWindow(sdlWindow);
        }
        XCloseDisplay(display);
        error = std::string("cannot draw in X11 window ") + std::to_string(windowId) + ": " +
                SDL_GetError();
        return nullptr;
    }
    SDL_SysWMinfo info{};
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdlWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    {
        DestroyWindow(m_host);
        m_host = nullptr;
        XCloseDisplay(display);
        error = std::string("cannot draw in X11 window ") + std::to_string(windowId) + ": " +
                SDL_GetError();
        return nullptr;
    }
    m_connection = new Connection{display, windowId, info.info.x11.display};
    g_hostLost = false;
    detail::WatchForeignWindow(m_host, &HoldHost, &ReleaseHost, m_connection);
    return m_host;
}

void ForeignHost::Poll()
{
    if (m_connection == nullptr)
    {
        return;
    }
    bool gone = false;
    while (XPending(m_connection->display) > 0)
    {
        XEvent event{};
        XNextEvent(m_connection->display, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == m_connection->window)
        {
            gone = true;
        }
    }
    if ((gone || g_hostLost) && detail::IsLiveWindow(m_host))
    {
        DestroyWindow(m_host);
        m_host = nullptr;
    }
}

ForeignHost::~ForeignHost()
{
    if (detail::IsLiveWindow(m_host))
    {
        DestroyWindow(m_host);
    }
    if (m_connection != nullptr)
    {
        XCloseDisplay(m_connection->display);
        delete m_connection;
    }
}

} // namespace compat
