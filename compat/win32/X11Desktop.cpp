// What SDL does not tell about an X11 desktop: whether a window manager is
// there to carry out a full-screen request.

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

// The first item of a property, 0 when it is missing or of another type.
unsigned long FirstItem(Display* display, Window window, Atom property, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long item = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        actualType == type && format == 32 && count > 0)
    {
        item = *reinterpret_cast<unsigned long*>(data);
    }
    if (data != nullptr)
        XFree(data);
    return item;
}

bool ListsAtom(Display* display, Window window, Atom property, Atom wanted)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, XA_ATOM, &actualType, &format,
                           &count, &after, &data) == Success &&
        actualType == XA_ATOM && format == 32)
    {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i)
            found = atoms[i] == wanted;
    }
    if (data != nullptr)
        XFree(data);
    return found;
}

} // namespace

bool WindowManagerShowsFullScreen(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
    {
        return true;
    }
    Display* display = info.info.x11.display;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0)
        return true;
    const Window root = attributes.root;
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
    return live && !g_errorSeen && ListsAtom(display, root, supported, fullScreen);
}

} // namespace compat::detail
