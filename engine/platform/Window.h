#pragma once

// The engine's window service: the program's window, its focus and minimised
// state, the full-screen mode and the keys typed in it.

#include <cstdint>
#include <string>
#include <vector>

#include "compat/win32/Win32Window.h"
#include "engine/core/GlobalPointerHolder.h"

namespace ZephraEngine
{

// One key that went down, or one character typed, in the order they came.
struct TypedInput
{
    enum Kind : std::uint8_t
    {
        Key,       // code is a virtual-key code
        Character, // code is a character (a whole Unicode code point)
    };

    Kind kind = Key;
    std::uint32_t code = 0;

    bool operator==(const TypedInput&) const = default;
};

class Window : public GlobalPointerHolder<Window>
{
public:
    Window(const std::wstring& title, bool centred, std::int32_t windowX, std::int32_t windowY,
           std::uint32_t width, std::uint32_t height, bool fullScreen, bool wideScreen);
    virtual ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Once per frame: applies a requested full-screen toggle through the
    // configuration ("v_fullscreen" flipped and saved, "v_window_change_mode"
    // triggered).
    virtual void PumpMessages();
    virtual void SetWallpaper(const std::wstring& path);
    virtual void SetTitle(const std::wstring& title);
    // Shows the cursor with this program resource number over the window.
    virtual void SetCursor(std::int32_t cursorId) = 0;
    virtual void Minimize();
    virtual void Restore();
    // Takes the window off the screen (out of full screen first), so that a
    // message box shown next is on top and has the focus.
    virtual void Hide();
    // Stores the mode and recomputes the desktop's aspect flags.
    virtual void SetMode(std::uint32_t width, std::uint32_t height, bool fullScreen,
                         bool wideScreen, bool activate);
    // The desktop's display mode in pixels; (0, 0) when unknown.
    virtual void GetDesktopResolution(std::uint32_t& width, std::uint32_t& height) const;
    // True while the window has the keyboard focus.
    virtual bool IsActive() const;
    // The system window, null where there is none.
    virtual HWND GetHandle() const { return nullptr; }

    const std::wstring& GetTitle() const { return m_title; }
    bool IsMinimized() const { return m_minimized; }
    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    bool IsFullScreen() const { return m_fullScreen; }
    bool IsWideScreen() const { return m_wideScreen; }
    bool IsDesktopWider() const { return m_desktopWider; }
    bool IsDesktopNarrower() const { return m_desktopNarrower; }
    float GetDesktopAspect() const { return m_desktopAspect; }
    bool IsSuspended() const { return m_suspended; }
    // Full screen keeping 4:3 on a desktop that is not: the mode fills the
    // display, so the cameras widen their view past the picture into the
    // bars the GUI draws and the cursor correction skips. Wide screen
    // stretches the picture over the display instead.
    bool WidensPicture() const
    {
        return m_fullScreen && !m_wideScreen && (m_desktopWider || m_desktopNarrower);
    }
    // The whole pixels of a back buffer of that size that show the 4:3
    // picture, from the top left: all of them unless the view is widened.
    struct PictureArea
    {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };
    PictureArea GetPictureArea(std::uint32_t width, std::uint32_t height) const;

    // Alt+Enter: the next PumpMessages changes between full screen and window.
    void RequestToggle() { m_toggleRequested = true; }
    bool IsToggleRequested() const { return m_toggleRequested; }
    // From now on losing the focus no longer releases the keys.
    void SetShuttingDown() { m_shuttingDown = true; }
    bool IsShuttingDown() const { return m_shuttingDown; }

    // A key went down or a character was typed since the last ClearTyped, and
    // the last code (virtual key or character, whichever came last).
    bool IsKeyTyped() const { return m_keyTyped; }
    std::uint16_t GetTypedKey() const { return m_typedKey; }
    // Every key and character since the last ClearTyped, in order.
    const std::vector<TypedInput>& GetTypedInput() const { return m_typedInput; }
    // Called by the controls at the end of a frame.
    void ClearTyped();

    static constexpr float kPictureAspect = 1.3333334f;

protected:
    // The configuration steps every full-screen change takes.
    static bool IsFullScreenSetting();
    static void SetFullScreenSetting(bool fullScreen);
    static void SaveAndRequestModeChange();
    static void ExecuteExit();

    void AddTypedKey(std::uint32_t virtualKey);
    void AddTypedCharacter(std::uint32_t character);

    std::wstring m_title;
    bool m_minimized = false;
    bool m_centred = false;
    std::int32_t m_windowX = 0;
    std::int32_t m_windowY = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    bool m_fullScreen = false;
    bool m_wideScreen = false;
    bool m_desktopWider = false;
    bool m_desktopNarrower = false;
    float m_desktopAspect = kPictureAspect;
    bool m_toggleRequested = false;
    bool m_suspended = false;
    bool m_shuttingDown = false;
    bool m_keyTyped = false;
    std::uint16_t m_typedKey = 0;
    std::vector<TypedInput> m_typedInput;
    // A high surrogate waiting for its low half.
    std::uint32_t m_pendingSurrogate = 0;
};

// A modal error box without owner: text under caption.
void ShowErrorMessage(const std::wstring& text, const std::wstring& caption);
// A modal warning box over the game window while there is one, so it stays
// in front of a full-screen game.
void ShowWarningMessage(const std::wstring& text, const std::wstring& caption);

} // namespace ZephraEngine
