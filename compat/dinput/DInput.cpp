/*
 * Emulates DirectInput 8 keyboard and mouse devices on top of SDL events. DirectInput8Create
 * returns a DirectInput object whose CreateDevice makes Device objects; each live device is
 * registered in one process-wide Hub. The first device registered adds an SDL event watch that
 * passes every event to every device while holding the hub mutex. Each device turns key and mouse
 * events into immediate state read by GetDeviceState and into a buffered queue read by
 * GetDeviceData, once SetDataFormat and Acquire have succeeded. A test list of injected failures
 * makes chosen calls return a chosen result a given number of times.
 */
#include "compat/dinput/DInput.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <vector>

#include <SDL.h>

#include "compat/dinput/DInputTesting.h"
#include "compat/win32/Counted.h"
#include "compat/win32/Win32Time.h"

const GUID IID_IDirectInput8W{
    0xBF798031, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const GUID GUID_SysKeyboard{
    0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_SysMouse{
    0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID DIPROP_BUFFERSIZE{0x00000001, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0}};
// Devices accept these format objects only by address, so callers must pass these exact objects.
const DIDATAFORMAT c_dfDIKeyboard{24, 16, 0x2, 256, 256};
const DIDATAFORMAT c_dfDIMouse2{24, 16, 0x2, sizeof(DIMOUSESTATE2), 11};

namespace compat
{
namespace
{

// Far more than a frame can hold; beyond it the oldest events go and the next
// read reports the overflow.
constexpr std::size_t kMaxQueued = 65536;

bool SameGuid(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

// An injected result for one call and device; count is how many more calls will receive it.
struct Failure
{
    DInputCall call;
    DInputDevice device;
    HRESULT result;
    int count;
};

std::vector<Failure>& Failures()
{
    static std::vector<Failure> failures;
    return failures;
}

// Uses the first matching entry that still has a count. Any matches both devices. S_OK means no
// failure, which lets callers test the result with a plain if. For example, injecting (Acquire,
// Any, r, 2) makes the next two Acquire calls return r, and the third runs normally.
HRESULT TakeFailure(DInputCall call, DInputDevice device)
{
    for (Failure& failure : Failures())
    {
        if (failure.call == call && failure.count > 0 &&
            (failure.device == DInputDevice::Any || failure.device == device))
        {
            --failure.count;
            return failure.result;
        }
    }
    return S_OK;
}

BYTE DikOf(SDL_Scancode code)
{
    static const BYTE letters[26] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I,
                                     DIK_J, DIK_K, DIK_L, DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R,
                                     DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
    // Letters go through the table. Digits and F1–F10 are mapped by their offset from the first
    // key; the digit range runs 1 to 9 and then 0 in both code sets.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    {
        return letters[code - SDL_SCANCODE_A];
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0)
    {
        return static_cast<BYTE>(DIK_1 + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10)
    {
        return static_cast<BYTE>(DIK_F1 + (code - SDL_SCANCODE_F1));
    }
    switch (code)
    {
    case SDL_SCANCODE_RETURN:
        return DIK_RETURN;
    case SDL_SCANCODE_ESCAPE:
        return DIK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
        return DIK_BACK;
    case SDL_SCANCODE_TAB:
        return DIK_TAB;
    case SDL_SCANCODE_SPACE:
        return DIK_SPACE;
    case SDL_SCANCODE_MINUS:
        return DIK_MINUS;
    case SDL_SCANCODE_EQUALS:
        return DIK_EQUALS;
    case SDL_SCANCODE_LEFTBRACKET:
        return DIK_LBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET:
        return DIK_RBRACKET;
    case SDL_SCANCODE_BACKSLASH:
        return DIK_BACKSLASH;
    // The non-US hash key reports the same code as backslash.
    case SDL_SCANCODE_NONUSHASH:
        return DIK_BACKSLASH;
    case SDL_SCANCODE_SEMICOLON:
        return DIK_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE:
        return DIK_APOSTROPHE;
    case SDL_SCANCODE_GRAVE:
        return DIK_GRAVE;
    case SDL_SCANCODE_COMMA:
        return DIK_COMMA;
    case SDL_SCANCODE_PERIOD:
        return DIK_PERIOD;
    case SDL_SCANCODE_SLASH:
        return DIK_SLASH;
    case SDL_SCANCODE_CAPSLOCK:
        return DIK_CAPITAL;
    case SDL_SCANCODE_F11:
        return DIK_F11;
    case SDL_SCANCODE_F12:
        return DIK_F12;
    case SDL_SCANCODE_PRINTSCREEN:
        return DIK_SYSRQ;
    case SDL_SCANCODE_SCROLLLOCK:
        return DIK_SCROLL;
    case SDL_SCANCODE_PAUSE:
        return DIK_PAUSE;
    case SDL_SCANCODE_INSERT:
        return DIK_INSERT;
    case SDL_SCANCODE_HOME:
        return DIK_HOME;
    case SDL_SCANCODE_PAGEUP:
        return DIK_PRIOR;
    case SDL_SCANCODE_DELETE:
        return DIK_DELETE;
    case SDL_SCANCODE_END:
        return DIK_END;
    case SDL_SCANCODE_PAGEDOWN:
        return DIK_NEXT;
    case SDL_SCANCODE_RIGHT:
        return DIK_RIGHT;
    case SDL_SCANCODE_LEFT:
        return DIK_LEFT;
    case SDL_SCANCODE_DOWN:
        return DIK_DOWN;
    case SDL_SCANCODE_UP:
        return DIK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return DIK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE:
        return DIK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY:
        return DIK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS:
        return DIK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS:
        return DIK_ADD;
    case SDL_SCANCODE_KP_ENTER:
        return DIK_NUMPADENTER;
    case SDL_SCANCODE_KP_1:
        return DIK_NUMPAD1;
    case SDL_SCANCODE_KP_2:
        return DIK_NUMPAD2;
    case SDL_SCANCODE_KP_3:
        return DIK_NUMPAD3;
    case SDL_SCANCODE_KP_4:
        return DIK_NUMPAD4;
    case SDL_SCANCODE_KP_5:
        return DIK_NUMPAD5;
    case SDL_SCANCODE_KP_6:
        return DIK_NUMPAD6;
    case SDL_SCANCODE_KP_7:
        return DIK_NUMPAD7;
    case SDL_SCANCODE_KP_8:
        return DIK_NUMPAD8;
    case SDL_SCANCODE_KP_9:
        return DIK_NUMPAD9;
    case SDL_SCANCODE_KP_0:
        return DIK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD:
        return DIK_DECIMAL;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return DIK_OEM_102;
    case SDL_SCANCODE_APPLICATION:
        return DIK_APPS;
    case SDL_SCANCODE_LCTRL:
        return DIK_LCONTROL;
    case SDL_SCANCODE_LSHIFT:
        return DIK_LSHIFT;
    case SDL_SCANCODE_LALT:
        return DIK_LMENU;
    case SDL_SCANCODE_LGUI:
        return DIK_LWIN;
    case SDL_SCANCODE_RCTRL:
        return DIK_RCONTROL;
    case SDL_SCANCODE_RSHIFT:
        return DIK_RSHIFT;
    case SDL_SCANCODE_RALT:
        return DIK_RMENU;
    case SDL_SCANCODE_RGUI:
        return DIK_RWIN;
    // Anything else has no code; 0 is never reported.
    default:
        return 0;
    }
}

// SDL buttons 6 to 8 become indices 5 to 7 (button 7 gives 6), filling the eight rgbButtons; any
// other button gives -1 and is ignored.
int ButtonIndexOf(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return button >= 6 && button <= 8 ? button - 1 : -1;
    }
}

class Device;

// The mutex guards the device list, every device's state and queue, and sequence, which numbers
// buffered events across all devices.
struct Hub
{
    std::mutex mutex;
    std::vector<Device*> devices;
    DWORD sequence = 0;
};

Hub& TheHub()
{
    static Hub hub;
    return hub;
}

int SDLCALL EventWatch(void*, SDL_Event* event) noexcept;

class Device final : public IDirectInputDevice8W
{
public:
    // Registers under the hub lock; only the first device starts the SDL events subsystem and adds
    // the watch.
    explicit Device(bool keyboard) : m_keyboard(keyboard)
    {
        Hub& hub = TheHub();
        bool first = false;
        {
            std::lock_guard lock(hub.mutex);
            first = hub.devices.empty();
            hub.devices.push_back(this);
        }
        // SDL's own lock is taken outside ours: the watch takes them in the
        // other order.
        if (first)
        {
            SDL_InitSubSystem(SDL_INIT_EVENTS);
            SDL_AddEventWatch(EventWatch, nullptr);
        }
    }

    ULONG AddRef() override { return ++m_references; }

    // The device is removed from the hub under the lock before it is deleted, so the watch cannot
    // reach it afterwards; the last device removes the watch and stops the subsystem.
    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
        {
            Hub& hub = TheHub();
            bool last = false;
            {
                std::lock_guard lock(hub.mutex);
                std::erase(hub.devices, this);
                last = hub.devices.empty();
            }
            if (last)
            {
                SDL_DelEventWatch(EventWatch, nullptr);
                SDL_QuitSubSystem(SDL_INIT_EVENTS);
            }
            delete this;
        }
        return left;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override
    {
        if (const HRESULT failure = TakeFailure(DInputCall::SetDataFormat, Kind()))
        {
            return failure;
        }
        if (m_acquired)
        {
            return DIERR_ACQUIRED;
        }
        // Only the predefined format that matches this device's kind is accepted.
        if (format != (m_keyboard ? &c_dfDIKeyboard : &c_dfDIMouse2))
        {
            return DIERR_INVALIDPARAM;
        }
        m_formatSet = true;
        return DI_OK;
    }

    HRESULT SetCooperativeLevel(HWND owner, DWORD flags) override
    {
        if (const HRESULT failure = TakeFailure(DInputCall::SetCooperativeLevel, Kind()))
        {
            return failure;
        }
        // Exactly one of exclusive or nonexclusive and exactly one of foreground or background
        // must be set, and owner must be a window; the level itself is not stored.
        const DWORD exclusive = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
        const DWORD ground = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
        if (!IsWindow(owner) || exclusive == 0 ||
            exclusive == (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE) || ground == 0 ||
            ground == (DISCL_FOREGROUND | DISCL_BACKGROUND))
        {
            return DIERR_INVALIDPARAM;
        }
        return DI_OK;
    }

    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override
    {
        if (const HRESULT failure = TakeFailure(DInputCall::SetProperty, Kind()))
        {
            return failure;
        }
        // Only the buffer-size property for the whole device is accepted.
        if (!SameGuid(property, DIPROP_BUFFERSIZE) || header == nullptr ||
            header->dwSize != sizeof(DIPROPDWORD) || header->dwHeaderSize != sizeof(DIPROPHEADER) ||
            header->dwHow != DIPH_DEVICE || header->dwObj != 0)
        {
            return DIERR_INVALIDPARAM;
        }
        if (m_acquired)
        {
            return DIERR_ACQUIRED;
        }
        // Stored under the hub lock because Push reads it from the event watch; in this code only
        // whether it is zero matters, since the queue limit is kMaxQueued.
        std::lock_guard lock(TheHub().mutex);
        m_bufferSize = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        return DI_OK;
    }

    HRESULT Acquire() override
    {
        if (const HRESULT failure = TakeFailure(DInputCall::Acquire, Kind()))
        {
            return failure;
        }
        // Acquire requires a successful SetDataFormat; acquiring twice returns DI_NOEFFECT, and
        // neither path resets the key or mouse state.
        if (!m_formatSet)
        {
            return DIERR_INVALIDPARAM;
        }
        std::lock_guard lock(TheHub().mutex);
        if (m_acquired)
        {
            return DI_NOEFFECT;
        }
        m_acquired = true;
        return DI_OK;
    }

    HRESULT Unacquire() override
    {
        std::lock_guard lock(TheHub().mutex);
        if (!m_acquired)
        {
            return DI_NOEFFECT;
        }
        m_acquired = false;
        // Queued events are dropped; the immediate state and the overflow flag stay as they are.
        m_queue.clear();
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, void* data) override
    {
        if (const HRESULT failure = TakeFailure(DInputCall::GetDeviceState, Kind()))
        {
            return failure;
        }
        // The size must match the device kind exactly.
        if (data == nullptr || size != (m_keyboard ? 256u : sizeof(DIMOUSESTATE2)))
        {
            return DIERR_INVALIDPARAM;
        }
        std::lock_guard lock(TheHub().mutex);
        if (!m_acquired)
        {
            return DIERR_NOTACQUIRED;
        }
        if (m_keyboard)
        {
            std::memcpy(data, m_keys, sizeof(m_keys));
        }
        else
        {
            std::memcpy(data, &m_mouse, sizeof(m_mouse));
            // Mouse deltas are cleared after each read, so each call returns the motion since the
            // previous one; keys and buttons stay absolute.
            m_mouse.lX = m_mouse.lY = m_mouse.lZ = 0;
        }
        return DI_OK;
    }

    HRESULT GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* count,
                          DWORD) override
    {
        if (const HRESULT failure = TakeFailure(DInputCall::GetDeviceData, Kind()))
        {
            return failure;
        }
        // A null data with *count INFINITE removes every queued event without copying it.
        if (objectDataSize != sizeof(DIDEVICEOBJECTDATA) || count == nullptr ||
            (data == nullptr && *count != INFINITE))
        {
            return DIERR_INVALIDPARAM;
        }
        std::lock_guard lock(TheHub().mutex);
        if (!m_acquired)
        {
            return DIERR_NOTACQUIRED;
        }
        if (m_bufferSize == 0)
        {
            return DIERR_NOTBUFFERED;
        }
        // Example: with 5 events queued and *count 3, three are copied and removed, two stay, and
        // *count becomes 3. The flags argument is ignored, so every read removes what it returns.
        const std::size_t taken = std::min<std::size_t>(*count, m_queue.size());
        if (data != nullptr)
        {
            std::copy_n(m_queue.begin(), taken, data);
        }
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(taken));
        *count = static_cast<DWORD>(taken);
        // An overflow is reported once, by the first read after it, and then cleared.
        const bool overflowed = m_overflowed;
        m_overflowed = false;
        return overflowed ? DI_BUFFEROVERFLOW : DI_OK;
    }

    // Called with the hub locked.
    void OnEvent(const SDL_Event& event)
    {
        if (m_keyboard)
        {
            OnKeyboardEvent(event);
        }
        else
        {
            OnMouseEvent(event);
        }
    }

private:
    DInputDevice Kind() const { return m_keyboard ? DInputDevice::Keyboard : DInputDevice::Mouse; }

    void Push(DWORD offset, DWORD data)
    {
        // Events reach the queue only while the device is acquired and buffered.
        if (!m_acquired || m_bufferSize == 0)
        {
            return;
        }
        // An injected QueueEvent failure throws bad_alloc, which EventWatch catches.
        if (TakeFailure(DInputCall::QueueEvent, Kind()) != S_OK)
        {
            throw std::bad_alloc();
        }
        // At the limit the oldest event is dropped and the next read reports the overflow.
        if (m_queue.size() >= kMaxQueued)
        {
            m_queue.pop_front();
            m_overflowed = true;
        }
        DIDEVICEOBJECTDATA record{};
        record.dwOfs = offset;
        record.dwData = data;
        record.dwTimeStamp = GetTickCount();
        record.dwSequence = ++TheHub().sequence;
        m_queue.push_back(record);
    }

    // Motion merges into the axis records at the end of the buffer, as long as
    // no other event came after them.
    void PushMotion(DWORD offset, LONG delta)
    {
        if (delta == 0 || !m_acquired || m_bufferSize == 0)
        {
            return;
        }
        // Looks only at the last two records and stops at the first one that is not an axis.
        // Example: with a queue ending X=+3, Y=-1, a motion of (+1,+1) makes X=+4 and Y=0 without
        // adding records.
        for (auto it = m_queue.rbegin(); it != m_queue.rend() && it - m_queue.rbegin() < 2; ++it)
        {
            if (it->dwOfs != DIMOFS_X && it->dwOfs != DIMOFS_Y)
            {
                break;
            }
            if (it->dwOfs == offset)
            {
                // The arithmetic goes through LONG, so negative deltas add correctly.
                it->dwData = static_cast<DWORD>(static_cast<LONG>(it->dwData) + delta);
                return;
            }
        }
        Push(offset, static_cast<DWORD>(delta));
    }

    void OnKeyboardEvent(const SDL_Event& event)
    {
        // Key repeats are ignored, so holding a key queues a single key-down.
        if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || event.key.repeat != 0)
        {
            return;
        }
        const BYTE code = DikOf(event.key.keysym.scancode);
        if (code == 0)
        {
            return;
        }
        // A pressed key or button has the high bit 0x80 set.
        const BYTE value = event.type == SDL_KEYDOWN ? 0x80 : 0x00;
        m_keys[code] = value;
        Push(code, value);
    }

    void OnMouseEvent(const SDL_Event& event)
    {
        switch (event.type)
        {
        case SDL_MOUSEMOTION:
            m_mouse.lX += event.motion.xrel;
            m_mouse.lY += event.motion.yrel;
            PushMotion(DIMOFS_X, event.motion.xrel);
            PushMotion(DIMOFS_Y, event.motion.yrel);
            break;
        case SDL_MOUSEWHEEL:
        {
            // 120 per notch, away from the user positive.
            LONG steps = event.wheel.y;
            // A flipped wheel is negated; for example y = -2 flipped gives +240.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            {
                steps = -steps;
            }
            if (steps != 0)
            {
                m_mouse.lZ += steps * 120;
                Push(DIMOFS_Z, static_cast<DWORD>(steps * 120));
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            const int index = ButtonIndexOf(event.button.button);
            if (index < 0)
            {
                break;
            }
            const BYTE value = event.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0x00;
            m_mouse.rgbButtons[index] = value;
            // Button offsets follow DIMOFS_BUTTON0 in order of index.
            Push(DIMOFS_BUTTON0 + static_cast<DWORD>(index), value);
            break;
        }
        default:
            break;
        }
    }

    bool m_keyboard;
    // Starts at 1, which is the reference handed back by CreateDevice.
    ULONG m_references = 1;
    bool m_formatSet = false;
    bool m_acquired = false;
    DWORD m_bufferSize = 0;
    bool m_overflowed = false;
    std::deque<DIDEVICEOBJECTDATA> m_queue;
    // Indexed by DIK code.
    BYTE m_keys[256] = {};
    DIMOUSESTATE2 m_mouse{};
};

// Runs inside SDL's event code, where nothing may be thrown: an event the
// devices cannot take is dropped and logged.
int SDLCALL EventWatch(void*, SDL_Event* event) noexcept
{
    try
    {
        Hub& hub = TheHub();
        std::lock_guard lock(hub.mutex);
        for (Device* device : hub.devices)
        {
            device->OnEvent(*event);
        }
    }
    catch (...)
    {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "DirectInput dropped an event of type 0x%x",
                    static_cast<unsigned>(event->type));
    }
    return 0;
}

class DirectInput final : public compat::Counted<IDirectInput8W>
{
public:
    HRESULT CreateDevice(REFGUID device, IDirectInputDevice8W** created, void* outer) override
    {
        // *created is set to null first, so every later failure leaves it null.
        if (created == nullptr || outer != nullptr)
        {
            return DIERR_INVALIDPARAM;
        }
        *created = nullptr;
        const bool keyboard = SameGuid(device, GUID_SysKeyboard);
        if (!keyboard && !SameGuid(device, GUID_SysMouse))
        {
            return DIERR_DEVICENOTREG;
        }
        // Injected failures are checked after the GUID test, so an unknown device still returns
        // DIERR_DEVICENOTREG.
        if (const HRESULT failure = TakeFailure(
                DInputCall::CreateDevice, keyboard ? DInputDevice::Keyboard : DInputDevice::Mouse))
        {
            return failure;
        }
        *created = new Device(keyboard);
        return DI_OK;
    }
};

} // namespace

// Entries are appended, so earlier entries for the same call are used first.
void InjectDInputFailure(DInputCall call, DInputDevice device, HRESULT result, int count)
{
    Failures().push_back(Failure{call, device, result, count});
}

void ClearDInputFailures()
{
    Failures().clear();
}

} // namespace compat

HRESULT DirectInput8Create(HINSTANCE, DWORD version, REFIID interfaceId, void** created,
                           void* outer)
{
    // Checks run in a fixed order: arguments, interface, version, then injected failure. Any
    // version at or above DIRECTINPUT_VERSION is accepted.
    if (created == nullptr || outer != nullptr)
    {
        return DIERR_INVALIDPARAM;
    }
    *created = nullptr;
    if (!compat::SameGuid(interfaceId, IID_IDirectInput8W))
    {
        return E_NOINTERFACE;
    }
    if (version < DIRECTINPUT_VERSION)
    {
        return DIERR_OLDDIRECTINPUTVERSION;
    }
    if (const HRESULT failure =
            compat::TakeFailure(compat::DInputCall::Create, compat::DInputDevice::Any))
    {
        return failure;
    }
    *created = static_cast<IDirectInput8W*>(new compat::DirectInput);
    return DI_OK;
}
