#include "compat/win32/WindowRecord.h"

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
    delete window;
}

SDL_Window* SdlWindowOf(HWND window)
{
    return window != nullptr ? window->sdlWindow : nullptr;
}

} // namespace compat
