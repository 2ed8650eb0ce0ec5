// What SDL does not tell about an X11 desktop: whether a window manager is
// there at all, and whether it carries out a full-screen request.

#include <algorithm>
#include <vector>

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "compat/win32/WindowSystemLocal.h"

namespace compat::detail
{
namespace
{

bool g_errorSeen = false;

int NoteError(Display*, XErrorEvent*)
{
    g_errorSeen = true;
    return 0;
}

// The 32-bit items of a property (at most maxItems); none when it is missing
// or of another type.
std::vector<unsigned long> Items(Display* display, Window window, Atom property, Atom type,
                                 long maxItems)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, property, 0, maxItems, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        actualType == type && format == 32)
    {
        const auto* first = reinterpret_cast<const unsigned long*>(data);
        items.assign(first, first + count);
    }
    if (data != nullptr)
        XFree(data);
    return items;
}

unsigned long FirstItem(Display* display, Window window, Atom property, Atom type)
{
    const std::vector<unsigned long> items = Items(display, window, property, type, 1);
    return items.empty() ? 0 : items.front();
}

// The X11 display and the root window of an SDL window; false elsewhere.
bool X11RootOf(SDL_Window* window, Display*& display, Window& root)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
    {
        return false;
    }
    display = info.info.x11.display;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0)
        return false;
    root = attributes.root;
    return true;
}

} // namespace

bool WindowManagerRuns(SDL_Window* window)
{
    Display* display = nullptr;
    Window root = 0;
    if (!X11RootOf(window, display, root))
        return true;
    // A window manager is the one client that redirects the root window's
    // children; one without the desktop hints, or one that has gone and
    // left them behind, is told apart from none this way.
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, root, &attributes) == 0 ||
           (attributes.all_event_masks & SubstructureRedirectMask) != 0;
}

bool WindowManagerShowsFullScreen(SDL_Window* window)
{
    Display* display = nullptr;
    Window root = 0;
    if (!X11RootOf(window, display, root))
        return true;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // A window manager that has gone may leave its check window's id behind;
    // asking about that window must not end the program through Xlib's
    // default error handler.
    XSync(display, False);
    g_errorSeen = false;
    const XErrorHandler previous = XSetErrorHandler(&NoteError);
    const Window manager = FirstItem(display, root, check, XA_WINDOW);
    const bool live = manager != 0 && FirstItem(display, manager, check, XA_WINDOW) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!live || g_errorSeen)
        return false;
    const std::vector<unsigned long> supportedAtoms =
        Items(display, root, supported, XA_ATOM, 4096);
    return std::find(supportedAtoms.begin(), supportedAtoms.end(), fullScreen) !=
           supportedAtoms.end();
}

} // namespace compat::detail
