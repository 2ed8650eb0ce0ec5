#pragma once

// Private to compat/win32: state shared by the window, cursor and message
// parts of the window stand-in.

#include <cstdint>

#include <SDL.h>

#include "compat/win32/Win32Input.h"
#include "compat/win32/WindowRecordLocal.h"

namespace compat::detail
{

// Starts SDL's video once (with the hints the window rules rely on); false
// when it cannot start.
bool StartVideo();
bool VideoStarted();

// The live window made by CreateWindowExW that owns this SDL window id.
HWND FindWindowBySdlId(std::uint32_t windowId);
// The live top-level windows, oldest first.
void ForEachTopLevelWindow(void (*visit)(HWND window, void* context), void* context);
bool IsLiveWindow(HWND window);
// A live top-level host record around an SDL window made from another
// program's window: never moved, sized, shown or hidden by us; WM_CLOSE
// destroys the record (and its children), not the window. Null on failure.
HWND AdoptForeignWindow(SDL_Window* window);
// Gives a foreign record the pair that keeps its window from going away
// while a frame is drawn into it (hold is false once it is gone; a window
// drawing in it then takes no frame).
void WatchForeignWindow(HWND window, bool (*hold)(void* context), void (*release)(void* context),
                        void* context);

// Queue a message for PeekMessageW.
void Enqueue(const MSG& message);

// Key and cursor state fed from SDL events (see Input.cpp).
void TrackInputEvent(const SDL_Event& event);
void ClearKeyState();
// SDL frees every cursor when its video stops.
void ForgetSdlCursors();
// Virtual-key code of an SDL key, 0 when it has none.
int VirtualKeyOf(const SDL_Keysym& key);
// Mouse position in an SDL window's pixels to screen pixels.
POINT WindowPixelsToScreen(HWND window, int x, int y);
// Applies the cursor confinement to a window after it moved or changed mode.
void ApplyCursorClip();
// False on an X11 desktop with no window manager running; true elsewhere.
bool WindowManagerRuns(SDL_Window* window);
// False on an X11 desktop whose window manager (if any) does not carry out
// full-screen requests; true elsewhere.
bool WindowManagerShowsFullScreen(SDL_Window* window);

// The image of a registered program icon, null for any other.
SDL_Surface* IconSurfaceOf(HICON icon);

// Receives the broadcasts of registered messages (see RestoreChannel.cpp) and
// queues each to every top-level window.
void PollRegisteredMessages();
bool BroadcastRegisteredMessage(UINT message);

} // namespace compat::detail
