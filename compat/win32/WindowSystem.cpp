/*
 * Emulates the Win32 window, message-queue and timer calls on top of SDL, with classes, windows,
 * focus, queued messages and timers all held in the one WindowState that State() returns. Each
 * window record keeps Win32 geometry as a client rectangle, and ApplyToSdl copies style, placement
 * and visibility onto its SDL window whenever they change. PeekMessageW turns every pending SDL
 * event into queued MSGs through TranslateEvent and then returns the first queued match, or else a
 * pending quit or a due timer. SDL video starts with the first RegisterClassW and stops when the
 * last class is unregistered, and CreateWindowExW fails while it is down.
 */
#include "compat/win32/WindowSystem.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "compat/win32/Clock.h"
#include "compat/win32/DriverAllocations.h"
#include "compat/win32/TerminationSignals.h"
#include "compat/win32/Unicode.h"
#include "compat/win32/WindowSystemLocal.h"

// Window classes, windows and the message queue. SDL events become messages in
// PeekMessageW, in the order SDL delivered them.

struct HINSTANCE__
{
    // Only gives the module handle type a body so g_module can exist; the field is not read
    // anywhere here.
    int unused = 0;
};

namespace compat
{
namespace
{

// One registered class; name is stored lowercased so lookups ignore case, and the icon and cursor
// are used for windows of the class.
struct WindowClass
{
    std::wstring name;
    WNDPROC procedure = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
};

// dueNanoseconds is an absolute MonotonicNanoseconds value and the period is at least 10 ms; a
// null window marks a thread timer whose id came from nextTimerId.
struct Timer
{
    HWND window = nullptr;
    std::uintptr_t id = 0;
    std::uint64_t periodNanoseconds = 0;
    std::uint64_t dueNanoseconds = 0;
};

struct WindowState
{
    // Set between a successful StartVideo and StopVideo; PeekMessageW polls SDL and
    // CreateWindowExW works only while it is true.
    bool videoStarted = false;
    std::vector<WindowClass> classes;
    // Live windows in creation order, so a child always comes after its parent, which
    // InputTargetOf relies on; IsLiveWindow tests membership here, so a handle is valid exactly
    // while it is listed.
    std::vector<HWND> windows;
    // Posted and translated messages, taken from the front; TranslateMessage pushes to the front
    // so its character comes next.
    std::deque<MSG> queue;
    HWND focus = nullptr;
    // Becomes g_otherProgramWindow when the focus leaves for another program, so
    // GetForegroundWindow is then non-null but none of ours.
    HWND foreground = nullptr;
    // Modifiers of the last key event; text events carry none, so TranslateText reads these to
    // choose WM_SYSCHAR.
    Uint16 lastModifiers = 0;
    // Key states as of the key messages taken so far (Windows' GetKeyState),
    // which may lag behind the events SDL has already queued.
    std::array<bool, 256> messageKeys{};
    std::vector<Timer> timers;
    // Thread timers take ids from one past this, so the first is 0x8000.
    std::uintptr_t nextTimerId = 0x7FFF;
    // While set through SetTimerFailure, every SetTimer call returns 0.
    bool timerFailure = false;
    // Set by PostQuitMessage; WM_QUIT is only handed out once no queued message matches the
    // filter.
    bool quitPending = false;
    int quitCode = 0;
};

// A function-local static is built on first use, whatever order other files' static objects start
// in.
WindowState& State()
{
    static WindowState state;
    return state;
}

HINSTANCE__ g_module;
// Stands for whichever window of another program has the focus.
HWND__ g_otherProgramWindow;

constexpr int kCaptionHeight = 23;
constexpr int kFrameThickness = 3;

// Stored names and looked-up names both pass through here so class names compare
// case-insensitively; a null name becomes an empty string.
std::wstring Lower(LPCWSTR text)
{
    std::wstring result = text != nullptr ? text : L"";
    for (wchar_t& c : result)
    {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return result;
}

// The pointer points into the classes vector and stays valid only until the vector next grows or
// loses an entry.
WindowClass* FindClass(LPCWSTR name)
{
    const std::wstring key = Lower(name);
    for (WindowClass& windowClass : State().classes)
    {
        if (windowClass.name == key)
        {
            return &windowClass;
        }
    }
    return nullptr;
}

// Framed means both bits of WS_CAPTION (border and dialog frame) are set; either one alone counts
// as frameless.
bool HasFrame(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}

// Anything without WS_CHILD counts as top-level, WS_POPUP windows included.
bool IsTopLevel(HWND window)
{
    return (window->style & WS_CHILD) == 0;
}

// Screen position of a window's client origin.
POINT ClientOrigin(HWND window)
{
    POINT origin{window->clientX, window->clientY};
    // A child's clientX and clientY are relative to its parent's client origin, so the parents'
    // origins are added up recursively: a parent at (100,50) and a child at (10,20) give (110,70).
    // A child whose parent is gone keeps its own numbers.
    if (!IsTopLevel(window) && detail::IsLiveWindow(window->parent))
    {
        const POINT parentOrigin = ClientOrigin(window->parent);
        origin.x += parentOrigin.x;
        origin.y += parentOrigin.y;
    }
    return origin;
}

// The outer rectangle is never stored but derived from the client rectangle: a framed 640x480
// client at (100,100) gives (97,74)-(743,583).
RECT OuterRect(HWND window)
{
    RECT rect{window->clientX, window->clientY, window->clientX + window->clientWidth,
              window->clientY + window->clientHeight};
    AdjustWindowRectEx(&rect, window->style, FALSE, window->exStyle);
    return rect;
}

// Inverse of OuterRect. The frame comes from adjusting an empty rectangle, {-3,-26,3,3} when
// framed, so an outer 646x509 at (97,74) yields a 640x480 client at (100,100). Sizes smaller than
// the frame clamp to zero.
void SetOuterRect(HWND window, int x, int y, int width, int height)
{
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, window->style, FALSE, window->exStyle);
    window->clientX = x - frame.left;
    window->clientY = y - frame.top;
    window->clientWidth = std::max(0, width - (frame.right - frame.left));
    window->clientHeight = std::max(0, height - (frame.bottom - frame.top));
}

// With no window manager to answer SDL's full-screen request, the window would
// keep its size and place while SDL draws as if it filled the display: it is
// moved over the display here instead.
void CoverDisplay(SDL_Window* sdl)
{
    SDL_SetWindowFullscreen(sdl, 0);
    SDL_SetWindowBordered(sdl, SDL_FALSE);
    SDL_Rect bounds{};
    // A negative display index falls back to display 0; if the bounds can't be read, the window
    // keeps its size and place but is still made borderless and raised.
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(sdl)), &bounds) == 0)
    {
        SDL_SetWindowSize(sdl, bounds.w, bounds.h);
        SDL_SetWindowPosition(sdl, bounds.x, bounds.y);
    }
    SDL_RaiseWindow(sdl);
}

// Brings the SDL window in line with the record: a top-level pop-up window
// covers the desktop (its client size stays the picture size the program
// chose); other windows get their client rectangle and frame.
void ApplyToSdl(HWND window)
{
    SDL_Window* sdl = window->sdlWindow;
    if (sdl == nullptr || window->drawsInHost || window->foreign)
    {
        return;
    }
    // Only the style decides full screen; the cached flag tells mouse translation and the SDL size
    // and move handlers that SDL pixels no longer match the client rectangle.
    const bool fullScreen = IsTopLevel(window) && (window->style & WS_POPUP) != 0;
    window->fullScreen = fullScreen;
    if (fullScreen && detail::WindowManagerShowsFullScreen(sdl))
    {
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    else if (fullScreen)
    {
        CoverDisplay(sdl);
    }
    else
    {
        SDL_SetWindowFullscreen(sdl, 0);
        // A maximised SDL window is restored before the record's size and place are applied.
        if ((SDL_GetWindowFlags(sdl) & SDL_WINDOW_MAXIMIZED) != 0)
        {
            SDL_RestoreWindow(sdl);
        }
        SDL_SetWindowBordered(sdl, HasFrame(window->style) ? SDL_TRUE : SDL_FALSE);
        // SDL windows need a positive size, so an empty client area becomes 1x1.
        SDL_SetWindowSize(sdl, std::max<LONG>(1, window->clientWidth),
                          std::max<LONG>(1, window->clientHeight));
        const POINT origin = ClientOrigin(window);
        SDL_SetWindowPosition(sdl, origin.x, origin.y);
    }
    // Topmost is only applied in windowed mode.
    SDL_SetWindowAlwaysOnTop(sdl, window->topmost && !fullScreen ? SDL_TRUE : SDL_FALSE);
    // Windows starts the screen saver through the window, which refuses it in
    // full screen; here it is held off while a full-screen window is up.
    if (fullScreen)
    {
        SDL_DisableScreenSaver();
    }
    else
    {
        SDL_EnableScreenSaver();
    }
    // A visible but minimised window is neither shown nor hidden, so it stays minimised.
    if (window->visible && !window->minimized)
    {
        SDL_ShowWindow(sdl);
    }
    else if (!window->visible)
    {
        SDL_HideWindow(sdl);
    }
    // The cursor clip is re-applied after every change, since the window's place on screen may
    // have moved.
    detail::ApplyCursorClip();
}

// Builds the Win32 key lParam: repeat count 1 in bits 0-15, the scancode's low byte in bits 16-23,
// bit 29 for Alt, bit 30 for a key already down, bit 31 for release. Scancode 0x1E released with
// Alt gives 0xE01E0001; going through int32 makes such values negative where LPARAM is 64 bits.
LPARAM KeyParameter(const SDL_KeyboardEvent& key, bool alt)
{
    std::uint32_t value = 1u | (static_cast<std::uint32_t>(key.keysym.scancode & 0xFF) << 16);
    if (alt)
    {
        value |= 1u << 29;
    }
    if (key.type == SDL_KEYUP)
    {
        value |= (1u << 30) | (1u << 31);
    }
    else if (key.repeat != 0)
    {
        value |= 1u << 30;
    }
    return static_cast<LPARAM>(static_cast<std::int32_t>(value));
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG result{};
    result.hwnd = window;
    result.message = message;
    result.wParam = wParam;
    result.lParam = lParam;
    // Message time is monotonic milliseconds cut to 32 bits, so it wraps after about 49.7 days.
    result.time = static_cast<DWORD>(MonotonicNanoseconds() / 1000000ull);
    // The cursor position is read when the message is made, not taken from the SDL event.
    GetCursorPos(&result.pt);
    return result;
}

// Input goes to the deepest window drawing in the SDL window: children come
// after their parents in the list.
HWND InputTargetOf(std::uint32_t windowId)
{
    // The last match wins here, while FindWindowBySdlId returns the first, the window that owns
    // the SDL window.
    HWND found = nullptr;
    for (HWND window : State().windows)
    {
        if (window->sdlWindow != nullptr && SDL_GetWindowID(window->sdlWindow) == windowId)
        {
            found = window;
        }
    }
    return found;
}

// Keys and text go to the window under the SDL window ID, or to the focus when the ID matches no
// window of ours.
HWND TargetOf(std::uint32_t windowId)
{
    HWND window = InputTargetOf(windowId);
    return window != nullptr ? window : State().focus;
}

// Where a window's client area starts in the pixels of the SDL window it
// draws in.
POINT OffsetInSdlWindow(HWND window)
{
    // Adds up client positions along the chain of windows drawing in a host and stops at the first
    // window owning its SDL window: a child at (10,20) inside a child at (5,5) of a host gives
    // (15,25).
    POINT offset{0, 0};
    for (HWND part = window; part != nullptr && part->drawsInHost; part = part->parent)
    {
        offset.x += part->clientX;
        offset.y += part->clientY;
    }
    return offset;
}

// A point in the pixels of the SDL window as the window's mouse messages
// carry it.
POINT MessagePoint(HWND window, int x, int y)
{
    // A window drawing in a host gets coordinates relative to its own client area.
    if (window->drawsInHost)
    {
        const POINT offset = OffsetInSdlWindow(window);
        return POINT{x - offset.x, y - offset.y};
    }
    // A full-screen window's SDL pixels are scaled back to the client size the program chose.
    if (window->fullScreen)
    {
        return detail::WindowPixelsToScreen(window, x, y);
    }
    return POINT{x, y};
}

void TranslateMouse(const SDL_Event& event)
{
    const bool motion = event.type == SDL_MOUSEMOTION;
    const std::uint32_t windowId = motion ? event.motion.windowID : event.button.windowID;
    HWND window = InputTargetOf(windowId);
    if (window == nullptr)
    {
        return;
    }
    const POINT point = MessagePoint(window, motion ? event.motion.x : event.button.x,
                                     motion ? event.motion.y : event.button.y);
    const int x = point.x;
    const int y = point.y;
    // Button events name only one button, so the set of held buttons comes from SDL's current
    // state, which can already include presses not yet translated.
    const Uint32 buttons = motion ? event.motion.state : SDL_GetMouseState(nullptr, nullptr);
    WPARAM flags = 0;
    flags |= (buttons & SDL_BUTTON_LMASK) != 0 ? MK_LBUTTON : 0;
    flags |= (buttons & SDL_BUTTON_RMASK) != 0 ? MK_RBUTTON : 0;
    flags |= (buttons & SDL_BUTTON_MMASK) != 0 ? MK_MBUTTON : 0;
    UINT message = WM_MOUSEMOVE;
    if (!motion)
    {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        switch (event.button.button)
        {
        case SDL_BUTTON_LEFT:
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            break;
        // Buttons other than left, right and middle produce no message.
        default:
            return;
        }
    }
    // MAKELPARAM keeps only the low 16 bits of each coordinate, so negative positions arrive as
    // their low word.
    detail::Enqueue(MakeMessage(window, message, flags, MAKELPARAM(x, y)));
}

// A window manager gives a window the focus on a click in it; with none,
// nothing would, and an inactive game would wait for ever: the window takes
// it itself. The focus arriving is reported as any other.
void TakeFocusOnClick(const SDL_MouseButtonEvent& button)
{
    HWND window = detail::FindWindowBySdlId(button.windowID);
    // Only top-level windows made by CreateWindowExW take the focus this way; children and foreign
    // windows are skipped.
    if (window == nullptr || window->foreign || !IsTopLevel(window))
    {
        return;
    }
    SDL_Window* sdl = window->sdlWindow;
    if ((SDL_GetWindowFlags(sdl) & SDL_WINDOW_INPUT_FOCUS) == 0 && !detail::WindowManagerRuns(sdl))
    {
        SDL_SetWindowInputFocus(sdl);
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    WindowState& state = State();
    HWND window = detail::FindWindowBySdlId(event.windowID);
    if (window == nullptr)
    {
        return;
    }
    switch (event.event)
    {
    // Minimising and restoring through the system commands already reported
    // the change; the window manager's own reports what it did.
    case SDL_WINDOWEVENT_MINIMIZED:
        // The flag check keeps a minimise already reported through SC_MINIMIZE from being reported
        // a second time.
        if (!window->minimized)
        {
            window->minimized = true;
            detail::Enqueue(MakeMessage(window, WM_SIZE, SIZE_MINIMIZED, 0));
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (window->minimized)
        {
            window->minimized = false;
            detail::Enqueue(MakeMessage(window, WM_SIZE, SIZE_RESTORED, 0));
        }
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        // Maximising is always reported; the record's size is not changed here.
        detail::Enqueue(MakeMessage(window, WM_SIZE, SIZE_MAXIMIZED, 0));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // A window manager restores a minimised window before giving it the
        // focus; without one (a bare X server) nothing does, so the focus
        // coming back is the restore.
        if (window->minimized)
        {
            // The restore is queued as a system command, so DefWindowProcW's SC_RESTORE clears
            // minimized once the program dispatches it.
            detail::Enqueue(MakeMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0));
        }
        // Each arrival of the focus queues WM_SETFOCUS and then WM_ACTIVATEAPP TRUE; a repeat for
        // the window already holding the focus queues nothing.
        if (state.focus != window)
        {
            state.focus = window;
            state.foreground = window;
            detail::Enqueue(MakeMessage(window, WM_SETFOCUS, 0, 0));
            detail::Enqueue(MakeMessage(window, WM_ACTIVATEAPP, TRUE, 0));
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (state.focus == window)
        {
            state.focus = nullptr;
            state.foreground = &g_otherProgramWindow;
            detail::Enqueue(MakeMessage(window, WM_KILLFOCUS, 0, 0));
            detail::Enqueue(MakeMessage(window, WM_ACTIVATEAPP, FALSE, 0));
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        detail::Enqueue(MakeMessage(window, WM_CLOSE, 0, 0));
        break;
    case SDL_WINDOWEVENT_ENTER:
        // An lParam of 1 is the HTCLIENT hit-test code; DefWindowProcW answers it with the class
        // cursor.
        detail::Enqueue(MakeMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), 1));
        break;
    case SDL_WINDOWEVENT_MOVED:
        // SDL reports the client origin of a top-level window; full-screen windows keep the place
        // the program chose, and child positions stay parent-relative.
        if (!window->fullScreen && IsTopLevel(window))
        {
            window->clientX = event.data1;
            window->clientY = event.data2;
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A full-screen window covers the desktop whatever its picture size.
        if (!window->fullScreen)
        {
            // The new size is offered as an outer rectangle through WM_WINDOWPOSCHANGING, where
            // the program may change it; if the resulting client size differs from SDL's, SDL is
            // resized to match, so a window that holds itself at 640x480 snaps back after a drag.
            RECT rect{window->clientX, window->clientY, window->clientX + event.data1,
                      window->clientY + event.data2};
            AdjustWindowRectEx(&rect, window->style, FALSE, window->exStyle);
            WINDOWPOS position{window,
                               nullptr,
                               rect.left,
                               rect.top,
                               rect.right - rect.left,
                               rect.bottom - rect.top,
                               SWP_NOZORDER};
            SendMessageW(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
            SetOuterRect(window, position.x, position.y, position.cx, position.cy);
            if (window->clientWidth != event.data1 || window->clientHeight != event.data2)
            {
                SDL_SetWindowSize(window->sdlWindow, std::max<LONG>(1, window->clientWidth),
                                  std::max<LONG>(1, window->clientHeight));
            }
        }
        break;
    default:
        break;
    }
}

void TranslateText(const SDL_TextInputEvent& event)
{
    HWND window = TargetOf(event.windowID);
    if (window == nullptr)
    {
        return;
    }
    const Uint16 modifiers = State().lastModifiers;
    // Left Alt makes system characters; right Alt is AltGr on many layouts.
    const bool system = (modifiers & KMOD_LALT) != 0 && (modifiers & KMOD_CTRL) == 0;
    // Text arrives as UTF-8 and is widened first; every message has lParam 1, a repeat count of
    // one.
    const std::wstring text = Utf8ToWide(event.text);
    for (wchar_t character : text)
    {
        const auto code = static_cast<std::uint32_t>(character);
        const UINT message = system ? WM_SYSCHAR : WM_CHAR;
        // Where wchar_t holds a whole code point, characters past U+FFFF are split into a UTF-16
        // pair as Windows delivers them: U+1F600 becomes 0xD83D then 0xDE00.
        if (code >= 0x10000)
        {
            const std::uint32_t value = code - 0x10000;
            detail::Enqueue(MakeMessage(window, message, 0xD800 + (value >> 10), 1));
            detail::Enqueue(MakeMessage(window, message, 0xDC00 + (value & 0x3FF), 1));
        }
        else
        {
            detail::Enqueue(MakeMessage(window, message, code, 1));
        }
    }
}

void TranslateEvent(const SDL_Event& event)
{
    WindowState& state = State();
    switch (event.type)
    {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        HWND window = TargetOf(event.key.windowID);
        const Uint16 modifiers = event.key.keysym.mod;
        // Recorded before the checks below, so text that follows sees these modifiers even when
        // the key itself yields no message.
        state.lastModifiers = modifiers;
        const int virtualKey = detail::VirtualKeyOf(event.key.keysym);
        // Keys without a virtual-key code are dropped.
        if (window == nullptr || virtualKey == 0)
        {
            break;
        }
        // Alt without Ctrl marks a system key, since AltGr often reports both; F10 is a system key
        // on its own.
        const bool alt = (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_CTRL) == 0;
        const bool system = alt || virtualKey == VK_F10;
        UINT message = 0;
        if (event.type == SDL_KEYDOWN)
        {
            message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
        }
        else
        {
            message = system ? WM_SYSKEYUP : WM_KEYUP;
        }
        detail::Enqueue(MakeMessage(window, message, static_cast<WPARAM>(virtualKey),
                                    KeyParameter(event.key, alt)));
        break;
    }
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // The focus is asked for before the click is queued, and SDL's focus event for it comes
        // later, so the click stays ahead of the focus messages.
        TakeFocusOnClick(event.button);
        TranslateMouse(event);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
        TranslateMouse(event);
        break;
    case SDL_QUIT:
        // A request to end the program (also SIGINT and SIGTERM): every
        // top-level window is asked to close.
        detail::ForEachTopLevelWindow([](HWND window, void*)
                                      { detail::Enqueue(MakeMessage(window, WM_CLOSE, 0, 0)); },
                                      nullptr);
        break;
    default:
        break;
    }
}

// WM_CREATE answered with -1 takes the window down again.
HWND SendCreate(HWND window)
{
    if (SendMessageW(window, WM_CREATE, 0, 0) == -1)
    {
        // DestroyWindow sends WM_DESTROY and removes the record, so the caller gets null and the
        // handle is no longer live.
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}

// The WM_TIMER or WM_QUIT that an empty queue gives, if any.
bool TakeIdleMessage(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    WindowState& state = State();
    // Both filter bounds zero means no filter, as in PeekMessageW.
    const auto inRange = [&](UINT kind)
    { return (filterMin == 0 && filterMax == 0) || (kind >= filterMin && kind <= filterMax); };
    // A pending quit comes before timers and ignores the window filter.
    if (state.quitPending && inRange(WM_QUIT))
    {
        if (message != nullptr)
        {
            *message = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0);
        }
        if ((remove & PM_REMOVE) != 0)
        {
            state.quitPending = false;
        }
        return true;
    }
    if (!inRange(WM_TIMER) || state.timers.empty())
    {
        return false;
    }
    const std::uint64_t now = MonotonicNanoseconds();
    // The first due timer in creation order is returned; the others stay due for later calls.
    for (Timer& timer : state.timers)
    {
        // A null window filter takes thread timers and window timers alike.
        if ((window == nullptr || timer.window == window) && now >= timer.dueNanoseconds)
        {
            if (message != nullptr)
            {
                *message = MakeMessage(timer.window, WM_TIMER, timer.id, 0);
            }
            if ((remove & PM_REMOVE) != 0)
            {
                // Coalesced: the next tick counts from now.
                timer.dueNanoseconds = now + timer.periodNanoseconds;
            }
            return true;
        }
    }
    return false;
}

// Nanoseconds until the first timer is due (0 when one is), or none.
std::optional<std::uint64_t> UntilNextTimer()
{
    const WindowState& state = State();
    if (state.timers.empty())
    {
        return std::nullopt;
    }
    const std::uint64_t now = MonotonicNanoseconds();
    // Overdue timers count as 0, so timers due in 3 ms and 1 ms ago give 0.
    std::uint64_t wait = UINT64_MAX;
    for (const Timer& timer : state.timers)
    {
        wait = std::min(wait, timer.dueNanoseconds > now ? timer.dueNanoseconds - now : 0);
    }
    return wait;
}

// Nothing may be thrown into SDL's event code; a lost update is only a stale
// key or cursor.
int SDLCALL InputWatch(void*, SDL_Event* event) noexcept
{
    try
    {
        detail::TrackInputEvent(*event);
    }
    catch (...)
    {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Dropped an input event of type 0x%x",
                    static_cast<unsigned>(event->type));
    }
    return 0;
}

// Runs when the last class is unregistered; the watch is removed before the subsystem quits, and
// queued messages, timers and key states are dropped so a later StartVideo begins with none.
void StopVideo()
{
    WindowState& state = State();
    if (state.videoStarted)
    {
        SDL_DelEventWatch(InputWatch, nullptr);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        detail::ForgetSdlCursors();
        state.videoStarted = false;
        state.queue.clear();
        state.timers.clear();
        state.messageKeys.fill(false);
        detail::ClearKeyState();
    }
}

} // namespace

namespace detail
{

// Starting again after success does nothing and returns true; the hint is set before init so SDL
// reads it.
bool StartVideo()
{
    WindowState& state = State();
    if (state.videoStarted)
    {
        return true;
    }
    // The window rules decide what losing the focus does in full screen.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    {
        // Scoped to the SDL_InitSubSystem call only.
        const DriverAllocations driver;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            return false;
        }
    }
    // The watch is added only after init succeeds; a failed start leaves videoStarted false, so
    // RegisterClassW fails and can be tried again.
    SDL_AddEventWatch(InputWatch, nullptr);
    state.videoStarted = true;
    return true;
}

bool VideoStarted()
{
    return State().videoStarted;
}

// Returns the first window listed for the SDL window: the owner that created or adopted it, not a
// child drawing in it.
HWND FindWindowBySdlId(std::uint32_t windowId)
{
    for (HWND window : State().windows)
    {
        if (window->sdlWindow != nullptr && SDL_GetWindowID(window->sdlWindow) == windowId)
        {
            return window;
        }
    }
    return nullptr;
}

void ForEachTopLevelWindow(void (*visit)(HWND window, void* context), void* context)
{
    // A copy is walked because visit may create or destroy windows; each entry is checked again
    // for being live before the call.
    const std::vector<HWND> windows = State().windows;
    for (HWND window : windows)
    {
        if (IsLiveWindow(window) && IsTopLevel(window))
        {
            visit(window, context);
        }
    }
}

// A foreign window answers every message with 0; only WM_CLOSE does anything, destroying the
// record.
LRESULT ForeignHostProcedure(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
    {
        DestroyWindow(window);
    }
    return 0;
}

// Wraps an SDL window made elsewhere in a record so it gets messages and can host children, as
// host is set; its client size comes from SDL and its position stays at zero. The windows list
// owns the record until DestroyWindow deletes it.
HWND AdoptForeignWindow(SDL_Window* sdlWindow)
{
    if (sdlWindow == nullptr)
    {
        return nullptr;
    }
    auto window = std::make_unique<HWND__>();
    window->sdlWindow = sdlWindow;
    window->managed = true;
    window->foreign = true;
    window->host = true;
    window->procedure = &ForeignHostProcedure;
    window->visible = true;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    window->clientWidth = width;
    window->clientHeight = height;
    HWND handle = window.release();
    State().windows.push_back(handle);
    return handle;
}

// The callbacks are stored only for a live foreign window; any other handle is ignored without
// error.
void WatchForeignWindow(HWND window, bool (*hold)(void* context), void (*release)(void* context),
                        void* context)
{
    if (IsLiveWindow(window) && window->foreign)
    {
        window->hold = hold;
        window->release = release;
        window->holdContext = context;
    }
}

// A linear search of the list: a handle counts as live only while listed, so a deleted pointer is
// compared but never dereferenced here.
bool IsLiveWindow(HWND window)
{
    const auto& windows = State().windows;
    return window != nullptr && std::find(windows.begin(), windows.end(), window) != windows.end();
}

// Appends without checks; DestroyWindow drops queued messages of a window that goes away.
void Enqueue(const MSG& message)
{
    State().queue.push_back(message);
}

// A full-screen window has no screen origin of its own, so SDL pixels are scaled to the client
// size: 960,540 in a 1920x1080 SDL window for a 640x480 client gives 320,240. A zero-sized SDL
// window leaves the point unscaled; other windows add their client origin.
POINT WindowPixelsToScreen(HWND window, int x, int y)
{
    if (window->fullScreen && window->sdlWindow != nullptr)
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window->sdlWindow, &width, &height);
        if (width > 0 && height > 0)
        {
            x = static_cast<int>(static_cast<long long>(x) * window->clientWidth / width);
            y = static_cast<int>(static_cast<long long>(y) * window->clientHeight / height);
        }
        return POINT{x, y};
    }
    const POINT origin = ClientOrigin(window);
    return POINT{origin.x + x, origin.y + y};
}

} // namespace detail

// Children created later in a host window draw in its SDL window instead of getting their own.
void MarkHostWindow(HWND window)
{
    if (detail::IsLiveWindow(window))
    {
        window->host = true;
    }
}

void SetTimerFailure(bool fail)
{
    State().timerFailure = fail;
}

// The client rectangle in the host SDL window's pixels; false for windows that own their SDL
// window.
bool HostedRect(HWND window, RECT& rect)
{
    if (!detail::IsLiveWindow(window) || !window->drawsInHost)
    {
        return false;
    }
    const POINT offset = OffsetInSdlWindow(window);
    rect =
        RECT{offset.x, offset.y, offset.x + window->clientWidth, offset.y + window->clientHeight};
    return true;
}

// Gives the pointer in the same coordinates as the window's mouse messages.
bool GetPointerPosition(HWND window, POINT& point)
{
    if (!detail::IsLiveWindow(window) || window->sdlWindow == nullptr || !detail::VideoStarted())
    {
        return false;
    }
    int x = 0;
    int y = 0;
    if (IsHeadlessVideo())
    {
        // No display to ask: SDL's own pointer, in the pixels of its window.
        SDL_GetMouseState(&x, &y);
    }
    else
    {
        int left = 0;
        int top = 0;
        // The global position minus the SDL window's position gives pixels of that window, as in
        // SDL's mouse events.
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(window->sdlWindow, &left, &top);
        x -= left;
        y -= top;
    }
    point = MessagePoint(window, x, y);
    return true;
}

// Empty before StartVideo or when SDL names no driver.
std::string VideoDriverName()
{
    const char* name = detail::VideoStarted() ? SDL_GetCurrentVideoDriver() : nullptr;
    return name != nullptr ? name : "";
}

// Before video starts it judges by the environment: no requested driver and neither an X nor a
// Wayland display counts as headless; a requested driver is headless only if it is offscreen or
// dummy.
bool IsHeadlessVideo()
{
    std::string name = VideoDriverName();
    if (name.empty())
    {
        const char* requested = SDL_getenv("SDL_VIDEODRIVER");
        name = requested != nullptr ? requested : "";
        if (name.empty() && SDL_getenv("DISPLAY") == nullptr &&
            SDL_getenv("WAYLAND_DISPLAY") == nullptr)
        {
            return true;
        }
    }
    return name == "offscreen" || name == "dummy";
}

} // namespace compat

using namespace compat;

// Only a null name, the calling program itself, yields a handle; any named module is reported as
// not found.
HINSTANCE GetModuleHandleW(LPCWSTR moduleName)
{
    return moduleName == nullptr ? &g_module : nullptr;
}

// Only BLACK_BRUSH gets a handle, the address of a static, so it is non-null and the same on every
// call.
HGDIOBJ GetStockObject(int object)
{
    static int blackBrush = 0;
    return object == BLACK_BRUSH ? &blackBrush : nullptr;
}

// Fails without a procedure or name, or when the name is already registered in any case; video
// starts with the first class. The atom is 0xC000 plus the class count, 0xC001 for the first.
ATOM RegisterClassW(const WNDCLASSW* windowClass)
{
    if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr ||
        windowClass->lpszClassName == nullptr || FindClass(windowClass->lpszClassName) != nullptr)
    {
        return 0;
    }
    if (!detail::StartVideo())
    {
        return 0;
    }
    WindowClass entry;
    entry.name = Lower(windowClass->lpszClassName);
    entry.procedure = windowClass->lpfnWndProc;
    entry.icon = windowClass->hIcon;
    entry.cursor = windowClass->hCursor;
    State().classes.push_back(entry);
    return static_cast<ATOM>(0xC000 + State().classes.size());
}

// Refused while any window of the class exists; removing the last class stops video.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    WindowState& state = State();
    WindowClass* windowClass = FindClass(className);
    if (windowClass == nullptr)
    {
        return FALSE;
    }
    for (HWND window : state.windows)
    {
        if (window->className == windowClass->name)
        {
            return FALSE;
        }
    }
    // Turns the pointer FindClass returned back into an index for erase.
    state.classes.erase(state.classes.begin() + (windowClass - state.classes.data()));
    if (state.classes.empty())
    {
        StopVideo();
    }
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU, HINSTANCE, void*)
{
    WindowState& state = State();
    WindowClass* windowClass = FindClass(className);
    if (windowClass == nullptr || !detail::VideoStarted())
    {
        return nullptr;
    }
    // A child needs a live parent; for other windows parent is only stored.
    if ((style & WS_CHILD) != 0 && !detail::IsLiveWindow(parent))
    {
        return nullptr;
    }
    auto window = std::make_unique<HWND__>();
    window->managed = true;
    window->className = windowClass->name;
    window->procedure = windowClass->procedure;
    window->style = style;
    window->exStyle = exStyle;
    window->parent = parent;
    window->title = windowName != nullptr ? windowName : L"";
    // Visibility and minimising live in their own fields and GetWindowLongW adds the bits back, so
    // they are stripped from the stored style.
    window->style &= ~(WS_VISIBLE | WS_MINIMIZE);
    window->topmost = (exStyle & WS_EX_TOPMOST) != 0;
    // Win32 x, y, width and height describe the outer rectangle; the record keeps the client
    // rectangle.
    SetOuterRect(window.get(), x, y, width, height);

    // Children of a host, or of a window drawing in one, share its SDL window and exist only as
    // records: no SDL calls are made for them here.
    if ((style & WS_CHILD) != 0 && (parent->host || parent->drawsInHost))
    {
        window->sdlWindow = parent->sdlWindow;
        window->drawsInHost = true;
        window->visible = (style & WS_VISIBLE) != 0;
        HWND handle = window.release();
        state.windows.push_back(handle);
        return SendCreate(handle);
    }

    // The SDL window starts hidden and ApplyToSdl shows it only if WS_VISIBLE was asked, so size,
    // border and full-screen state are set before it first appears.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (!HasFrame(style))
    {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    const POINT origin = ClientOrigin(window.get());
    {
        const DriverAllocations driver;
        window->sdlWindow = SDL_CreateWindow(WideToUtf8(window->title).c_str(), origin.x, origin.y,
                                             std::max<LONG>(1, window->clientWidth),
                                             std::max<LONG>(1, window->clientHeight), flags);
    }
    // On failure the unique_ptr frees the record, and nothing has been listed.
    if (window->sdlWindow == nullptr)
    {
        return nullptr;
    }
    if (SDL_Surface* icon = detail::IconSurfaceOf(windowClass->icon))
    {
        SDL_SetWindowIcon(window->sdlWindow, icon);
    }
    window->visible = (style & WS_VISIBLE) != 0;
    HWND handle = window.release();
    state.windows.push_back(handle);
    // WM_CREATE is sent only after the SDL window exists and has its settings.
    ApplyToSdl(handle);
    return SendCreate(handle);
}

BOOL DestroyWindow(HWND window)
{
    WindowState& state = State();
    if (!detail::IsLiveWindow(window))
    {
        return FALSE;
    }
    // A repeat call during WM_DESTROY or child teardown returns at once, so a handler calling
    // DestroyWindow doesn't delete the record twice.
    if (window->destroying)
    {
        return TRUE;
    }
    window->destroying = true;
    // WM_DESTROY reaches the parent before its children are destroyed.
    SendMessageW(window, WM_DESTROY, 0, 0);
    // A copy is walked because each recursive call erases from the list; children already removed
    // by deeper calls fail the live check.
    for (HWND other : std::vector<HWND>(state.windows))
    {
        if (other->parent == window && detail::IsLiveWindow(other))
        {
            DestroyWindow(other);
        }
    }
    state.windows.erase(std::find(state.windows.begin(), state.windows.end(), window));
    // Queued messages for the window are dropped so none is dispatched to the deleted record.
    std::erase_if(state.queue, [window](const MSG& message) { return message.hwnd == window; });
    if (state.focus == window)
    {
        state.focus = nullptr;
    }
    if (state.foreground == window)
    {
        state.foreground = nullptr;
    }
    std::erase_if(state.timers, [window](const Timer& timer) { return timer.window == window; });
    // Only a window owning its SDL window destroys it; children drawing in a host leave it alone.
    if (!window->drawsInHost)
    {
        SDL_DestroyWindow(window->sdlWindow);
    }
    delete window;
    return TRUE;
}

// A static record that is never listed, so IsWindow accepts it while every call that tests
// IsLiveWindow treats it as not live.
HWND GetDesktopWindow()
{
    static HWND__ desktop;
    return &desktop;
}

BOOL IsWindow(HWND window)
{
    return detail::IsLiveWindow(window) || window == GetDesktopWindow() ? TRUE : FALSE;
}

HWND GetParent(HWND window)
{
    return detail::IsLiveWindow(window) && !IsTopLevel(window) ? window->parent : nullptr;
}

// The window pointer itself serves as its device context.
HDC GetDC(HWND window)
{
    return detail::IsLiveWindow(window) ? reinterpret_cast<HDC>(window) : nullptr;
}

int ReleaseDC(HWND window, HDC deviceContext)
{
    return detail::IsLiveWindow(window) && reinterpret_cast<HWND>(deviceContext) == window ? 1 : 0;
}

BOOL ShowWindow(HWND window, int command)
{
    if (!detail::IsLiveWindow(window))
    {
        return FALSE;
    }
    // Returns whether the window was visible before the call.
    const BOOL wasVisible = window->visible ? TRUE : FALSE;
    switch (command)
    {
    case SW_HIDE:
        window->visible = false;
        break;
    case SW_MINIMIZE:
        window->visible = true;
        window->minimized = true;
        SDL_MinimizeWindow(window->sdlWindow);
        break;
    case SW_RESTORE:
        window->visible = true;
        window->minimized = false;
        SDL_RestoreWindow(window->sdlWindow);
        break;
    // Every other command, maximising included, only marks the window visible.
    default:
        window->visible = true;
        break;
    }
    ApplyToSdl(window);
    return wasVisible;
}

BOOL SetForegroundWindow(HWND window)
{
    if (!detail::IsLiveWindow(window))
    {
        return FALSE;
    }
    // The foreground is recorded even for a hidden window; raising and focus follow only when it
    // is visible.
    State().foreground = window;
    if (window->visible)
    {
        SDL_RaiseWindow(window->sdlWindow);
        // Activating a window gives it the keyboard focus.
        if (IsTopLevel(window))
        {
            SetFocus(window);
        }
    }
    return TRUE;
}

HWND GetForegroundWindow()
{
    return State().foreground;
}

HWND SetFocus(HWND window)
{
    WindowState& state = State();
    HWND previous = state.focus;
    // Null is accepted and clears the focus.
    if (window != nullptr && !detail::IsLiveWindow(window))
    {
        return nullptr;
    }
    if (previous == window)
    {
        return previous;
    }
    // The new focus is stored before the messages go out, so handlers calling GetFocus already see
    // it.
    state.focus = window;
    if (previous != nullptr)
    {
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    if (window != nullptr)
    {
        if (window->visible)
        {
            // SDL input focus is asked only for a visible window; a child drawing in a host passes
            // the shared SDL window.
            SDL_SetWindowInputFocus(window->sdlWindow);
        }
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus()
{
    return State().focus;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    if (!detail::IsLiveWindow(window))
    {
        return FALSE;
    }
    // The program may change the request through WM_WINDOWPOSCHANGING before any of it is applied.
    WINDOWPOS position{window, insertAfter, x, y, width, height, flags};
    SendMessageW(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    // Z-order requests only change topmost; other insert-after handles have no effect.
    if ((position.flags & SWP_NOZORDER) == 0)
    {
        if (position.hwndInsertAfter == HWND_TOPMOST)
        {
            window->topmost = true;
        }
        else if (position.hwndInsertAfter == HWND_NOTOPMOST)
        {
            window->topmost = false;
        }
    }
    // Flags that keep the place or size fall back to the current outer rectangle.
    const RECT outer = OuterRect(window);
    const int newX = (position.flags & SWP_NOMOVE) != 0 ? outer.left : position.x;
    const int newY = (position.flags & SWP_NOMOVE) != 0 ? outer.top : position.y;
    const int newWidth =
        (position.flags & SWP_NOSIZE) != 0 ? outer.right - outer.left : position.cx;
    const int newHeight =
        (position.flags & SWP_NOSIZE) != 0 ? outer.bottom - outer.top : position.cy;
    SetOuterRect(window, newX, newY, newWidth, newHeight);
    if ((position.flags & SWP_SHOWWINDOW) != 0)
    {
        window->visible = true;
    }
    if ((position.flags & SWP_HIDEWINDOW) != 0)
    {
        window->visible = false;
    }
    ApplyToSdl(window);
    // Showing a top-level window without SWP_NOACTIVATE activates it, which also gives it the
    // focus.
    if ((position.flags & SWP_NOACTIVATE) == 0 && window->visible && IsTopLevel(window))
    {
        SetForegroundWindow(window);
    }
    return TRUE;
}

LONG SetWindowLongW(HWND window, int index, LONG value)
{
    if (!detail::IsLiveWindow(window))
    {
        return 0;
    }
    // Only style and extended style are stored; any other index reads and writes nothing and
    // returns 0.
    DWORD* field = index == GWL_STYLE     ? &window->style
                   : index == GWL_EXSTYLE ? &window->exStyle
                                          : nullptr;
    if (field == nullptr)
    {
        return 0;
    }
    const RECT outer = OuterRect(window);
    // Read before the change, so the previous value includes the visible and minimised bits.
    const LONG previous = GetWindowLongW(window, index);
    *field = static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_MINIMIZE);
    if (index == GWL_STYLE)
    {
        // Visibility is only recorded; the SDL window follows on the next ApplyToSdl, as from
        // ShowWindow or SetWindowPos.
        window->visible = (static_cast<DWORD>(value) & WS_VISIBLE) != 0;
    }
    else
    {
        window->topmost = (static_cast<DWORD>(value) & WS_EX_TOPMOST) != 0;
    }
    // The outer rectangle stays until SetWindowPos with SWP_FRAMECHANGED.
    SetOuterRect(window, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
    return previous;
}

LONG GetWindowLongW(HWND window, int index)
{
    if (!detail::IsLiveWindow(window))
    {
        return 0;
    }
    if (index == GWL_STYLE)
    {
        return static_cast<LONG>(window->style | (window->visible ? WS_VISIBLE : 0) |
                                 (window->minimized ? WS_MINIMIZE : 0));
    }
    if (index == GWL_EXSTYLE)
    {
        return static_cast<LONG>(window->exStyle | (window->topmost ? WS_EX_TOPMOST : 0));
    }
    return 0;
}

// Framed styles add 3 pixels on the left, right and bottom and 26 (frame plus caption) on top;
// frameless styles leave the rectangle unchanged.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD)
{
    if (rect == nullptr)
    {
        return FALSE;
    }
    if (HasFrame(style))
    {
        rect->left -= kFrameThickness;
        rect->right += kFrameThickness;
        rect->top -= kFrameThickness + kCaptionHeight;
        rect->bottom += kFrameThickness;
    }
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    if (!detail::IsLiveWindow(window) || rect == nullptr)
    {
        return FALSE;
    }
    *rect = RECT{0, 0, window->clientWidth, window->clientHeight};
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (!detail::IsLiveWindow(window) || rect == nullptr)
    {
        return FALSE;
    }
    *rect = OuterRect(window);
    // A child's rectangle is moved from parent-relative to screen coordinates by the gap between
    // its screen origin and its relative one.
    if (!IsTopLevel(window))
    {
        const POINT origin = ClientOrigin(window);
        const LONG dx = origin.x - window->clientX;
        const LONG dy = origin.y - window->clientY;
        *rect = RECT{rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
    }
    return TRUE;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    if (!detail::IsLiveWindow(window))
    {
        return FALSE;
    }
    window->title = text != nullptr ? text : L"";
    // The title is kept wide for GetWindowTextW and handed to SDL as UTF-8.
    SDL_SetWindowTitle(window->sdlWindow, WideToUtf8(window->title).c_str());
    return TRUE;
}

int GetWindowTextW(HWND window, wchar_t* text, int maxCount)
{
    if (!detail::IsLiveWindow(window) || text == nullptr || maxCount <= 0)
    {
        return 0;
    }
    // Copies at most maxCount-1 characters to leave room for the terminator and returns the count
    // without it: title "Game" with maxCount 3 gives "Ga" and 2.
    const int count = std::min<int>(maxCount - 1, static_cast<int>(window->title.size()));
    std::copy_n(window->title.begin(), count, text);
    text[count] = 0;
    return count;
}

BOOL IsWindowVisible(HWND window)
{
    return detail::IsLiveWindow(window) && window->visible ? TRUE : FALSE;
}

BOOL IsIconic(HWND window)
{
    return detail::IsLiveWindow(window) && window->minimized ? TRUE : FALSE;
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    WindowState& state = State();
    // Registered messages are polled and every pending SDL event is translated before the queue is
    // searched.
    detail::PollRegisteredMessages();
    if (state.videoStarted)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
        {
            TranslateEvent(event);
        }
    }
    // The first message matching both window and range is taken, whatever lies before it.
    for (auto it = state.queue.begin(); it != state.queue.end(); ++it)
    {
        const bool windowMatches = window == nullptr || it->hwnd == window;
        const bool rangeMatches = (filterMin == 0 && filterMax == 0) ||
                                  (it->message >= filterMin && it->message <= filterMax);
        if (windowMatches && rangeMatches)
        {
            if (message != nullptr)
            {
                *message = *it;
            }
            if ((remove & PM_REMOVE) != 0)
            {
                const UINT kind = it->message;
                // Key states follow only removed key messages, which TranslateMessage's Ctrl check
                // reads; wParam under 256 keeps the index inside the array.
                if ((kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN || kind == WM_KEYUP ||
                     kind == WM_SYSKEYUP) &&
                    it->wParam < 256)
                {
                    state.messageKeys[it->wParam] = kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN;
                }
                state.queue.erase(it);
            }
            return TRUE;
        }
    }
    // With no queued match, a pending quit or a due timer may still be returned.
    return TakeIdleMessage(message, window, filterMin, filterMax, remove) ? TRUE : FALSE;
}

// Returns at once if something is queued, a quit is pending or a termination signal was requested;
// otherwise it waits up to 100 ms, less when a timer comes sooner.
BOOL WaitMessage()
{
    WindowState& state = State();
    detail::PollRegisteredMessages();
    if (!state.queue.empty() || state.quitPending || TerminationSignals::Requested() != 0)
    {
        return TRUE;
    }
    std::uint32_t milliseconds = 100;
    if (const std::optional<std::uint64_t> untilTimer = UntilNextTimer())
    {
        // Rounded up to whole milliseconds so the wait doesn't end before the timer is due: 1.5 ms
        // left waits 2 ms.
        milliseconds = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(milliseconds, (*untilTimer + 999999) / 1000000));
    }
    // A timer already due means no wait at all.
    if (milliseconds == 0)
    {
        return TRUE;
    }
    if (state.videoStarted)
    {
        // With video up, SDL ends the wait early on a new event; without it, a plain sleep.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
    }
    else
    {
        SleepMilliseconds(milliseconds);
    }
    return TRUE;
}

// Blocks by alternating PeekMessageW and WaitMessage; returns FALSE only for WM_QUIT, which is
// still copied out.
BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax)
{
    MSG taken{};
    while (!PeekMessageW(&taken, window, filterMin, filterMax, PM_REMOVE))
    {
        WaitMessage();
    }
    if (message != nullptr)
    {
        *message = taken;
    }
    return taken.message == WM_QUIT ? FALSE : TRUE;
}

// Only sets the flag; the WM_QUIT is made once the queue holds no match, and a second call
// replaces the code.
void PostQuitMessage(int exitCode)
{
    WindowState& state = State();
    state.quitPending = true;
    state.quitCode = exitCode;
}

std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT elapse, TIMERPROC callback)
{
    WindowState& state = State();
    // Timers with a callback fail, as do windows that aren't live.
    if (state.timerFailure || callback != nullptr ||
        (window != nullptr && !detail::IsLiveWindow(window)))
    {
        return 0;
    }
    if (window == nullptr)
    {
        // Thread timers always get a fresh id; the id passed in is ignored.
        id = ++state.nextTimerId;
    }
    // Windows' shortest period.
    const std::uint64_t period = std::max<UINT>(elapse, 10) * 1000000ull;
    // An elapse of 0 or 5 gives a 10 ms period.
    const std::uint64_t due = MonotonicNanoseconds() + period;
    // Setting the same window and id again restarts the timer with the new period instead of
    // adding another.
    for (Timer& timer : state.timers)
    {
        if (timer.window == window && timer.id == id)
        {
            timer.periodNanoseconds = period;
            timer.dueNanoseconds = due;
            // A zero id is accepted and reported as 1, since 0 means failure.
            return id != 0 ? id : 1;
        }
    }
    state.timers.push_back(Timer{window, id, period, due});
    return id != 0 ? id : 1;
}

// Window and id must both match; FALSE when no such timer exists.
BOOL KillTimer(HWND window, std::uintptr_t id)
{
    WindowState& state = State();
    const std::size_t removed = std::erase_if(state.timers, [&](const Timer& timer)
                                              { return timer.window == window && timer.id == id; });
    return removed != 0 ? TRUE : FALSE;
}

// Only a few WM_KEYDOWN keys make characters here: Backspace, Tab, Enter and Escape give their own
// codes, and a letter with Ctrl and without Alt gives a control code, Ctrl+A as 1 up to Ctrl+Z as
// 26. The Ctrl and Alt states are those of key messages already taken.
BOOL TranslateMessage(const MSG* message)
{
    if (message == nullptr || message->message != WM_KEYDOWN)
    {
        return FALSE;
    }
    const auto key = static_cast<int>(message->wParam);
    WPARAM character = 0;
    if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE)
    {
        character = static_cast<WPARAM>(key);
    }
    else if (key >= 'A' && key <= 'Z' && State().messageKeys[VK_CONTROL] &&
             !State().messageKeys[VK_MENU])
    {
        character = static_cast<WPARAM>(key - 'A' + 1);
    }
    if (character == 0)
    {
        return FALSE;
    }
    MSG translated = *message;
    translated.message = WM_CHAR;
    translated.wParam = character;
    // The character comes right after its key, before anything queued later.
    State().queue.push_front(translated);
    return TRUE;
}

// Messages for windows that aren't live, thread messages with a null hwnd among them, are dropped
// with 0.
LRESULT DispatchMessageW(const MSG* message)
{
    if (message == nullptr || !detail::IsLiveWindow(message->hwnd) ||
        message->hwnd->procedure == nullptr)
    {
        return 0;
    }
    return message->hwnd->procedure(message->hwnd, message->message, message->wParam,
                                    message->lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == HWND_BROADCAST)
    {
        // Values from 0xC000 up are registered messages and are broadcast by their own code.
        if (message >= 0xC000)
        {
            return detail::BroadcastRegisteredMessage(message) ? TRUE : FALSE;
        }
        struct Context
        {
            UINT message;
            WPARAM wParam;
            LPARAM lParam;
        } context{message, wParam, lParam};
        // Other messages are queued once for each live top-level window.
        detail::ForEachTopLevelWindow(
            [](HWND target, void* data)
            {
                const auto* post = static_cast<Context*>(data);
                detail::Enqueue(MakeMessage(target, post->message, post->wParam, post->lParam));
            },
            &context);
        return TRUE;
    }
    // A null window queues a thread message, which any PeekMessageW without a window filter can
    // take.
    if (window != nullptr && !detail::IsLiveWindow(window))
    {
        return FALSE;
    }
    detail::Enqueue(MakeMessage(window, message, wParam, lParam));
    return TRUE;
}

// Calls the procedure directly and returns its result; nothing passes through the queue.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!detail::IsLiveWindow(window) || window->procedure == nullptr)
    {
        return 0;
    }
    return window->procedure(window, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!detail::IsLiveWindow(window))
    {
        return 0;
    }
    switch (message)
    {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 asks the window to close.
        if (wParam == VK_F4 && (lParam & (1 << 29)) != 0)
        {
            // Bit 29 is the Alt flag KeyParameter sets; the close goes through SC_CLOSE and then a
            // posted WM_CLOSE, so the program can intercept either.
            PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are masked off before matching.
        switch (wParam & 0xFFF0)
        {
        case SC_MINIMIZE:
            if (!window->minimized)
            {
                window->minimized = true;
                SDL_MinimizeWindow(window->sdlWindow);
                // WM_SIZE is sent straight away; the later SDL minimise event is skipped because
                // minimized is already set.
                SendMessageW(window, WM_SIZE, SIZE_MINIMIZED, 0);
            }
            break;
        case SC_MAXIMIZE:
            SDL_MaximizeWindow(window->sdlWindow);
            break;
        case SC_RESTORE:
            if (window->minimized)
            {
                window->minimized = false;
                SDL_RestoreWindow(window->sdlWindow);
                // ApplyToSdl puts the record's size, place and full-screen state back onto the
                // restored SDL window.
                ApplyToSdl(window);
                SendMessageW(window, WM_SIZE, SIZE_RESTORED, 0);
            }
            break;
        case SC_CLOSE:
            PostMessageW(window, WM_CLOSE, 0, 0);
            break;
        default:
            break;
        }
        return 0;
    case WM_SETCURSOR:
        // The class cursor is set if the class still exists; TRUE reports the cursor as handled
        // either way.
        if (const WindowClass* windowClass = FindClass(window->className.c_str()))
        {
            SetCursor(windowClass->cursor);
        }
        return TRUE;
    default:
        return 0;
    }
}
