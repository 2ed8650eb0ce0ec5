#pragma once

// The screen saver's switch: while a saver window is set, the engine window
// lives inside it as a child passing the user's input on, and the controls
// leave the system cursor alone and report no input. Set by the saver when
// its window is created, before the engine starts.

#include "compat/win32/Win32Types.h"

namespace ZephraEngine
{

void SetScreenSaverWindow(HWND window);
// Null outside the screen saver.
HWND GetScreenSaverWindow();

} // namespace ZephraEngine
