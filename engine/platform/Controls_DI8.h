#pragma once

// The controls read from DirectInput's system keyboard and mouse: buffered
// events each frame, or the immediate state when a device cannot buffer.

#include <cstdint>
#include <map>
#include <string>

#include "compat/dinput/DInput.h"
#include "engine/platform/Controls.h"

namespace ZephraEngine
{

class Controls_DI8 : public Controls
{
public:
    // Opens both devices; failures abort (FatalError) with the device step.
    Controls_DI8();
    ~Controls_DI8() override;

    void Update() override;
    void EndFrame() override;

    // Down: held and pressed once unless already held; up: released. Names
    // outside the table are ignored.
    void SetKeyState(const std::string& name, bool down);

    bool IsKeyboardBuffered() const { return m_keyboardBuffered; }
    bool IsMouseBuffered() const { return m_mouseBuffered; }
    // The device code of a name: a DirectInput key code, or the button number
    // 0 ... 10 for MOUSE1 ... MOUSE11; -1 for an unknown name.
    std::int32_t GetKeyCode(const std::string& name) const;
    // The name a code reads as (keyboard names win over button numbers).
    std::string GetNameOfCode(std::uint32_t code) const;

private:
    void OpenDevice(IDirectInputDevice8W*& device, const GUID& guid, const DIDATAFORMAT& format,
                    bool& buffered, const wchar_t* name);
    void ReadKeyboardBuffered(bool& failed);
    void ReadKeyboardImmediate();
    void ReadMouseBuffered(bool& failed);
    void ReadMouseImmediate();
    void ApplyImmediate(const std::string& name, bool down);
    bool IsCursorInsidePicture() const;

    IDirectInput8W* m_directInput = nullptr;
    IDirectInputDevice8W* m_keyboard = nullptr;
    IDirectInputDevice8W* m_mouse = nullptr;
    std::map<std::string, std::uint32_t> m_keyCodes;
    std::map<std::uint32_t, std::string> m_namesByCode;
    bool m_keyboardBuffered = true;
    bool m_mouseBuffered = true;
};

} // namespace ZephraEngine
