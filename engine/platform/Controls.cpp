/*
 * Keeps the per-frame key and button state that a device backend writes into m_held and
 * m_pressedOnce, and answers questions about it by name. A backend fills the maps and then calls
 * Update, which refreshes the button swap, the cursor delta, the wheel and the quiet period,
 * drives the system cursor, handles Alt+Enter and detects a primary-button click; EndFrame then
 * clears the one-frame states. Every query answers false while m_ignoreInput is set. Cursor
 * positions pass through the same letterbox mapping in both directions, so GetCursorPosition and
 * SetCursorPosition undo each other up to rounding to whole pixels.
 */
#include "engine/platform/Controls.h"

#include <algorithm>
#include <cmath>

#include "compat/win32/Win32Input.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/platform/ScreenSaverWindow.h"
#include "engine/platform/Window.h"

namespace ZephraEngine
{
namespace
{

// How long the quiet period trusts the key maps before it asks the system which keys are
// physically down.
constexpr float kQuietPeriodSeconds = 0.5f;
// The farthest, in corrected client pixels, the cursor may travel between press and release for
// the release to still count as a click.
constexpr float kClickDistance = 40.0f;
// The letterbox mapping in float lands a hair short of whole pixels (239.99997
// for 240), which truncation would turn into the pixel before.
constexpr float kRounding = 0.01f;

// clang-format off
const std::array<const char*, Controls::kKeyCount> kNames = {
    "MOUSE1", "MOUSE2", "MOUSE3", "MOUSE4", "MOUSE5", "MOUSE6", "MOUSE7", "MOUSE8", "MOUSE9",
    "MOUSE10", "MOUSE11", "CAPS_LOCK", "NUM_LOCK", "SCROLL_LOCK", "0", "1", "2", "3", "4", "5", "6",
    "7", "8", "9", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P",
    "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "BACKSPACE", "TAB", "SPACE", "ENTER",
    "ESCAPE", "RSHIFT", "LSHIFT", "RCTRL", "LCTRL", "RALT", "LALT", "PAGEUP", "PAGEDOWN", "END",
    "HOME", "PRINTSCRN", "INSERT", "DELETE", "PAUSE", "LEFTARROW", "UPARROW", "RIGHTARROW",
    "DOWNARROW", "NUMPAD_0", "NUMPAD_1", "NUMPAD_2", "NUMPAD_3", "NUMPAD_4", "NUMPAD_5", "NUMPAD_6",
    "NUMPAD_7", "NUMPAD_8", "NUMPAD_9", "NUMPAD_MULTIPLY", "NUMPAD_PLUS", "NUMPAD_MINUS",
    "NUMPAD_DELETE", "NUMPAD_DIVIDE", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
    "F11", "F12", "~", ";", "=", ",", "-", ".", "/", "[", "\\", "]", "'",
};
// clang-format on

// Toward zero, as whole pixels.
LONG ToWholePixels(float value)
{
    return static_cast<LONG>(value >= 0.0f ? std::trunc(value + kRounding)
                                           : std::trunc(value - kRounding));
}

// A const look-up: an absent name reads false and is never inserted, so the maps keep exactly the
// table's names.
bool Lookup(const std::map<std::string, bool>& states, const std::string& name)
{
    // Callers mostly ask in capitals already: no copy then, every frame.
    const bool upper =
        std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    std::string key;
    if (!upper)
    {
        key = name;
        ToUpper(key);
    }
    const auto found = states.find(upper ? name : key);
    return found != states.end() && found->second;
}

bool AnySet(const std::map<std::string, bool>& states)
{
    for (const auto& [name, state] : states)
    {
        if (state)
        {
            return true;
        }
    }
    return false;
}

// The letterbox factor d and whether the correction applies at all.
bool LetterboxFactor(const Window& window, float& factor)
{
    if (!window.IsFullScreen() || (!window.IsDesktopWider() && !window.IsDesktopNarrower()))
    {
        return false;
    }
    const float aspect = window.GetDesktopAspect();
    // A wide-screen window fills the desktop, giving d = 1. Otherwise d is the desktop aspect over
    // the picture aspect: above 1 for a wider desktop and below 1 for a narrower one.
    factor = aspect / (window.IsWideScreen() ? aspect : Window::kPictureAspect);
    return true;
}

} // namespace

const std::array<const char*, Controls::kKeyCount>& Controls::KeyNames()
{
    return kNames;
}

// Every table name starts up in both maps, and the first kButtonCount names (MOUSE1 ... MOUSE11)
// become the device button names. Update swaps the first two of them when the system swaps the
// buttons.
Controls::Controls()
{
    for (const char* name : kNames)
    {
        m_held[name] = false;
        m_pressedOnce[name] = false;
    }
    for (std::size_t i = 0; i < kButtonCount; ++i)
    {
        m_buttonNames[i] = kNames[i];
    }
    m_mouse1PressedOnce = &m_pressedOnce.at("MOUSE1");
}

Controls::~Controls()
{
    m_showSystemCursor = true;
    if (GetScreenSaverWindow() == nullptr)
        ShowSystemCursorNow();
}

void Controls::ShowSystemCursorNow()
{
    // ShowCursor returns the new display count, and the cursor shows at 0 and above. Example: from
    // -3 the calls give -2, -1 and 0, and the loop stops.
    int count = ShowCursor(TRUE);
    while (count < 0)
    {
        count = ShowCursor(TRUE);
    }
    if (count > 10)
    {
        ShowCursor(FALSE);
    }
}

void Controls::HideSystemCursorNow()
{
    int count = ShowCursor(FALSE);
    while (count >= 0)
    {
        count = ShowCursor(FALSE);
    }
    if (count < -10)
    {
        ShowCursor(TRUE);
    }
}

void Controls::Update()
{
    // 1. The system's button swap.
    m_mouseButtonsSwapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    // Device button 0 reads as MOUSE2 when the buttons are swapped, so MOUSE1 always names the
    // primary button.
    m_buttonNames[0] = m_mouseButtonsSwapped ? "MOUSE2" : "MOUSE1";
    m_buttonNames[1] = m_mouseButtonsSwapped ? "MOUSE1" : "MOUSE2";

    // 2. Cursor movement, y upwards.
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    m_cursorDeltaX = static_cast<float>(cursor.x - m_lastCursorX);
    m_cursorDeltaY = -static_cast<float>(cursor.y - m_lastCursorY);
    m_lastCursorX = cursor.x;
    m_lastCursorY = cursor.y;
    m_mouseDeltaY = -m_mouseDeltaY;

    // 3. A wheel movement counts in its own frame only.
    if (m_wheelHeld)
    {
        // Example: a wheel of 120 in frame 1 sets the latch. In frame 2 the wheel is forced to 0
        // and the latch clears, whatever the backend read in that frame.
        m_wheel = 0;
        m_wheelHeld = false;
    }
    else
    {
        m_wheelHeld = m_wheel != 0;
    }

    // 4. The quiet period: input stays ignored while keys still read down,
    // and after half a second while any key is physically down.
    if (m_ignoreInput)
    {
        // Cleared first because IsAnyKeyPressed answers false while input is ignored, and here it
        // must read the maps themselves.
        m_ignoreInput = false;
        m_ignoreInput = IsAnyKeyPressed();
        if (m_ignoreInput)
        {
            const TimerManager* timers = TimerManager::instance;
            m_ignoreTimer += timers != nullptr ? timers->GetFrameTime() : 0.0f;
            if (m_ignoreTimer > kQuietPeriodSeconds)
            {
                bool anyDown = false;
                // Past half a second the maps are no longer trusted: bit 0x8000 from
                // GetAsyncKeyState marks a virtual key as physically down. With none down, input
                // resumes even if a map entry still reads held.
                for (int key = 0; key <= 255 && !anyDown; ++key)
                {
                    anyDown = (GetAsyncKeyState(key) & 0x8000) != 0;
                }
                m_ignoreInput = anyDown;
            }
        }
    }
    if (!m_ignoreInput)
    {
        m_ignoreTimer = 0.0f;
    }

    // 5. The system cursor; the screen saver leaves it alone and hears no
    // input at all.
    if (GetScreenSaverWindow() != nullptr)
    {
        m_ignoreInput = true;
    }
    else if (m_showSystemCursor)
    {
        ShowSystemCursorNow();
    }
    else
    {
        HideSystemCursorNow();
    }

    // 6. Alt+Enter.
    Window* window = Window::instance;
    if (window != nullptr && !window->IsMinimized() && window->IsActive())
    {
        // Either order counts: Alt pressed this frame with Enter down, or Alt already held with
        // Enter pressed this frame.
        const bool altOnce = IsKeyPressedOnce("RALT") || IsKeyPressedOnce("LALT");
        const bool altHeld = IsKeyPressed("RALT") || IsKeyPressed("LALT");
        if ((altOnce && IsKeyPressed("ENTER")) || (altHeld && IsKeyPressedOnce("ENTER")))
        {
            // Starts a quiet period: Alt and Enter are still held, so input stays ignored until
            // they are released, and they cannot toggle the window a second time.
            m_ignoreInput = true;
            window->RequestToggle();
        }
    }

    // 7. A click: the primary button released within 40 pixels of its press.
    // A press and release within one frame (a quick tap) is a click too.
    const bool down = m_held["MOUSE1"];
    // Tracking starts on the first frame the button reads down or pressed, and stores the
    // corrected cursor position of that frame as the press point.
    if ((down || m_pressedOnce["MOUSE1"]) && !m_tracking)
    {
        m_tracking = true;
        GetCursorPosition(m_pressX, m_pressY);
    }
    if (!down && m_tracking)
    {
        m_tracking = false;
        float x = 0.0f;
        float y = 0.0f;
        GetCursorPosition(x, y);
        // Example: a press at (100,100) and a release at (124,132) are exactly 40 apart, which is
        // a click. A release at (130,132) is about 43.9 away and is not.
        if (std::hypot(x - m_pressX, y - m_pressY) <= kClickDistance)
        {
            m_clicked = true;
        }
    }
}

void Controls::EndFrame()
{
    for (auto& [name, state] : m_pressedOnce)
    {
        state = false;
    }
    if (Window::instance != nullptr)
    {
        Window::instance->ClearTyped();
    }
    m_clicked = false;
}

void Controls::ResetClick()
{
    // Drops any tracked press. If the button is still held, the next Update starts tracking again
    // from the cursor position at that time.
    m_clicked = false;
    m_tracking = false;
    m_pressX = 0.0f;
    m_pressY = 0.0f;
}

bool Controls::IsClicked() const
{
    return !m_ignoreInput && m_clicked;
}

void Controls::GetClickPosition(float& x, float& y) const
{
    x = m_pressX;
    y = m_pressY;
}

bool Controls::IsKeyPressed(const std::string& name) const
{
    // The pressed-once map counts too, so a press and release inside one frame still reads as
    // pressed in that frame.
    return !m_ignoreInput && (Lookup(m_held, name) || Lookup(m_pressedOnce, name));
}

bool Controls::IsKeyPressedOnce(const std::string& name) const
{
    return !m_ignoreInput && Lookup(m_pressedOnce, name);
}

bool Controls::IsAnyKeyPressed() const
{
    return !m_ignoreInput && (AnySet(m_held) || AnySet(m_pressedOnce));
}

bool Controls::IsAnyKeyPressedOnce() const
{
    return !m_ignoreInput && AnySet(m_pressedOnce);
}

void Controls::ReleaseAllKeys()
{
    for (auto& [name, state] : m_held)
    {
        state = false;
    }
    for (auto& [name, state] : m_pressedOnce)
    {
        state = false;
    }
}

void Controls::GetCursorPosition(float& x, float& y) const
{
    POINT point{0, 0};
    const Window* window = Window::instance;
    if (GetScreenSaverWindow() == nullptr)
    {
        GetCursorPos(&point);
        if (window != nullptr && window->GetHandle() != nullptr)
        {
            ScreenToClient(window->GetHandle(), &point);
        }
    }
    x = static_cast<float>(point.x);
    y = static_cast<float>(point.y);
    float d = 1.0f;
    if (window == nullptr || !LetterboxFactor(*window, d))
    {
        return;
    }
    const auto width = static_cast<float>(window->GetWidth());
    const auto height = static_cast<float>(window->GetHeight());
    if (window->IsDesktopWider())
    {
        // Wider desktop: the picture is centred with bars on the left and right. Example: width
        // 800, d = 1.25: client x 80 maps to 0, 400 to 400 and 720 to 800.
        x = d * x - width * (d - 1.0f) * 0.5f;
    }
    else
    {
        // Narrower desktop: the bars are above and below. Example: height 600, d = 0.8: client y
        // 60 maps to 0, 300 to 300 and 540 to 600.
        y = y / d - height * (1.0f / d - 1.0f) * 0.5f;
    }
}

void Controls::SetCursorPosition(float x, float y)
{
    if (GetScreenSaverWindow() != nullptr)
        return;
    const Window* window = Window::instance;
    float px = x;
    float py = y;
    float d = 1.0f;
    if (window != nullptr && LetterboxFactor(*window, d))
    {
        const auto width = static_cast<float>(window->GetWidth());
        const auto height = static_cast<float>(window->GetHeight());
        if (window->IsDesktopWider())
        {
            // The inverse of the mapping in GetCursorPosition. With width 800 and d = 1.25,
            // picture x 0 returns to client x 80.
            px = (x + width * (d - 1.0f) * 0.5f) / d;
        }
        else
        {
            py = d * (y + height * (1.0f / d - 1.0f) * 0.5f);
        }
    }
    POINT point{ToWholePixels(px), ToWholePixels(py)};
    if (window != nullptr && window->GetHandle() != nullptr)
    {
        ClientToScreen(window->GetHandle(), &point);
    }
    SetCursorPos(point.x, point.y);
}

} // namespace ZephraEngine
