#pragma once

// The message box and the clipboard. A message box is always written to
// standard error, as one line; it is shown as an SDL message box unless the
// video driver is a headless one (offscreen, dummy), so tests never block on
// it. A termination signal (see TerminationSignals) closes it.

#include "compat/win32/Win32Window.h"

using HGLOBAL = void*;

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;

// Clipboard formats: CF_TEXT is the engine's narrow text (UTF-8).
constexpr UINT CF_TEXT = 1;

// IDOK once shown (or written), 0 when text or caption is missing.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// The text on the clipboard as a global handle (valid until CloseClipboard),
// or null when the clipboard is not open or holds no text.
HANDLE GetClipboardData(UINT format);
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
