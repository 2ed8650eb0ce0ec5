/*
 * Starts a private Xvfb server and opens an Xlib connection to it, through which the tests inspect
 * windows and pixels and inject input as another client would. The constructor spawns the server
 * and polls until the connection opens; the destructor closes the connection before terminating
 * and reaping the server. MappedWindows and Screen only read server state, while Click and
 * PressReturn send synthetic events and flush them with XSync so they reach the server before the
 * call returns. TakeFocus lazily creates the client's own window, which MappedWindows then leaves
 * out.
 */
#include "tests/support/x11/XServer.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/ChildProcess.h"

namespace TestSupport
{
namespace
{

// A request about a window that has just gone (the game ending) must fail
// the test, not end its process through Xlib's default handler.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

XServer::XServer(int width, int height)
{
    // Without Xvfb on the PATH the object stays empty: m_display null and m_server -1, so the
    // destructor does nothing.
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        return;
    // Several suites may run at once: a number of this process's own.
    m_name = ":" + std::to_string(90 + getpid() % 800);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    m_server = Spawn({"Xvfb", m_name, "-screen", "0", screen, "-nolisten", "tcp"}, {});
    // Installed before the first connection so that it covers every later request on any display.
    XSetErrorHandler(&IgnoreErrors);
    // Up to 500 tries 10 ms apart, about five seconds; if the server never accepts, m_display
    // stays null.
    for (int i = 0; i < 500 && m_display == nullptr; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m_display = XOpenDisplay(m_name.c_str());
    }
}

XServer::~XServer()
{
    // The connection is closed before the server is killed, so Xlib is not left holding a socket
    // to a dead server.
    if (m_display != nullptr)
        XCloseDisplay(m_display);
    if (m_server > 0)
    {
        kill(m_server, SIGTERM);
        // Reaping the child keeps a finished Xvfb from lingering as a zombie between suites.
        waitpid(m_server, nullptr, 0);
    }
}

std::vector<ScreenWindow> XServer::MappedWindows() const
{
    std::vector<ScreenWindow> found;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree lists the root's children in stacking order, bottom first, which gives the order
    // MappedWindows returns.
    if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count) == 0)
        return found;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes{};
        // A window whose attributes cannot be read, for instance one destroyed after the query, is
        // skipped like an unmapped one.
        if (children[i] == m_ownWindow ||
            XGetWindowAttributes(m_display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable)
            continue;
        found.push_back(ScreenWindow{children[i], attributes.x, attributes.y, attributes.width,
                                     attributes.height});
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

ScreenPicture XServer::Screen() const
{
    ScreenPicture picture;
    XWindowAttributes attributes{};
    const Window root = DefaultRootWindow(m_display);
    XGetWindowAttributes(m_display, root, &attributes);
    XImage* image = XGetImage(m_display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) *
                           static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return picture;
}

void XServer::Click(unsigned long window, int x, int y) const
{
    XEvent event{};
    event.xbutton.display = m_display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(m_display);
    event.xbutton.time = CurrentTime;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.same_screen = True;
    // The pointer comes to the point first, as a real click's would.
    event.type = MotionNotify;
    event.xmotion.is_hint = NotifyNormal;
    XSendEvent(m_display, window, True, PointerMotionMask, &event);
    event.type = ButtonPress;
    event.xbutton.button = Button1;
    XSendEvent(m_display, window, True, ButtonPressMask, &event);
    XSync(m_display, False);
    // XSync first makes sure the press has reached the server before the 100 ms hold starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    event.type = ButtonRelease;
    // A release reports the button as held, as the server does for a real release.
    event.xbutton.state = Button1Mask;
    XSendEvent(m_display, window, True, ButtonReleaseMask, &event);
    XSync(m_display, False);
}

void XServer::PressReturn(unsigned long window) const
{
    XEvent event{};
    event.xkey.display = m_display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(m_display);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(m_display, XK_Return);
    event.type = KeyPress;
    XSendEvent(m_display, window, True, KeyPressMask, &event);
    event.type = KeyRelease;
    XSendEvent(m_display, window, True, KeyReleaseMask, &event);
    XSync(m_display, False);
}

void XServer::TakeFocus()
{
    if (m_ownWindow == 0)
    {
        const int screen = DefaultScreen(m_display);
        m_ownWindow =
            XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 0, 0, 8, 8, 0,
                                BlackPixel(m_display, screen), BlackPixel(m_display, screen));
        // Structure events are selected before mapping so the MapNotify cannot be missed by the
        // wait below.
        XSelectInput(m_display, m_ownWindow, StructureNotifyMask);
        XMapWindow(m_display, m_ownWindow);
        XEvent event{};
        // Waiting for MapNotify matters because the X server refuses input focus on a window that
        // is not yet viewable.
        do
            XWindowEvent(m_display, m_ownWindow, StructureNotifyMask, &event);
        while (event.type != MapNotify);
    }
    FocusTo(m_ownWindow);
}

void XServer::LeaveGoneWindowManagerNote() const
{
    const Window root = DefaultRootWindow(m_display);
    // Creating and at once destroying a window yields an id that was really allocated but no
    // longer exists.
    const Window gone = XCreateSimpleWindow(m_display, root, 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(m_display, gone);
    const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
    // Format 32 with one element stores the single Window id as the check window's value.
    XChangeProperty(m_display, root, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&gone), 1);
    XSync(m_display, False);
}

void XServer::FocusTo(unsigned long window) const
{
    XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
    XSync(m_display, False);
}

unsigned long XServer::Focus() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    return focus;
}

} // namespace TestSupport
