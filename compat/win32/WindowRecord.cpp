/*
 * Allocates and frees window handle records, and maps a handle to its SDL window and SDL id; a
 * null handle gives null and 0.
 */
#include "compat/win32/WindowRecordLocal.h"
#include "compat/win32/WindowSystem.h"

namespace compat
{

HWND CreateWindowRecord(SDL_Window* window)
{
    HWND record = new HWND__;
    record->sdlWindow = window;
    return record;
}

void DestroyWindowRecord(HWND window)
{
    // Frees only the record, leaving the SDL window it wraps to its owner.
    delete window;
}

SDL_Window* SdlWindowOf(HWND window)
{
    return window != nullptr ? window->sdlWindow : nullptr;
}

std::uint32_t WindowIdOf(HWND window)
{
    SDL_Window* sdlWindow = SdlWindowOf(window);
    return sdlWindow != nullptr ? SDL_GetWindowID(sdlWindow) : 0;
}

} // namespace compat
