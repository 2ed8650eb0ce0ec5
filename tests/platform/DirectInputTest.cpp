/*
 * Tests the compat DirectInput 8 emulation, which turns SDL keyboard and mouse events into
 * DirectInput buffered records and immediate device state. Devices opens a keyboard and a mouse as
 * the engine does: data formats, non-exclusive background cooperation, a buffer size of 8 and
 * acquisition. Tests push SDL events and drain the buffers with ReadAll. The tests check key-code
 * translation, the merging of mouse motion, the immediate state, the order of calls each device
 * accepts and injected failures. SdlLogCapture swaps in an SDL log output function for its
 * lifetime so a test can search the logged lines.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/dinput/DInput.h"
#include "compat/dinput/DInputTesting.h"
#include "tests/platform/PlatformFixture.h"

using namespace TestSupport;

namespace
{

// A keyboard and a mouse set up as the engine sets them up.
struct Devices
{
    // Uses EXPECT rather than ASSERT so a failed step is reported and construction still continues
    // to the end.
    Devices()
    {
        void* created = nullptr;
        EXPECT_EQ(DI_OK, DirectInput8Create(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION,
                                            IID_IDirectInput8W, &created, nullptr));
        input = static_cast<IDirectInput8W*>(created);
        EXPECT_EQ(DI_OK, input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr));
        EXPECT_EQ(DI_OK, input->CreateDevice(GUID_SysMouse, &mouse, nullptr));
        EXPECT_EQ(DI_OK, keyboard->SetDataFormat(&c_dfDIKeyboard));
        EXPECT_EQ(DI_OK, mouse->SetDataFormat(&c_dfDIMouse2));
        for (IDirectInputDevice8W* device : {keyboard, mouse})
        {
            EXPECT_EQ(DI_OK, device->SetCooperativeLevel(GetDesktopWindow(),
                                                         DISCL_NONEXCLUSIVE | DISCL_BACKGROUND));
            // The header gives the structure and header sizes, object 0 and DIPH_DEVICE; the
            // trailing 8 is the buffer size. It is set before Acquire because an acquired device
            // refuses it with DIERR_ACQUIRED.
            DIPROPDWORD property{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 8};
            EXPECT_EQ(DI_OK, device->SetProperty(DIPROP_BUFFERSIZE, &property.diph));
            EXPECT_EQ(DI_OK, device->Acquire());
        }
        // Discards pending events so every test starts with empty buffers.
        FlushSdlEvents();
    }
    // Unacquires and releases each device before the DirectInput object, then clears injected
    // failures so none reaches the next test.
    ~Devices()
    {
        keyboard->Unacquire();
        keyboard->Release();
        mouse->Unacquire();
        mouse->Release();
        input->Release();
        compat::ClearDInputFailures();
    }

    // Drains a device in chunks of 8. On entry count is the chunk capacity, and on return it is
    // the number of records read. A short chunk means the buffer is empty, so exactly 8 pending
    // records take one full read and one empty read.
    static std::vector<DIDEVICEOBJECTDATA> ReadAll(IDirectInputDevice8W* device)
    {
        std::vector<DIDEVICEOBJECTDATA> all;
        for (;;)
        {
            DIDEVICEOBJECTDATA data[8];
            DWORD count = 8;
            EXPECT_EQ(DI_OK, device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0));
            all.insert(all.end(), data, data + count);
            if (count < 8)
            {
                return all;
            }
        }
    }

    IDirectInput8W* input = nullptr;
    IDirectInputDevice8W* keyboard = nullptr;
    IDirectInputDevice8W* mouse = nullptr;
};

// Collects SDL's log lines while it lives.
class SdlLogCapture
{
public:
    // Keeps the previous output function and its user data so the destructor can put them back.
    SdlLogCapture()
    {
        SDL_LogGetOutputFunction(&m_previous, &m_previousData);
        SDL_LogSetOutputFunction(&SdlLogCapture::Collect, this);
    }
    ~SdlLogCapture() { SDL_LogSetOutputFunction(m_previous, m_previousData); }

    std::string Text() const { return m_text; }

private:
    // Called by SDL as a C callback, so it catches any allocation failure instead of letting an
    // exception escape a noexcept function.
    static void SDLCALL Collect(void* self, int, SDL_LogPriority, const char* message) noexcept
    {
        try
        {
            static_cast<SdlLogCapture*>(self)->m_text.append(message).append("\n");
        }
        catch (...)
        {
        }
    }

    SDL_LogOutputFunction m_previous = nullptr;
    void* m_previousData = nullptr;
    std::string m_text;
};

} // namespace

TEST(DirectInput, KeepsEveryKeyTransitionInOrder)
{
    Devices devices;
    // Far more than the eight events the buffer size asks for, with motion
    // in between: no transition may be lost.
    for (int i = 0; i < 20; ++i)
    {
        PushKey(0, SDL_SCANCODE_A, SDLK_a, true);
        PushMotion(0, 0, 0, 1, 1);
        PushKey(0, SDL_SCANCODE_A, SDLK_a, false);
    }
    const auto events = Devices::ReadAll(devices.keyboard);
    ASSERT_EQ(40u, events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(DIK_A, events[i].dwOfs);
        EXPECT_EQ(i % 2 == 0 ? 0x80u : 0u, events[i].dwData);
    }
    // The mouse saw only motion, merged into one record per axis.
    const auto mouseEvents = Devices::ReadAll(devices.mouse);
    ASSERT_EQ(2u, mouseEvents.size());
    EXPECT_EQ(20u, mouseEvents[0].dwData);
}

TEST(DirectInput, TranslatesKeysToKeyboardCodes)
{
    struct Case
    {
        SDL_Scancode scancode;
        // A code of 0 means the key must produce no record at all; the volume key is such a key.
        DWORD code; // 0: no code, nothing reported
    };
    const Case cases[] = {
        {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
        {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
        {SDL_SCANCODE_GRAVE, DIK_GRAVE},
        {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
        {SDL_SCANCODE_RALT, DIK_RMENU},
        {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
        {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
        {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
        {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
        {SDL_SCANCODE_LGUI, DIK_LWIN},
        {SDL_SCANCODE_0, DIK_0},
        {SDL_SCANCODE_F12, DIK_F12},
        {SDL_SCANCODE_VOLUMEUP, 0},
    };
    Devices devices;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.scancode);
        PushKey(0, test.scancode, SDLK_UNKNOWN, true);
        const auto events = Devices::ReadAll(devices.keyboard);
        if (test.code == 0)
        {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(1u, events.size());
        EXPECT_EQ(test.code, events[0].dwOfs);
        // Releasing and draining each key keeps its records out of the next case.
        PushKey(0, test.scancode, SDLK_UNKNOWN, false);
        Devices::ReadAll(devices.keyboard);
    }
}

TEST(DirectInput, ReportsMouseMotionWheelAndButtons)
{
    Devices devices;
    // Consecutive motion merges: 3+2 gives X 5 and -2-1 gives Y -3. One wheel notch is 120, and
    // the right button is button 1 with 0x80 for down. The move after the button opens a new X
    // record of 1, and X2 is button 4, released.
    PushMotion(0, 10, 10, 3, -2);
    PushMotion(0, 12, 9, 2, -1);
    PushWheel(0, 1);
    PushButton(0, SDL_BUTTON_RIGHT, true, 12, 9);
    PushMotion(0, 13, 9, 1, 0);
    PushButton(0, SDL_BUTTON_X2, false, 13, 9);
    const auto events = Devices::ReadAll(devices.mouse);
    struct Expected
    {
        DWORD offset;
        std::int32_t data;
    };
    const Expected expected[] = {{DIMOFS_X, 5},   {DIMOFS_Y, -3},
                                 {DIMOFS_Z, 120}, {DIMOFS_BUTTON0 + 1, 0x80},
                                 {DIMOFS_X, 1},   {DIMOFS_BUTTON0 + 4, 0}};
    ASSERT_EQ(std::size(expected), events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].offset, events[i].dwOfs);
        EXPECT_EQ(expected[i].data, static_cast<std::int32_t>(events[i].dwData));
    }
    // The immediate state has the movement since its last read and the buttons.
    DIMOUSESTATE2 state{};
    ASSERT_EQ(DI_OK, devices.mouse->GetDeviceState(sizeof(state), &state));
    EXPECT_EQ(6, state.lX);
    EXPECT_EQ(-3, state.lY);
    EXPECT_EQ(120, state.lZ);
    EXPECT_EQ(0x80, state.rgbButtons[1]);
    ASSERT_EQ(DI_OK, devices.mouse->GetDeviceState(sizeof(state), &state));
    EXPECT_EQ(0, state.lX);
}

TEST(DirectInput, KeyboardStateFollowsTheKeys)
{
    Devices devices;
    // Shift stays down and reads 0x80; Q, pressed and released, reads 0.
    PushKey(0, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    PushKey(0, SDL_SCANCODE_Q, SDLK_q, true);
    PushKey(0, SDL_SCANCODE_Q, SDLK_q, false);
    BYTE keys[256] = {};
    ASSERT_EQ(DI_OK, devices.keyboard->GetDeviceState(sizeof(keys), keys));
    EXPECT_EQ(0x80, keys[DIK_LSHIFT]);
    EXPECT_EQ(0, keys[DIK_Q]);
    // Any state size other than the 256-byte keyboard array is refused.
    EXPECT_EQ(DIERR_INVALIDPARAM, devices.keyboard->GetDeviceState(20, keys));
}

TEST(DirectInput, RefusesCallsOutOfOrderAndTakesInjectedFailures)
{
    Devices devices;
    DIPROPDWORD property{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 8};
    // Format and buffer size can only change while the device is unacquired.
    EXPECT_EQ(DIERR_ACQUIRED, devices.keyboard->SetProperty(DIPROP_BUFFERSIZE, &property.diph));
    EXPECT_EQ(DIERR_ACQUIRED, devices.keyboard->SetDataFormat(&c_dfDIKeyboard));
    EXPECT_EQ(DI_OK, devices.keyboard->Unacquire());
    // An unacquired keyboard still refuses the mouse data format.
    EXPECT_EQ(DIERR_INVALIDPARAM, devices.keyboard->SetDataFormat(&c_dfDIMouse2));
    DWORD count = 8;
    DIDEVICEOBJECTDATA data[8];
    EXPECT_EQ(DIERR_NOTACQUIRED,
              devices.keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0));
    // An unacquired device keeps nothing.
    PushKey(0, SDL_SCANCODE_B, SDLK_b, true);
    EXPECT_EQ(DI_OK, devices.keyboard->Acquire());
    EXPECT_TRUE(Devices::ReadAll(devices.keyboard).empty());
    EXPECT_EQ(DIERR_INVALIDPARAM, devices.keyboard->SetCooperativeLevel(
                                      nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND));

    // The failure injected on the mouse leaves keyboard reads alone and hits only one mouse read;
    // the next read succeeds.
    compat::InjectDInputFailure(compat::DInputCall::GetDeviceData, compat::DInputDevice::Mouse,
                                DIERR_INPUTLOST);
    EXPECT_EQ(DI_OK, devices.keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0));
    // count was overwritten by the previous read and must be reset to the capacity.
    count = 8;
    EXPECT_EQ(DIERR_INPUTLOST,
              devices.mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0));
    count = 8;
    EXPECT_EQ(DI_OK, devices.mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0));

    // Asking for an identifier that is not the DirectInput interface fails with E_NOINTERFACE and
    // leaves the out pointer null.
    void* created = nullptr;
    EXPECT_EQ(E_NOINTERFACE,
              DirectInput8Create(nullptr, DIRECTINPUT_VERSION, GUID_SysMouse, &created, nullptr));
    EXPECT_EQ(nullptr, created);
}

TEST(DirectInput, EventThatCannotBeQueuedIsDroppedAndLogged)
{
    Devices devices;
    SdlLogCapture log;
    // The injected failure drops only the first queued key event, A. B still arrives, and the drop
    // is logged through SDL.
    compat::InjectDInputFailure(compat::DInputCall::QueueEvent, compat::DInputDevice::Keyboard,
                                E_OUTOFMEMORY);
    PushKey(0, SDL_SCANCODE_A, SDLK_a, true);
    PushKey(0, SDL_SCANCODE_B, SDLK_b, true);
    const auto events = Devices::ReadAll(devices.keyboard);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(DWORD{DIK_B}, events[0].dwOfs);
    EXPECT_NE(std::string::npos, log.Text().find("DirectInput dropped an event"));
}
