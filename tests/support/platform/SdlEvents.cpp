/*
 * Prepares SDL to run without a display and builds input events by hand. Each Push function fills
 * one zeroed SDL_Event for a window id, stamps it with the current tick count and adds it to SDL's
 * queue. PlacePointer instead moves the pointer through SDL. The driver choice in UseHeadlessVideo
 * takes effect only if it runs before SDL starts its video. FlushSdlEvents clears the queue
 * between tests.
 */
#include "tests/support/platform/SdlEvents.h"

#include <cstdlib>
#include <initializer_list>

#include <dlfcn.h>

// Mesa keeps a small allocation for the life of the process. Its libraries
// stay loaded (so the leak report can name them) and the report skips them.
extern "C" const char* __lsan_default_suppressions()
{
    // Each newline-separated pattern is matched against the frames of a leak's stack.
    return "leak:swrast_dri.so\nleak:libEGL_mesa\nleak:libgbm\nleak:libGLX_mesa\n";
}

namespace TestSupport
{

void UseHeadlessVideo()
{
    // As a function-local static, the loading runs once per process however often this is called.
    static const bool loaded = []
    {
        for (const char* library : {"libEGL_mesa.so.0", "libgbm.so.1", "libGLX_mesa.so.0"})
        {
            // The result of the load is not checked, so a library that cannot be found is skipped.
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        }
        return true;
    }();
    (void)loaded;
    // The last argument 0 means a driver already set in the environment is kept.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

void FlushSdlEvents()
{
    // Nothing happens unless SDL's event subsystem is running.
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0)
    {
        // Pumping first moves pending system events into the queue, so the flush removes them too.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

namespace
{

void Push(SDL_Event& event)
{
    // Without this stamp, the zeroed event would carry timestamp 0.
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

} // namespace

void PushKey(std::uint32_t windowId, SDL_Scancode scancode, SDL_Keycode key, bool down,
             Uint16 modifiers)
{
    // Zeroing leaves repeat at 0, so the tap records a pushed key down.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    Push(event);
}

void PushText(std::uint32_t windowId, const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = windowId;
    // The copy is cut to fit the fixed buffer with its terminator.
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    Push(event);
}

void PushButton(std::uint32_t windowId, Uint8 button, bool down, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // A click count of 1 makes this a single click.
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

void PushMotion(std::uint32_t windowId, int x, int y, int dx, int dy)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    Push(event);
}

void PlacePointer(std::uint32_t windowId, int x, int y)
{
    SDL_WarpMouseInWindow(SDL_GetWindowFromID(windowId), x, y);
}

void PushWheel(std::uint32_t windowId, int steps)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.y = steps;
    // With the normal direction, positive steps scroll away from the user.
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(event);
}

void PushWindowEvent(std::uint32_t windowId, SDL_WindowEventID windowEvent, int data1, int data2)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    // The event id is narrowed to the event's one-byte field.
    event.window.event = static_cast<Uint8>(windowEvent);
    event.window.data1 = data1;
    event.window.data2 = data2;
    Push(event);
}

} // namespace TestSupport
