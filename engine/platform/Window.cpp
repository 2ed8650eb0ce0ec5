/*
 * The platform-neutral base of the window service. It keeps the mode, the desktop's aspect flags,
 * the typed-input queue and the configuration steps that a full-screen change takes. Its virtual
 * methods either do nothing (Restore, Hide, SetWallpaper) or give fixed answers (an unknown
 * desktop, always active); a platform subclass replaces these. SetMode derives the wider and
 * narrower flags that WidensPicture and GetPictureArea read. Keys and UTF-16 characters collect
 * until ClearTyped, and surrogate pairs are joined into code points.
 */
#include "engine/platform/Window.h"

#include <algorithm>
#include <cmath>

#include "compat/win32/Win32Dialogs.h"
#include "engine/core/Config.h"

namespace ZephraEngine
{

Window::Window(const std::wstring& title, bool centred, std::int32_t windowX, std::int32_t windowY,
               std::uint32_t width, std::uint32_t height, bool fullScreen, bool wideScreen)
    : m_title(title), m_centred(centred), m_windowX(windowX), m_windowY(windowY), m_width(width),
      m_height(height), m_fullScreen(fullScreen), m_wideScreen(wideScreen)
{
}

Window::~Window() = default;

void Window::PumpMessages()
{
    if (m_toggleRequested)
    {
        // The flag is cleared before acting, so each request flips the setting exactly once.
        m_toggleRequested = false;
        SetFullScreenSetting(!IsFullScreenSetting());
        SaveAndRequestModeChange();
    }
}

void Window::SetWallpaper(const std::wstring&) {}

void Window::SetTitle(const std::wstring& title)
{
    m_title = title;
}

void Window::Minimize()
{
    m_minimized = true;
}

void Window::Restore() {}

void Window::Hide() {}

void Window::SetMode(std::uint32_t width, std::uint32_t height, bool fullScreen, bool wideScreen,
                     bool)
{
    m_width = width;
    m_height = height;
    m_fullScreen = fullScreen;
    m_wideScreen = wideScreen;
    m_desktopWider = false;
    m_desktopNarrower = false;
    std::uint32_t desktopWidth = 0;
    std::uint32_t desktopHeight = 0;
    // This base reports 0 by 0, so the aspect falls back to 4:3 and neither flag is set.
    GetDesktopResolution(desktopWidth, desktopHeight);
    // An unknown desktop counts as 4:3 rather than dividing by zero.
    m_desktopAspect = desktopHeight != 0
                          ? static_cast<float>(desktopWidth) / static_cast<float>(desktopHeight)
                          : kPictureAspect;
    // Any aspect from 1.3266667 to 1.34 counts as 4:3. For example, 1920x1080 gives 1.7778, which
    // is wider; 1280x1024 gives 1.25, which is narrower; 1024x768 gives 1.3333, which is neither.
    if (m_desktopAspect > 1.34f)
    {
        m_desktopWider = true;
    }
    else
    {
        m_desktopNarrower = m_desktopAspect < 1.3266667f;
    }
}

Window::PictureArea Window::GetPictureArea(std::uint32_t width, std::uint32_t height) const
{
    PictureArea area{0, 0, width, height};
    if (!WidensPicture())
    {
        return area;
    }
    // Only pixels wholly inside the picture: a part-covered edge pixel
    // would let a bar show what is drawn past the edge.
    const auto inner =
        [](std::uint32_t size, double share, std::uint32_t& from, std::uint32_t& length)
    {
        // For width 1920 on a 16:9 desktop, share is 0.75 and margin is 240; ceil(239.9999) is 240
        // and floor(1680.0001) is 1680, so x is 240 and the width is 1440. The 1e-4 stops a
        // rounding error just past a whole pixel from moving an edge by one.
        const double margin = static_cast<double>(size) * (1.0 - share) * 0.5;
        const auto first = static_cast<std::uint32_t>(std::ceil(margin - 1e-4));
        const auto end = static_cast<std::uint32_t>(std::floor(size - margin + 1e-4));
        // from is clamped to size, and the length is 0 when end does not pass from.
        from = std::min(first, size);
        length = end > from ? end - from : 0;
    };
    if (m_desktopWider)
    {
        inner(width, kPictureAspect / m_desktopAspect, area.x, area.width);
    }
    else
    {
        // For height 1024 on a 1280x1024 desktop, share is 1.25 / 1.3333 = 0.9375 and margin is
        // 32, so y is 32 and the height is 960.
        inner(height, m_desktopAspect / kPictureAspect, area.y, area.height);
    }
    return area;
}

void Window::GetDesktopResolution(std::uint32_t& width, std::uint32_t& height) const
{
    width = 0;
    height = 0;
}

bool Window::IsActive() const
{
    return true;
}

void Window::ClearTyped()
{
    m_keyTyped = false;
    m_typedInput.clear();
    m_pendingSurrogate = 0;
}

void Window::AddTypedKey(std::uint32_t virtualKey)
{
    m_keyTyped = true;
    // Only the low 16 bits are kept here; the queue holds the full code.
    m_typedKey = static_cast<std::uint16_t>(virtualKey);
    m_typedInput.push_back(TypedInput{TypedInput::Key, virtualKey});
}

void Window::AddTypedCharacter(std::uint32_t character)
{
    m_keyTyped = true;
    m_typedKey = static_cast<std::uint16_t>(character);
    // Characters beyond the first plane come as two UTF-16 halves.
    if (character >= 0xD800 && character < 0xDC00)
    {
        m_pendingSurrogate = character;
        return;
    }
    if (character >= 0xDC00 && character < 0xE000)
    {
        // A low surrogate with no held high half is dropped.
        if (m_pendingSurrogate == 0)
        {
            return;
        }
        // For example, 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        character = 0x10000 + ((m_pendingSurrogate - 0xD800) << 10) + (character - 0xDC00);
    }
    // A held high surrogate followed by a character that is not a low surrogate is discarded.
    m_pendingSurrogate = 0;
    m_typedInput.push_back(TypedInput{TypedInput::Character, character});
}

bool Window::IsFullScreenSetting()
{
    // Reads the saved setting, not m_fullScreen; with no configuration the answer is windowed.
    return Config::instance != nullptr && Config::instance->IsFullScreen();
}

void Window::SetFullScreenSetting(bool fullScreen)
{
    if (Config::instance != nullptr)
    {
        Config::instance->SetValue("v_fullscreen", fullScreen ? "1" : "0");
    }
}

void Window::SaveAndRequestModeChange()
{
    if (Config::instance != nullptr)
    {
        Config::instance->Save();
        Config::instance->SetCommandFlag("v_window_change_mode", false);
    }
}

void Window::ExecuteExit()
{
    if (Config::instance != nullptr)
    {
        Config::instance->ExecuteCommand("exit");
    }
}

void ShowErrorMessage(const std::wstring& text, const std::wstring& caption)
{
    // The box has no owner, so it can be shown when no window exists.
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_ICONERROR | MB_OK);
}

void ShowWarningMessage(const std::wstring& text, const std::wstring& caption)
{
    // Without a window instance the box has no owner, just like an error box.
    const HWND owner = Window::instance != nullptr ? Window::instance->GetHandle() : nullptr;
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_ICONWARNING | MB_OK);
}

} // namespace ZephraEngine
