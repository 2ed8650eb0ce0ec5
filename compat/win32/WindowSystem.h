#pragma once

// Our own helpers around the window stand-in: what the program (or a test)
// tells it that Windows would know by itself.

#include <cstdint>
#include <string>

#include "compat/win32/Win32Input.h"

namespace compat
{

// The desktop the window calls report: its mode and work area (screen pixels).
struct DisplayDescription
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    RECT workArea{};
};

// Replaces the desktop SDL reports (headless SDL reports none); null goes back
// to SDL's. Without either the desktop is 1024 x 768.
void SetDisplayDescription(const DisplayDescription* description);
DisplayDescription GetDisplayDescription();

// The image (a BMP file, native path) behind a program resource number, so
// LoadCursorW and LoadIconW can find it. False when the file cannot be read.
bool RegisterCursorImage(int resourceId, const std::string& bmpPath, int hotX, int hotY);
bool RegisterIconImage(int resourceId, const std::string& bmpPath);

// The mouse-button swap GetSystemMetrics(SM_SWAPBUTTON) reports. Linux
// desktops apply their swap before SDL sees the buttons, so the program must
// not swap again: it stays false unless a test sets it.
void SetMouseButtonsSwapped(bool swapped);

// The cursor SetCursor made current (null: hidden).
HCURSOR CurrentCursor();
// Whether the system cursor is drawn (the display counter is at least 0).
bool IsCursorShown();

// Makes a window a host: its children draw into its SDL window at their
// rectangles instead of opening windows of their own, and the deepest child
// takes the input. Set before the children are made.
void MarkHostWindow(HWND window);

// Test aid: SetTimer fails (answers 0) while set.
void SetTimerFailure(bool fail);

// While set the pointer is drawn as nothing, whatever cursor SetCursor made
// current; the display counter is left alone.
void SetPointerBlanked(bool blanked);
bool IsPointerBlanked();

// The SDL id of the window's events, 0 for a null handle; lets a test queue
// input for a window as SDL would.
std::uint32_t WindowIdOf(HWND window);

// Where the pointer is, in the coordinates the window's mouse messages carry,
// asked of the display: events come only once the pointer moves. False
// before video starts or for a window that draws nothing.
bool GetPointerPosition(HWND window, POINT& point);

// The name of the SDL video driver in use, empty before video starts.
std::string VideoDriverName();
// True for the drivers that show nothing (offscreen, dummy).
bool IsHeadlessVideo();

} // namespace compat
