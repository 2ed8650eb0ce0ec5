/*
 * Describes the desktop for the Win32 display queries. A description set through
 * SetDisplayDescription wins; otherwise display 0 is asked of SDL once video has started, and
 * without video or with a failed or zero-sized answer a fixed 1024x768 desktop is reported.
 * SystemParametersInfoW and EnumDisplaySettingsW read it through GetDisplayDescription, so an
 * injected description reaches both.
 */
#include <optional>

#include "compat/win32/Win32Shell.h"
#include "compat/win32/WindowSystem.h"
#include "compat/win32/WindowSystemLocal.h"

namespace compat
{
namespace
{

std::optional<DisplayDescription>& Injected()
{
    static std::optional<DisplayDescription> description;
    return description;
}

} // namespace

void SetDisplayDescription(const DisplayDescription* description)
{
    if (description != nullptr)
    {
        // Copied, so the caller's struct need not outlive the call.
        Injected() = *description;
    }
    else
    {
        Injected().reset();
    }
}

DisplayDescription GetDisplayDescription()
{
    if (Injected())
    {
        return *Injected();
    }
    DisplayDescription description;
    SDL_DisplayMode mode{};
    SDL_Rect usable{};
    if (detail::VideoStarted() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 &&
        mode.h > 0)
    {
        description.width = mode.w;
        description.height = mode.h;
        description.bitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        {
            // When the usable bounds are missing or empty, the whole mode becomes the work area.
            description.workArea =
                RECT{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
        }
        else
        {
            description.workArea = RECT{0, 0, mode.w, mode.h};
        }
        return description;
    }
    description.width = 1024;
    description.height = 768;
    description.workArea = RECT{0, 0, 1024, 768};
    return description;
}

} // namespace compat

using namespace compat;

BOOL SystemParametersInfoW(UINT action, UINT, void* value, UINT)
{
    if (action == SPI_GETWORKAREA && value != nullptr)
    {
        *static_cast<RECT*>(value) = GetDisplayDescription().workArea;
        return TRUE;
    }
    if (action == SPI_SETDESKWALLPAPER && value != nullptr)
        return SetDesktopWallpaper(static_cast<const wchar_t*>(value)) ? TRUE : FALSE;
    return FALSE;
}

BOOL EnumDisplaySettingsW(LPCWSTR device, DWORD modeNumber, DEVMODEW* mode)
{
    // Only the default device and the current or registry mode can be asked; numbered modes are
    // not listed.
    if (device != nullptr || mode == nullptr ||
        (modeNumber != ENUM_CURRENT_SETTINGS && modeNumber != ENUM_REGISTRY_SETTINGS))
    {
        return FALSE;
    }
    const DisplayDescription display = GetDisplayDescription();
    mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode->dmBitsPerPel = static_cast<DWORD>(display.bitsPerPixel);
    mode->dmPelsWidth = static_cast<DWORD>(display.width);
    mode->dmPelsHeight = static_cast<DWORD>(display.height);
    mode->dmDisplayFrequency = 0;
    return TRUE;
}

LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD)
{
    // Only a null mode, a return to the registry settings, succeeds; any requested change is
    // refused.
    return mode == nullptr ? DISP_CHANGE_SUCCESSFUL : -2;
}
