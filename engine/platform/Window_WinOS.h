#pragma once

// The window on the system's window manager: one top-level window (or a child
// window inside a host window, for the screen saver's preview), its message
// loop and window procedure.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "compat/win32/Win32Input.h"
#include "engine/platform/Window.h"

namespace ZephraEngine
{

class Window_WinOS : public Window
{
public:
    // Failures to register the class or to create the window abort
    // (FatalError). iconId 0 is the system's application icon; restoreMessage
    // 0 means none.
    Window_WinOS(const std::wstring& title, bool centred, HWND parent, std::int32_t iconId,
                 std::uint32_t width, std::uint32_t height, bool fullScreen, bool wideScreen,
                 std::int32_t windowX, std::int32_t windowY, std::uint32_t restoreMessage);
    ~Window_WinOS() override;

    void PumpMessages() override;
    void SetWallpaper(const std::wstring& path) override;
    void SetTitle(const std::wstring& title) override;
    void SetCursor(std::int32_t cursorId) override;
    void Minimize() override;
    void Restore() override;
    void Hide() override;
    void SetMode(std::uint32_t width, std::uint32_t height, bool fullScreen, bool wideScreen,
                 bool activate) override;
    void GetDesktopResolution(std::uint32_t& width, std::uint32_t& height) const override;
    bool IsActive() const override;
    HWND GetHandle() const override { return m_handle; }

    // The outer rectangle of the window (client area plus frame).
    RECT GetFrame() const;

    // The window procedure of the class: dispatches to the live window.
    static LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    static constexpr const wchar_t* kClassName = L"Zephra Engine window class";

private:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSystemCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The window of the current mode; null when it cannot be made.
    HWND CreateFramedWindow();
    HWND CreateWithFallbackMode();
    void ChooseStyles(bool fullScreen, DWORD& style, DWORD& exStyle) const;
    // Client rectangle for the mode: (0, 0) in full screen, centred in the
    // work area, or at windowX, windowY; grown to the outer rectangle.
    RECT PlaceFrame(bool fullScreen, DWORD style, DWORD exStyle) const;
    void StoreFrame(const RECT& frame);
    void ConfineCursor();
    void GoFullScreenFromMaximize();

    static Window_WinOS* s_current;

    std::uint32_t m_restoreMessage = 0;
    std::vector<HWND> m_ancestors;
    HWND m_parent = nullptr;
    HWND m_handle = nullptr;
    HINSTANCE m_moduleInstance = nullptr;
    HDC m_deviceContext = nullptr;
    HCURSOR m_currentCursor = nullptr;
    std::map<std::int32_t, HCURSOR> m_cursors;
    std::uint32_t m_desktopWidth = 0;
    std::uint32_t m_desktopHeight = 0;
    std::int32_t m_frameLeft = 0;
    std::int32_t m_frameTop = 0;
    std::int32_t m_frameWidth = 0;
    std::int32_t m_frameHeight = 0;
    // Kept for the Windows-key + Tab path, which nothing arms (no key sets
    // windowsKeyHeld), so it never acts.
    bool m_windowsKeyHeld = false;
    bool m_returnPending = false;
    std::int32_t m_focusCount = 0;
    bool m_screenSaver = false;
};

} // namespace ZephraEngine
