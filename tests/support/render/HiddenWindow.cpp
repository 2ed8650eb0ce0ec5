#include "tests/support/render/HiddenWindow.h"

#include <SDL.h>

#include "compat/win32/DriverAllocations.h"
#include "compat/win32/WindowRecordLocal.h"

namespace TestSupport
{

HiddenWindow::HiddenWindow(const char* title, unsigned width, unsigned height)
{
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    compat::DriverAllocations driver;
    m_sdlWindow = SDL_CreateWindow(title, 0, 0, static_cast<int>(width), static_cast<int>(height),
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // If SDL makes no window, m_handle stays null, and that null is what Handle() reports.
    if (m_sdlWindow != nullptr)
        m_handle = compat::CreateWindowRecord(m_sdlWindow);
}

HiddenWindow::~HiddenWindow()
{
    compat::DestroyWindowRecord(m_handle);
    if (m_sdlWindow != nullptr)
        SDL_DestroyWindow(m_sdlWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace TestSupport
