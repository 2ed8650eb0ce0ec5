#pragma once

// The window manager calls the engine makes: window classes and windows, the
// message queue and window procedures, focus, placement, the desktop's mode and
// work area, and registered messages. Implemented over SDL2: a window is an SDL
// window (always OpenGL-capable), SDL events are translated into the messages a
// window procedure expects, and messages posted or sent by the program travel
// through the same queue.

#include <cstdint>

#include "compat/win32/Win32Types.h"

struct HICON__;
using HICON = HICON__*;
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HDC__;
using HDC = HDC__*;
struct HMENU__;
using HMENU = HMENU__*;
using HGDIOBJ = void*;
using ATOM = WORD;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct POINT
{
    LONG x;
    LONG y;
};

struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASSW
{
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

struct WINDOWPOS
{
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

struct DEVMODEW
{
    WORD dmSize;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};

// Resource names: a small number passed where a name is expected.
inline LPCWSTR MAKEINTRESOURCEW(int id)
{
    return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}
inline bool IS_INTRESOURCE(LPCWSTR name)
{
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}
inline LPCWSTR IDC_ARROW = MAKEINTRESOURCEW(32512);
inline LPCWSTR IDI_APPLICATION = MAKEINTRESOURCEW(32512);

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

// Window styles.
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_MINIMIZE = 0x20000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_THICKFRAME = 0x00040000u;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;
constexpr DWORD WS_EX_TOPMOST = 0x00000008u;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080u;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100u;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000u;

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0xFFFF));

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOW = 5;
constexpr int SW_RESTORE = 9;

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_POWERBROADCAST = 0x0218;
constexpr UINT WM_USER = 0x0400;

// Mouse message wParam flags.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Mouse message positions: client x in the low word, y in the high word, both
// signed.
inline LPARAM MAKELPARAM(int low, int high)
{
    return static_cast<LPARAM>(
        static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<WORD>(low))) |
                                  (static_cast<std::uint32_t>(static_cast<WORD>(high)) << 16)));
}
inline int GET_X_LPARAM(LPARAM value)
{
    return static_cast<SHORT>(static_cast<WORD>(value & 0xFFFF));
}
inline int GET_Y_LPARAM(LPARAM value)
{
    return static_cast<SHORT>(static_cast<WORD>((value >> 16) & 0xFFFF));
}

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND commands (the low four bits are the system's own).
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_TASKLIST = 0xF130;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_HOTKEY = 0xF150;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// WM_POWERBROADCAST events.
constexpr WPARAM PBT_APMSUSPEND = 0x0004;
constexpr WPARAM PBT_APMRESUMECRITICAL = 0x0006;
constexpr WPARAM PBT_APMRESUMESUSPEND = 0x0007;
constexpr WPARAM PBT_APMRESUMEAUTOMATIC = 0x0012;

// PeekMessage.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// SystemParametersInfo.
constexpr UINT SPI_SETDESKWALLPAPER = 0x0014;
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPIF_UPDATEINIFILE = 0x0001;
constexpr UINT SPIF_SENDCHANGE = 0x0002;

// Display settings.
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;
constexpr DWORD ENUM_REGISTRY_SETTINGS = 0xFFFFFFFEu;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr DWORD DM_BITSPERPEL = 0x00040000u;
constexpr DWORD DM_PELSWIDTH = 0x00080000u;
constexpr DWORD DM_PELSHEIGHT = 0x00100000u;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000u;

constexpr int BLACK_BRUSH = 4;

HINSTANCE GetModuleHandleW(LPCWSTR moduleName);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HGDIOBJ GetStockObject(int object);

// Registering the first class starts SDL's video; 0 when it cannot start.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);

// x, y, width, height are the outer rectangle (see AdjustWindowRectEx). The
// window stays hidden until WS_VISIBLE, ShowWindow or SWP_SHOWWINDOW. The
// procedure gets WM_CREATE before the call returns; -1 from it destroys the
// window and the call answers null. A child of a host window (see
// compat::MarkHostWindow) makes no window of its own on the desktop: it draws
// into its host's picture at its rectangle and takes the host's input.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* parameter);
// WM_DESTROY goes to the window, then its children are destroyed.
BOOL DestroyWindow(HWND window);
// The desktop: a handle other calls (DirectInput's cooperation) accept as an
// owner; IsWindow answers TRUE for it.
HWND GetDesktopWindow();
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);

// There is no device context behind a window; the handle only pairs the calls.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC deviceContext);

BOOL ShowWindow(HWND window, int command);
BOOL SetForegroundWindow(HWND window);
// After the program's window loses the focus the foreground window is "another
// program's" window: a handle that is not null and none of ours.
HWND GetForegroundWindow();
HWND SetFocus(HWND window);
HWND GetFocus();

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
LONG SetWindowLongW(HWND window, int index, LONG value);
LONG GetWindowLongW(HWND window, int index);
// Frames are a fixed model: a caption adds SM_CYCAPTION above and a 3-pixel
// border around; a pop-up or child window has no frame.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL SetWindowTextW(HWND window, LPCWSTR text);

// SPI_GETWORKAREA, and SPI_SETDESKWALLPAPER through the desktop's own tool
// (compat::SetDesktopWallpaper; FALSE on a desktop it does not know).
BOOL SystemParametersInfoW(UINT action, UINT parameter, void* value, UINT update);
// The desktop's mode (device must be null; ENUM_CURRENT_SETTINGS or
// ENUM_REGISTRY_SETTINGS).
BOOL EnumDisplaySettingsW(LPCWSTR device, DWORD modeNumber, DEVMODEW* mode);
// Only the return to the desktop's mode (null mode) is offered; SDL restores
// the mode itself, so it always succeeds.
LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags);

// Takes the next message, first translating every waiting SDL event and any
// restore request that arrived on a registered message's channel. With
// nothing queued, a timer that is due gives WM_TIMER, then a posted quit
// gives WM_QUIT.
BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Blocks until an event or a message is waiting, a timer is due, or at most
// 100 ms.
BOOL WaitMessage();
// Waits for the next message; FALSE for WM_QUIT (its wParam is the code).
BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax);
// WM_QUIT with the code comes once nothing else is queued.
void PostQuitMessage(int exitCode);

using TIMERPROC = void (*)(HWND window, UINT message, std::uintptr_t id, DWORD time);
// A window's timer: WM_TIMER with wParam id every elapse milliseconds of the
// program's clock, only when the queue is empty, and never more than one
// waiting (late ticks are not made up). The same id on the same window
// restarts it. Answers id (a new id without a window), 0 on failure. The
// callback is not supported: it must be null.
std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT elapse, TIMERPROC callback);
BOOL KillTimer(HWND window, std::uintptr_t id);
// Makes the character messages a key press makes without a text event from
// SDL: Backspace, Tab, Enter, Escape and Ctrl+letter (1 to 26).
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);
// HWND_BROADCAST of a registered message reaches other running instances.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A message number (0xC000 and up) for a name (the same name gives the same
// number). A name ending in "Restore" is an instance message: the first
// process of the user that pumps messages for it listens for its broadcasts
// from other processes, and PeekMessageW turns each one into the message to
// every top-level window of the process. Other names stay in the process.
UINT RegisterClipboardFormatW(LPCWSTR name);

BOOL IsWindowVisible(HWND window);
// True while the window is minimised.
BOOL IsIconic(HWND window);
// Copies at most maxCount - 1 characters and a terminating 0; the count copied.
int GetWindowTextW(HWND window, wchar_t* text, int maxCount);
