#pragma once

// SDL on its offscreen driver, and the events the keyboard and the mouse
// would queue, for suites that drive the window and input services.

#include <cstdint>

#include <SDL.h>

namespace TestSupport
{

// Selects the offscreen video driver unless one was chosen.
void UseHeadlessVideo();
// Empties SDL's queue, so no event of an earlier test is left.
void FlushSdlEvents();

// SDL events as the keyboard and the mouse would queue them.
void PushKey(std::uint32_t windowId, SDL_Scancode scancode, SDL_Keycode key, bool down,
             Uint16 modifiers = KMOD_NONE);
void PushText(std::uint32_t windowId, const char* utf8);
void PushButton(std::uint32_t windowId, Uint8 button, bool down, int x, int y);
void PushMotion(std::uint32_t windowId, int x, int y, int dx, int dy);
void PushWheel(std::uint32_t windowId, int steps);
// Puts SDL's pointer at a point of the window, where a headless display
// reports it; SDL queues the motion as a real move would.
void PlacePointer(std::uint32_t windowId, int x, int y);
void PushWindowEvent(std::uint32_t windowId, SDL_WindowEventID event, int data1 = 0, int data2 = 0);

} // namespace TestSupport
