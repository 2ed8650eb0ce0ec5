#pragma once

// The engine's input service: keys and mouse buttons by name, held and
// pressed once this frame, the primary button's click, the Alt+Enter toggle,
// a quiet period after focus changes, and the cursor in the 4:3 picture.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/GlobalPointerHolder.h"

namespace ZephraEngine
{

class Controls : public GlobalPointerHolder<Controls>
{
public:
    static constexpr std::size_t kKeyCount = 111;
    static constexpr std::size_t kButtonCount = 11;
    // The names in table order: MOUSE1 ... MOUSE11, the locks, digits,
    // letters, editing keys, numpad, F1 ... F12 and the punctuation names.
    static const std::array<const char*, kKeyCount>& KeyNames();

    Controls();
    virtual ~Controls();

    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // The per-frame step; an implementation reads its devices first.
    virtual void Update();
    // Clears the pressed-once states, the window's typed keys and the click.
    virtual void EndFrame();
    virtual void ResetClick();
    // False while input is ignored.
    virtual bool IsClicked() const;
    // Where the primary button went down for the click (as GetCursorPosition).
    virtual void GetClickPosition(float& x, float& y) const;

    // Names are matched without regard to case; unknown names answer false,
    // and so does everything while input is ignored.
    bool IsKeyPressed(const std::string& name) const;
    bool IsKeyPressedOnce(const std::string& name) const;
    // IsKeyPressedOnce("MOUSE1") without the look-up by name: the game asks
    // it every frame.
    bool IsMouse1PressedOnce() const { return !m_ignoreInput && *m_mouse1PressedOnce; }
    bool IsAnyKeyPressed() const;
    bool IsAnyKeyPressedOnce() const;

    // Every key reads up (the window calls it when it loses the focus).
    void ReleaseAllKeys();

    // The cursor in the window's client pixels, corrected for the 4:3 picture
    // on a wider or narrower full-screen desktop.
    void GetCursorPosition(float& x, float& y) const;
    // Moves the system cursor to a point given as GetCursorPosition gives it.
    void SetCursorPosition(float x, float y);

    bool IsIgnoringInput() const { return m_ignoreInput; }
    void SetIgnoreInput(bool ignore) { m_ignoreInput = ignore; }
    bool GetShowSystemCursor() const { return m_showSystemCursor; }
    void SetShowSystemCursor(bool show) { m_showSystemCursor = show; }
    bool AreMouseButtonsSwapped() const { return m_mouseButtonsSwapped; }
    // Wheel movement of this frame (120 per notch).
    std::int32_t GetWheel() const { return m_wheel; }
    // Mouse device movement of this frame, y upwards.
    float GetMouseDeltaX() const { return m_mouseDeltaX; }
    float GetMouseDeltaY() const { return m_mouseDeltaY; }
    // System cursor movement since the last update in screen pixels, y upwards.
    float GetCursorDeltaX() const { return m_cursorDeltaX; }
    float GetCursorDeltaY() const { return m_cursorDeltaY; }

    // Raises the system cursor's display count to at least 0 (lowering it
    // once when that leaves it above 10).
    static void ShowSystemCursorNow();
    static void HideSystemCursorNow();

protected:
    bool m_mouseButtonsSwapped = false;
    bool m_showSystemCursor = true;
    std::map<std::string, bool> m_held;
    std::map<std::string, bool> m_pressedOnce;
    // Its "MOUSE1" entry: every name is in the map from the start and none
    // leaves it, so the entry stays put.
    const bool* m_mouse1PressedOnce = nullptr;
    std::array<std::string, kButtonCount> m_buttonNames;
    std::int32_t m_wheel = 0;
    bool m_wheelHeld = false;
    float m_mouseDeltaX = 0.0f;
    float m_mouseDeltaY = 0.0f;
    float m_cursorDeltaX = 0.0f;
    float m_cursorDeltaY = 0.0f;
    std::int32_t m_lastCursorX = 0;
    std::int32_t m_lastCursorY = 0;
    bool m_ignoreInput = false;
    float m_ignoreTimer = 0.0f;
    bool m_clicked = false;
    bool m_tracking = false;
    float m_pressX = 0.0f;
    float m_pressY = 0.0f;
};

} // namespace ZephraEngine
