#pragma once

// A hidden system window able to hold an OpenGL context, wrapped in a handle
// of the window stand-in, for devices that tests make themselves.

#include "compat/win32/Win32Types.h"

struct SDL_Window;

namespace TestSupport
{

class HiddenWindow
{
public:
    HiddenWindow(const char* title, unsigned width, unsigned height);
    ~HiddenWindow();

    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    // Null when no window could be made.
    HWND Handle() const { return m_handle; }

private:
    SDL_Window* m_sdlWindow = nullptr;
    HWND m_handle = nullptr;
};

} // namespace TestSupport
