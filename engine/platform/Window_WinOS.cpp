/*
 * The Win32 window. It registers a class and creates the game window either top-level (as a
 * captioned window or a full-screen popup) or as a child of a given parent or screen-saver window.
 * One static procedure routes messages to the object in s_current. When creation fails, the
 * constructor tries the default mode and then a window; after that it aborts. Each frame,
 * PumpMessages drains the queue, minimises a full-screen window that lost the foreground, shows
 * the system cursor when windowed and inactive, exits if the parent is gone, and confines the
 * cursor to the 4:3 picture. ChooseStyles, PlaceFrame and StoreFrame serve both creation and
 * SetMode, and WM_WINDOWPOSCHANGING then enforces the stored frame.
 */
#include "engine/platform/Window_WinOS.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/Controls.h"
#include "engine/platform/ScreenSaverWindow.h"

namespace ZephraEngine
{
namespace
{

// The maximise command a double-click on the caption sends.
constexpr WPARAM kCaptionMaximize = 0xF032;
// Float division leaves 1920 / (16:9 / 4:3) a hair above 1440, which would cut
// the 240-pixel margin to 239.
constexpr float kRounding = 0.01f;

void Log(const wchar_t* text)
{
    // Every creation and destruction step is logged at information level.
    MessageManager::instance->Write(text, MESSAGE_INFORMATION);
}

} // namespace

// HandleMessage receives messages through this pointer; it is null outside a window's life.
Window_WinOS* Window_WinOS::s_current = nullptr;

Window_WinOS::Window_WinOS(const std::wstring& title, bool centred, HWND parent,
                           std::int32_t iconId, std::uint32_t width, std::uint32_t height,
                           bool fullScreen, bool wideScreen, std::int32_t windowX,
                           std::int32_t windowY, std::uint32_t restoreMessage)
    : Window(title, centred, windowX, windowY, width, height, fullScreen, wideScreen),
      m_restoreMessage(restoreMessage), m_parent(parent)
{
    // The saver's window is always the parent; the settings' is not read.
    if (HWND saver = GetScreenSaverWindow())
    {
        m_parent = saver;
        m_screenSaver = true;
    }
    Log(L" ");
    Log(L"Window creation:");
    m_moduleInstance = GetModuleHandleW(nullptr);
    m_currentCursor = LoadCursorW(nullptr, IDC_ARROW);

    Log(L"...Registering the window class...");
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &Window_WinOS::WindowProcedure;
    windowClass.hInstance = m_moduleInstance;
    // An iconId of 0 selects the system's stock application icon.
    windowClass.hIcon = iconId != 0 ? LoadIconW(m_moduleInstance, MAKEINTRESOURCEW(iconId))
                                    : LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    if (RegisterClassW(&windowClass) == 0)
    {
        MessageManager::instance->Abort(L"Failed to register the window class");
    }

    if (m_parent != nullptr)
    {
        // A child window is never full screen, whatever the settings say.
        m_fullScreen = false;
    }
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    // Uses the display mode stored in the registry; if the height stays 0, the aspect falls back
    // to 4:3.
    if (EnumDisplaySettingsW(nullptr, ENUM_REGISTRY_SETTINGS, &mode))
    {
        m_desktopWidth = mode.dmPelsWidth;
        m_desktopHeight = mode.dmPelsHeight;
    }
    m_desktopAspect = m_desktopHeight != 0
                          ? static_cast<float>(m_desktopWidth) / static_cast<float>(m_desktopHeight)
                          : kPictureAspect;

    if (m_screenSaver)
    {
        // No larger than the desktop: a saver window spanning several
        // monitors gets a picture of the registry's mode at its corner. The
        // client area, not the frame: a captioned saver window's border and
        // caption are no part of the picture.
        RECT client{};
        GetClientRect(m_parent, &client);
        // For example, a saver window over two 1920x1080 monitors has a 3840x1080 client area, and
        // with a 1920x1080 registry mode the picture is 1920x1080.
        m_width = std::min(static_cast<std::uint32_t>(client.right - client.left), m_desktopWidth);
        m_height =
            std::min(static_cast<std::uint32_t>(client.bottom - client.top), m_desktopHeight);
    }
    else if (m_parent != nullptr)
    {
        RECT client{};
        GetClientRect(m_parent, &client);
        m_width = static_cast<std::uint32_t>(client.right - client.left);
        m_height = static_cast<std::uint32_t>(client.bottom - client.top);
    }
    // s_current is set before CreateWindowExW, so the messages sent during creation already reach
    // HandleMessage, which is why WM_SIZE checks for a null m_handle.
    s_current = this;
    m_handle = CreateFramedWindow();
    // Only a top-level window tries the fallback modes; a failed child window goes straight to the
    // abort below.
    if (m_handle == nullptr && m_parent == nullptr)
    {
        m_handle = CreateWithFallbackMode();
    }
    if (m_handle == nullptr)
    {
        s_current = nullptr;
        UnregisterClassW(kClassName, m_moduleInstance);
        MessageManager::instance->Abort(L"Failed to create window");
    }
    // A full-screen popup stays above other windows; a windowed one is made explicitly not
    // topmost.
    SetWindowPos(m_handle, m_fullScreen ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);

    Log(L"...Creating a device context...");
    m_deviceContext = GetDC(m_handle);
    if (m_deviceContext == nullptr)
    {
        // Undoes creation in the same order as the destructor.
        DestroyWindow(m_handle);
        s_current = nullptr;
        UnregisterClassW(kClassName, m_moduleInstance);
        MessageManager::instance->Abort(L"Failed to create a device context");
    }

    if (m_parent != nullptr)
    {
        ShowWindow(m_handle, SW_SHOW);
    }
    SetForegroundWindow(m_handle);
    if (m_parent == nullptr)
    {
        SetFocus(m_handle);
    }

    m_keyTyped = false;
    // The parent chain is recorded once; IsActive then counts focus on any of these windows as
    // active.
    for (HWND ancestor = m_parent; ancestor != nullptr; ancestor = GetParent(ancestor))
    {
        m_ancestors.push_back(ancestor);
    }
    m_windowsKeyHeld = false;
    m_returnPending = false;
}

Window_WinOS::~Window_WinOS()
{
    Log(L"\nWindow destroying:");
    Log(L"...Releasing device context...");
    ReleaseDC(m_handle, m_deviceContext);
    Log(L"...Releasing window...");
    DestroyWindow(m_handle);
    Log(L"...Unregistering class...");
    UnregisterClassW(kClassName, m_moduleInstance);
    // Clears s_current only if no other window has taken it since.
    if (s_current == this)
    {
        s_current = nullptr;
    }
}

HWND Window_WinOS::CreateFramedWindow()
{
    DWORD style = 0;
    DWORD exStyle = 0;
    ChooseStyles(m_fullScreen, style, exStyle);
    // The frame is stored before creation, so the WM_WINDOWPOSCHANGING messages sent during
    // creation compare against it.
    StoreFrame(PlaceFrame(m_fullScreen, style, exStyle));
    return CreateWindowExW(exStyle, kClassName, m_title.c_str(),
                           style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, m_frameLeft, m_frameTop,
                           m_frameWidth, m_frameHeight, m_parent, nullptr, m_moduleInstance,
                           nullptr);
}

HWND Window_WinOS::CreateWithFallbackMode()
{
    // A settings file may name a mode this display cannot give (edited by
    // hand, or from another machine): the default mode, then a window, rather
    // than failing at every start. The repaired settings are saved on exit.
    Config* config = Config::instance;
    if (config == nullptr)
    {
        return nullptr;
    }
    // The wanted mode is read before the reset only so the warning can name it; after
    // ResetVariable, v_mode holds its default.
    const std::string wanted = config->GetValue("v_mode");
    config->ResetVariable("v_mode");
    const std::string fallback = config->GetValue("v_mode");
    ParseVideoMode(fallback, &m_width, &m_height, nullptr);
    MessageManager::instance->Warning(L"The video mode " + NarrowToWide(wanted) +
                                      L" cannot be shown; using " + NarrowToWide(fallback));
    HWND handle = CreateFramedWindow();
    // The last fallback is a window, and the full-screen setting is saved as off.
    if (handle == nullptr && m_fullScreen)
    {
        m_fullScreen = false;
        SetFullScreenSetting(false);
        MessageManager::instance->Warning(L"Full screen cannot be shown; using a window");
        handle = CreateFramedWindow();
    }
    return handle;
}

void Window_WinOS::ChooseStyles(bool fullScreen, DWORD& style, DWORD& exStyle) const
{
    // Three style sets: child, full-screen popup, and a captioned window with no maximise box or
    // sizing border, so its size changes only through SetMode.
    if (m_parent != nullptr)
    {
        style = WS_CHILD;
        exStyle = WS_EX_TOOLWINDOW;
    }
    else if (fullScreen)
    {
        style = WS_POPUP | WS_SYSMENU;
        exStyle = WS_EX_APPWINDOW;
    }
    else
    {
        style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    }
}

RECT Window_WinOS::PlaceFrame(bool fullScreen, DWORD style, DWORD exStyle) const
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const auto width = static_cast<LONG>(m_width);
    const auto height = static_cast<LONG>(m_height);
    RECT client{};
    if (m_parent != nullptr || fullScreen)
    {
        // Full screen and child windows sit at 0,0; their styles add no border, so the frame
        // matches the client rectangle.
        client = RECT{0, 0, width, height};
    }
    else if (m_centred)
    {
        // Signed: a window larger than the work area starts above or left of it.
        const LONG x = work.left + (work.right - work.left - width) / 2;
        // For example, a 0..1920 by 0..1040 work area with an 800x600 window gives x = 560 and y =
        // 220.
        const LONG y = work.top + (work.bottom - work.top - height) / 2;
        client = RECT{x, y, x + width, y + height};
    }
    else
    {
        client = RECT{m_windowX, m_windowY, m_windowX + width, m_windowY + height};
    }
    // The rectangle grows by the caption and borders, so the client area keeps the requested width
    // and height.
    AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return client;
}

void Window_WinOS::StoreFrame(const RECT& frame)
{
    m_frameLeft = frame.left;
    m_frameTop = frame.top;
    m_frameWidth = frame.right - frame.left;
    m_frameHeight = frame.bottom - frame.top;
}

RECT Window_WinOS::GetFrame() const
{
    return RECT{m_frameLeft, m_frameTop, m_frameLeft + m_frameWidth, m_frameTop + m_frameHeight};
}

void Window_WinOS::SetMode(std::uint32_t width, std::uint32_t height, bool fullScreen,
                           bool wideScreen, bool activate)
{
    // A child window keeps the size it took from its parent at construction.
    if (m_parent != nullptr)
    {
        return;
    }
    Window::SetMode(width, height, fullScreen, wideScreen, activate);
    const UINT activation = activate ? 0 : SWP_NOACTIVATE;
    HWND order = fullScreen ? HWND_TOPMOST : HWND_NOTOPMOST;
    // The 50x50 size differs from the stored frame, so WM_WINDOWPOSCHANGING puts the old frame
    // back; in effect this call applies only the z-order, activation and a frame change.
    SetWindowPos(m_handle, order, 0, 0, 50, 50, SWP_FRAMECHANGED | activation);

    DWORD style = 0;
    DWORD exStyle = 0;
    ChooseStyles(fullScreen, style, exStyle);
    const RECT frame = PlaceFrame(fullScreen, style, exStyle);
    SetWindowLongW(m_handle, GWL_EXSTYLE, static_cast<LONG>(exStyle));
    SetWindowLongW(m_handle, GWL_STYLE,
                   static_cast<LONG>(style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    // The frame is stored before the final SetWindowPos, because WM_WINDOWPOSCHANGING replaces any
    // size that differs from the stored frame.
    StoreFrame(frame);

    SetWindowPos(m_handle, order, m_frameLeft, m_frameTop, m_frameWidth, m_frameHeight,
                 SWP_FRAMECHANGED | SWP_SHOWWINDOW | activation);
    if (activate)
    {
        SetForegroundWindow(m_handle);
        // The posted WM_SETFOCUS goes through HandleMessage, where it also counts toward the
        // return to full screen.
        PostMessageW(m_handle, WM_SETFOCUS, 0, 0);
    }
    if (!fullScreen)
    {
        // Passing null restores the display mode held in the registry.
        ChangeDisplaySettingsW(nullptr, 0);
    }
    SetTitle(m_title);
    m_minimized = false;
}

void Window_WinOS::GetDesktopResolution(std::uint32_t& width, std::uint32_t& height) const
{
    width = m_desktopWidth;
    height = m_desktopHeight;
}

bool Window_WinOS::IsActive() const
{
    HWND focus = GetFocus();
    if (focus == nullptr)
    {
        return false;
    }
    // A top-level window is active only when it holds the focus itself; an embedded one is also
    // active when the focus is on any recorded ancestor.
    if (m_parent == nullptr)
    {
        return focus == m_handle;
    }
    for (HWND ancestor : m_ancestors)
    {
        if (focus == ancestor)
        {
            return true;
        }
    }
    return focus == m_handle;
}

void Window_WinOS::PumpMessages()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    // Uses the saved setting, so a pending toggle already counts.
    const bool fullScreenSetting = IsFullScreenSetting();
    HWND foreground = GetForegroundWindow();
    // m_minimized keeps this from minimising again each frame until the window is restored.
    if (fullScreenSetting && !m_minimized && foreground != nullptr && foreground != m_handle)
    {
        Minimize();
    }
    // A windowed, unfocused game gives the cursor back; a saver's child window skips the immediate
    // show.
    if (!fullScreenSetting && !IsActive())
    {
        if (Controls::instance != nullptr)
        {
            Controls::instance->SetShowSystemCursor(true);
        }
        if (!m_screenSaver)
        {
            Controls::ShowSystemCursorNow();
        }
    }
    if (m_parent != nullptr)
    {
        // When the parent window has been destroyed, the program exits.
        if (!IsWindow(m_parent))
        {
            ExecuteExit();
        }
    }
    else
    {
        // Only a top-level window takes the base's Alt+Enter toggle.
        Window::PumpMessages();
    }
    ConfineCursor();
}

void Window_WinOS::ConfineCursor()
{
    // The cursor is clipped only for a focused full-screen window that keeps 4:3.
    if (!m_fullScreen || !IsActive() || m_wideScreen)
    {
        ClipCursor(nullptr);
        return;
    }
    RECT rect{0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
    float ratio = 1.0f;
    if (m_desktopWider)
    {
        ratio = m_desktopAspect / kPictureAspect;
        const float width = static_cast<float>(m_width);
        const auto margin = static_cast<LONG>(std::trunc(width - width / ratio + kRounding)) / 2;
        rect.left = margin;
        rect.right = static_cast<LONG>(m_width) - margin;
    }
    else
    {
        ratio = kPictureAspect / m_desktopAspect;
        const float height = static_cast<float>(m_height);
        // For example, 1280x1024 gives a ratio of 1.0667 and 1024 / 1.0667 = 960, so the margin is
        // 32 and the cursor stays within rows 32 to 992.
        const auto margin = static_cast<LONG>(std::trunc(height - height / ratio + kRounding)) / 2;
        rect.top = margin;
        rect.bottom = static_cast<LONG>(m_height) - margin;
    }
    // On a 4:3 desktop the ratio is 1 and the cursor is left free.
    if (std::fabs(ratio - 1.0f) > 0.0001f)
    {
        ClipCursor(&rect);
    }
    else
    {
        ClipCursor(nullptr);
    }
}

void Window_WinOS::SetWallpaper(const std::wstring& path)
{
    // The failure is reported only while a MessageManager exists.
    if (!SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(path.c_str()),
                               SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) &&
        MessageManager::instance != nullptr)
        MessageManager::instance->Warning(L"Setting the wallpaper is not supported on this "
                                          L"desktop; its folder is shown instead: " +
                                          path);
}

void Window_WinOS::SetTitle(const std::wstring& title)
{
    Window::SetTitle(title);
    SetWindowTextW(m_handle, m_title.c_str());
}

void Window_WinOS::SetCursor(std::int32_t cursorId)
{
    HCURSOR cursor = nullptr;
    // Cursors are cached by number, including the arrow fallback, so each number is loaded and
    // warned about only once.
    const auto found = m_cursors.find(cursorId);
    if (found != m_cursors.end())
    {
        cursor = found->second;
    }
    else
    {
        cursor = LoadCursorW(m_moduleInstance, MAKEINTRESOURCEW(cursorId));
        // Linux programs embed no cursors: a number without a registered
        // image shows the arrow rather than no cursor at all.
        if (cursor == nullptr)
        {
            if (MessageManager::instance != nullptr)
                MessageManager::instance->Warning(L"No cursor image for resource " +
                                                  std::to_wstring(cursorId) +
                                                  L", showing the arrow");
            cursor = LoadCursorW(nullptr, IDC_ARROW);
        }
        m_cursors[cursorId] = cursor;
    }
    m_currentCursor = cursor;
    ::SetCursor(m_currentCursor);
}

void Window_WinOS::Minimize()
{
    // The flag is set now, even though the posted minimise runs later.
    m_minimized = true;
    PostMessageW(m_handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void Window_WinOS::Restore()
{
    PostMessageW(m_handle, WM_SYSCOMMAND, SC_RESTORE, 0);
    // A posted WM_SETFOCUS follows the restore, so focus handling runs once the window is back.
    PostMessageW(m_handle, WM_SETFOCUS, 0, 0);
}

void Window_WinOS::Hide()
{
    ClipCursor(nullptr);
    ShowWindow(m_handle, SW_HIDE);
}

LRESULT Window_WinOS::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive while no window object is current get default handling.
    if (s_current == nullptr)
    {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return s_current->HandleMessage(window, message, wParam, lParam);
}

void Window_WinOS::GoFullScreenFromMaximize()
{
    // Does nothing when the saved setting is already full screen; otherwise it saves the setting
    // and requests a mode change.
    if (!IsFullScreenSetting())
    {
        SetFullScreenSetting(true);
        SaveAndRequestModeChange();
    }
}

LRESULT Window_WinOS::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Input to a saver's window is forwarded to the saver's own window, which decides whether to
    // end.
    if (m_screenSaver && window == m_handle)
    {
        switch (message)
        {
        // The saver's window ends a full-screen saver on these. System keys
        // too: Alt, F10 and Alt+key are key presses the user made.
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            SendMessageW(m_parent, message, wParam, lParam);
            // The saver may have ended with its window (a test's hooked exit).
            if (s_current != this)
            {
                return 0;
            }
            break;
        default:
            break;
        }
    }
    // The restore message given at construction brings the window back and into the foreground.
    if (m_restoreMessage != 0 && message == m_restoreMessage)
    {
        Restore();
        SetForegroundWindow(m_handle);
        return 0;
    }
    switch (message)
    {
    case WM_SIZE:
        // WM_SIZE also arrives during CreateWindowExW, while m_handle is still null.
        if (m_handle == nullptr)
        {
            return 0;
        }
        if (wParam == SIZE_MINIMIZED)
        {
            m_minimized = true;
            return 0;
        }
        m_minimized = false;
        if (wParam == SIZE_MAXIMIZED)
        {
            GoFullScreenFromMaximize();
        }
        return 0;
    case WM_SETFOCUS:
        // After the Tab branch below has switched full screen to a window, the second focus gain
        // counted here switches it back.
        if (m_returnPending)
        {
            ++m_focusCount;
            if (m_focusCount == 2)
            {
                m_returnPending = false;
                GoFullScreenFromMaximize();
            }
        }
        break;
    case WM_KILLFOCUS:
        // Losing the focus releases every key, so none stays held; this stops once shutdown has
        // begun.
        if (!m_shuttingDown && Controls::instance != nullptr)
        {
            Controls::instance->ReleaseAllKeys();
        }
        break;
    case WM_CLOSE:
    case WM_QUIT:
        ExecuteExit();
        return 0;
    // Returning TRUE keeps the default handling from setting the class cursor over the chosen one.
    case WM_SETCURSOR:
        ::SetCursor(m_currentCursor);
        return TRUE;
    case WM_WINDOWPOSCHANGING:
    {
        auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
        // Any size change is replaced by the stored frame, both position and size; a move that
        // keeps the size passes.
        if (position != nullptr && (position->cx != m_frameWidth || position->cy != m_frameHeight))
        {
            position->x = m_frameLeft;
            position->y = m_frameTop;
            position->cx = m_frameWidth;
            position->cy = m_frameHeight;
        }
        break;
    }
    case WM_KEYDOWN:
        if (wParam == VK_TAB && m_windowsKeyHeld && IsFullScreenSetting())
        {
            m_windowsKeyHeld = false;
            m_returnPending = true;
            m_focusCount = 0;
            SetFullScreenSetting(false);
            SaveAndRequestModeChange();
        }
        // Every key down is queued, including the Tab that starts the switch.
        AddTypedKey(static_cast<std::uint32_t>(wParam));
        break;
    case WM_KEYUP:
        if (wParam == VK_LWIN || wParam == VK_RWIN)
        {
            m_windowsKeyHeld = false;
        }
        break;
    case WM_CHAR:
        AddTypedCharacter(static_cast<std::uint32_t>(wParam));
        break;
    case WM_SYSKEYDOWN:
        // Alt+F4 reaches the default handling, which sends SC_CLOSE and so reaches ExecuteExit;
        // other system keys, such as Alt and F10, are swallowed.
        if (wParam == VK_F4)
        {
            break;
        }
        return 0;
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return 0;
    case WM_SYSCOMMAND:
        return HandleSystemCommand(window, message, wParam, lParam);
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMSUSPEND)
        {
            // IsSuspended reads this flag until a resume notice clears it.
            m_suspended = true;
            return TRUE;
        }
        if (wParam == PBT_APMRESUMECRITICAL || wParam == PBT_APMRESUMESUSPEND ||
            wParam == PBT_APMRESUMEAUTOMATIC)
        {
            m_suspended = false;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Window_WinOS::HandleSystemCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (wParam)
    {
    // Resizing, the caption double-click maximise, the task list, hot keys and monitor power
    // commands are all dropped.
    case SC_SIZE:
    case kCaptionMaximize:
    case SC_TASKLIST:
    case SC_HOTKEY:
    case SC_MONITORPOWER:
        return 0;
    case SC_MINIMIZE:
        if (m_parent != nullptr)
        {
            return 0;
        }
        m_minimized = true;
        break;
    case SC_MAXIMIZE:
        if (m_parent != nullptr)
        {
            return 0;
        }
        // Maximise while minimised takes the default path instead of going full screen.
        if (m_minimized)
        {
            break;
        }
        GoFullScreenFromMaximize();
        return 0;
    case SC_CLOSE:
        ExecuteExit();
        return 0;
    case SC_RESTORE:
        if (m_handle != nullptr)
        {
            m_minimized = false;
        }
        break;
    case SC_SCREENSAVE:
        // The screen saver cannot start while the full-screen setting is on.
        if (IsFullScreenSetting())
        {
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace ZephraEngine
