#pragma once

// The screen-saver library: it owns the program's entry point, reads the
// command line, makes the saver window and runs its message loop. The
// program supplies the three callbacks below; every message of the saver
// window reaches ScreenSaverProc, which passes what it does not handle to
// DefScreenSaverProc.

#include "compat/win32/Win32Window.h"

// Supplied by the saver program.
LRESULT ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RegisterDialogClasses(HINSTANCE instance);

// A full-screen saver ends (WM_CLOSE posted once) on a key or button press,
// a move of more than 4 pixels on an axis from the first position, or the
// program losing the activation after it had it; a preview ends only when
// its window goes. WM_CLOSE destroys the window; the rest goes to
// DefWindowProcW.
LRESULT DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
