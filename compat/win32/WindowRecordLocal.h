#pragma once

// Private to compat/: what a window handle points at. The window stand-in owns
// the record and its SDL window (always created with SDL_WINDOW_OPENGL, so the
// Direct3D stand-in can make its GL context in it).

#include <string>

#include <SDL.h>

#include "compat/win32/Win32Window.h"

struct HWND__
{
    SDL_Window* sdlWindow = nullptr;

    // Filled for windows made by CreateWindowExW; a record wrapping a window
    // made elsewhere only has sdlWindow.
    bool managed = false;
    std::wstring className;
    LRESULT (*procedure)(HWND, UINT, WPARAM, LPARAM) = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    std::wstring title;
    // Client area in screen pixels (a child's is relative to its parent).
    LONG clientX = 0;
    LONG clientY = 0;
    LONG clientWidth = 0;
    LONG clientHeight = 0;
    bool visible = false;
    bool minimized = false;
    bool topmost = false;
    bool fullScreen = false;
    // A host lends its SDL window to its children; a child drawing in its
    // host has no SDL window of its own (sdlWindow is the host's).
    bool host = false;
    bool drawsInHost = false;
    // Another program's window (see AdoptForeignWindow).
    bool foreign = false;
    // For a foreign window: its owner keeps it from being destroyed from
    // hold (true: it still exists) until release, so no frame is drawn into
    // a window another program has destroyed (see HostedFrame).
    bool (*hold)(void* context) = nullptr;
    void (*release)(void* context) = nullptr;
    void* holdContext = nullptr;
    // Set from WM_DESTROY on, so a nested DestroyWindow does nothing.
    bool destroying = false;
};

namespace compat
{

// Wraps an SDL window in a new handle; the handle does not own the window.
HWND CreateWindowRecord(SDL_Window* window);
void DestroyWindowRecord(HWND window);
// nullptr for a null handle.
SDL_Window* SdlWindowOf(HWND window);
// For a window drawing in its host: its client rectangle in the host SDL
// window's pixels. False for every other window.
bool HostedRect(HWND window, RECT& rect);

} // namespace compat
