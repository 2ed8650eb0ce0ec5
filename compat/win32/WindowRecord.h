#pragma once

// Private to compat/: what a window handle points at. The window stand-in owns
// the record and its SDL window (always created with SDL_WINDOW_OPENGL, so the
// Direct3D stand-in can make its GL context in it).

#include <SDL.h>

#include "compat/win32/Win32Types.h"

struct HWND__
{
    SDL_Window* sdlWindow = nullptr;
};

namespace compat
{

// Wraps an SDL window in a new handle; the handle does not own the window.
HWND CreateWindowRecord(SDL_Window* window);
void DestroyWindowRecord(HWND window);
// nullptr for a null handle.
SDL_Window* SdlWindowOf(HWND window);

} // namespace compat
