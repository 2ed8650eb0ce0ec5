/*
 * Reads the system keyboard and mouse through DirectInput 8 and writes their states into the key
 * maps of Controls before the base frame step runs. The constructor creates the DirectInput object
 * and opens both devices non-exclusively in the background, with an 8-event buffer when the device
 * accepts one. It then builds the name-to-code and code-to-name maps. Each Update reads the
 * keyboard, then resets and reads the mouse, each from its event buffer, falling back to a
 * snapshot read in the same frame when the buffer read fails. Only then does it run
 * Controls::Update, which works on the states just written.
 */
#include "engine/platform/Controls_DI8.h"

#include <array>
#include <utility>

#include "engine/core/MessageManager.h"
#include "engine/platform/ScreenSaverWindow.h"
#include "engine/platform/Window.h"

namespace ZephraEngine
{
namespace
{

// The number of events taken per GetDeviceData call, and the buffer size requested from each
// device.
constexpr DWORD kBufferSize = 8;
// Acquiring again while another program has priority cannot go on forever.
constexpr int kAcquireAttempts = 8;

struct KeyCode
{
    const char* name;
    std::uint32_t code;
};

// For the mouse names, codes 0 ... 10 are button indexes, not keyboard codes. The others are
// DirectInput keyboard scan codes, which ReadKeyboardImmediate uses as indexes into its state
// array.
const std::array<KeyCode, Controls::kKeyCount> kKeyCodes = {{
    {"MOUSE1", 0},
    {"MOUSE2", 1},
    {"MOUSE3", 2},
    {"MOUSE4", 3},
    {"MOUSE5", 4},
    {"MOUSE6", 5},
    {"MOUSE7", 6},
    {"MOUSE8", 7},
    {"MOUSE9", 8},
    {"MOUSE10", 9},
    {"MOUSE11", 10},
    {"CAPS_LOCK", DIK_CAPITAL},
    {"NUM_LOCK", DIK_NUMLOCK},
    {"SCROLL_LOCK", DIK_SCROLL},
    {"0", DIK_0},
    {"1", DIK_1},
    {"2", DIK_2},
    {"3", DIK_3},
    {"4", DIK_4},
    {"5", DIK_5},
    {"6", DIK_6},
    {"7", DIK_7},
    {"8", DIK_8},
    {"9", DIK_9},
    {"A", DIK_A},
    {"B", DIK_B},
    {"C", DIK_C},
    {"D", DIK_D},
    {"E", DIK_E},
    {"F", DIK_F},
    {"G", DIK_G},
    {"H", DIK_H},
    {"I", DIK_I},
    {"J", DIK_J},
    {"K", DIK_K},
    {"L", DIK_L},
    {"M", DIK_M},
    {"N", DIK_N},
    {"O", DIK_O},
    {"P", DIK_P},
    {"Q", DIK_Q},
    {"R", DIK_R},
    {"S", DIK_S},
    {"T", DIK_T},
    {"U", DIK_U},
    {"V", DIK_V},
    {"W", DIK_W},
    {"X", DIK_X},
    {"Y", DIK_Y},
    {"Z", DIK_Z},
    {"BACKSPACE", DIK_BACK},
    {"TAB", DIK_TAB},
    {"SPACE", DIK_SPACE},
    {"ENTER", DIK_RETURN},
    {"ESCAPE", DIK_ESCAPE},
    {"RSHIFT", DIK_RSHIFT},
    {"LSHIFT", DIK_LSHIFT},
    {"RCTRL", DIK_RCONTROL},
    {"LCTRL", DIK_LCONTROL},
    {"RALT", DIK_RMENU},
    {"LALT", DIK_LMENU},
    {"PAGEUP", DIK_PRIOR},
    {"PAGEDOWN", DIK_NEXT},
    {"END", DIK_END},
    {"HOME", DIK_HOME},
    {"PRINTSCRN", DIK_SYSRQ},
    {"INSERT", DIK_INSERT},
    {"DELETE", DIK_DELETE},
    {"PAUSE", DIK_PAUSE},
    {"LEFTARROW", DIK_LEFT},
    {"UPARROW", DIK_UP},
    {"RIGHTARROW", DIK_RIGHT},
    {"DOWNARROW", DIK_DOWN},
    {"NUMPAD_0", DIK_NUMPAD0},
    {"NUMPAD_1", DIK_NUMPAD1},
    {"NUMPAD_2", DIK_NUMPAD2},
    {"NUMPAD_3", DIK_NUMPAD3},
    {"NUMPAD_4", DIK_NUMPAD4},
    {"NUMPAD_5", DIK_NUMPAD5},
    {"NUMPAD_6", DIK_NUMPAD6},
    {"NUMPAD_7", DIK_NUMPAD7},
    {"NUMPAD_8", DIK_NUMPAD8},
    {"NUMPAD_9", DIK_NUMPAD9},
    {"NUMPAD_MULTIPLY", DIK_MULTIPLY},
    {"NUMPAD_PLUS", DIK_ADD},
    {"NUMPAD_MINUS", DIK_SUBTRACT},
    {"NUMPAD_DELETE", DIK_DECIMAL},
    {"NUMPAD_DIVIDE", DIK_DIVIDE},
    {"F1", DIK_F1},
    {"F2", DIK_F2},
    {"F3", DIK_F3},
    {"F4", DIK_F4},
    {"F5", DIK_F5},
    {"F6", DIK_F6},
    {"F7", DIK_F7},
    {"F8", DIK_F8},
    {"F9", DIK_F9},
    {"F10", DIK_F10},
    {"F11", DIK_F11},
    {"F12", DIK_F12},
    {"~", DIK_GRAVE},
    {";", DIK_SEMICOLON},
    {"=", DIK_EQUALS},
    {",", DIK_COMMA},
    {"-", DIK_MINUS},
    {".", DIK_PERIOD},
    {"/", DIK_SLASH},
    {"[", DIK_LBRACKET},
    {"\\", DIK_BACKSLASH},
    {"]", DIK_RBRACKET},
    {"'", DIK_APOSTROPHE},
}};

// MOUSE1 ... MOUSE11 are the only table names with this prefix, so the immediate keyboard read
// skips exactly the buttons.
bool IsButtonName(const std::string& name)
{
    return name.rfind("MOUSE", 0) == 0;
}

// Acquires again after a failed read, for a bounded number of tries while
// another program has priority.
void Reacquire(IDirectInputDevice8W* device)
{
    // Stops at the first result other than DIERR_OTHERAPPHASPRIO, whether that is success or
    // another failure.
    for (int attempt = 0; attempt < kAcquireAttempts; ++attempt)
    {
        if (device->Acquire() != DIERR_OTHERAPPHASPRIO)
        {
            return;
        }
    }
}

void Log(const wchar_t* text)
{
    // MessageManager::instance must exist during both construction and destruction.
    MessageManager::instance->Write(text, MESSAGE_INFORMATION);
}

} // namespace

Controls_DI8::Controls_DI8()
{
    Log(L"Initialization of DirectInput devices...");
    Log(L"...Creating a DirectInput object...");
    void* created = nullptr;
    if (FAILED(DirectInput8Create(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION,
                                  IID_IDirectInput8W, &created, nullptr)))
    {
        MessageManager::instance->Abort(L"Failed to create a DirectInput object");
    }
    m_directInput = static_cast<IDirectInput8W*>(created);

    try
    {
        Log(L"...Keyboard:");
        // The keyboard is opened first; if opening the mouse throws, the catch below still
        // releases the keyboard.
        OpenDevice(m_keyboard, GUID_SysKeyboard, c_dfDIKeyboard, m_keyboardBuffered, L"keyboard");
        Log(L"...Mouse:");
        OpenDevice(m_mouse, GUID_SysMouse, c_dfDIMouse2, m_mouseBuffered, L"mouse");
    }
    catch (...)
    {
        // The destructor does not run after a failed construction.
        for (IDirectInputDevice8W* device : {m_mouse, m_keyboard})
        {
            if (device != nullptr)
            {
                device->Unacquire();
                device->Release();
            }
        }
        m_directInput->Release();
        throw;
    }

    for (const KeyCode& entry : kKeyCodes)
    {
        // The table's names are distinct, so there is one entry for each of the 111 names.
        m_keyCodes[entry.name] = entry.code;
    }
    // In ascending name order the first name of a code stays: the keyboard's
    // ESCAPE and 1 ... 9 keep the codes that MOUSE2 ... MOUSE11 share.
    for (const auto& [name, code] : m_keyCodes)
    {
        m_namesByCode.emplace(code, name);
    }
}

Controls_DI8::~Controls_DI8()
{
    Log(L"\nDirectInput devices destroying:");
    Log(L"...Keyboard...");
    // Devices are released before the object that created them. The base destructor then repeats
    // the cursor steps below.
    m_keyboard->Unacquire();
    m_keyboard->Release();
    Log(L"...Mouse...");
    m_mouse->Unacquire();
    m_mouse->Release();
    Log(L"...DirectInput object...");
    m_directInput->Release();
    m_showSystemCursor = true;
    if (GetScreenSaverWindow() == nullptr)
        ShowSystemCursorNow();
}

void Controls_DI8::OpenDevice(IDirectInputDevice8W*& device, const GUID& guid,
                              const DIDATAFORMAT& format, bool& buffered, const wchar_t* name)
{
    const std::wstring obtaining = std::wstring(L"an interface to the system ") + name + L" device";
    Log((L"......Obtaining " + obtaining + L"...").c_str());
    if (FAILED(m_directInput->CreateDevice(guid, &device, nullptr)))
    {
        device = nullptr;
        MessageManager::instance->Abort(L"Failed to obtain " + obtaining);
    }
    Log(L"......Setting the data format...");
    if (FAILED(device->SetDataFormat(&format)))
    {
        MessageManager::instance->Abort(L"Failed to set the data format");
    }
    Log(L"......Setting the cooperativity level...");
    // Bound to the desktop window, non-exclusive and in the background, so the devices keep
    // reporting while the game window lacks the focus. The buffered mouse read drops presses
    // outside the picture.
    if (FAILED(
            device->SetCooperativeLevel(GetDesktopWindow(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)))
    {
        MessageManager::instance->Abort(L"Failed to set the cooperativity level");
    }
    // buffered works both ways: true asks for the 8-event buffer, and it is cleared when the
    // property cannot be set, which sends later frames to the immediate reads.
    if (buffered)
    {
        Log(L"......Setting the buffered mode...");
        DIPROPDWORD property{};
        property.diph.dwSize = sizeof(DIPROPDWORD);
        property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
        property.diph.dwObj = 0;
        property.diph.dwHow = DIPH_DEVICE;
        property.dwData = kBufferSize;
        if (FAILED(device->SetProperty(DIPROP_BUFFERSIZE, &property.diph)))
        {
            buffered = false;
            MessageManager::instance->Error(
                L"Failed to set the buffered mode, switching to the immediate mode");
        }
    }
    // A device that fails to acquire here makes its first read fail, and that read then calls
    // Reacquire.
    device->Acquire();
}

void Controls_DI8::Update()
{
    bool keyboardFailed = false;
    if (m_keyboardBuffered)
    {
        ReadKeyboardBuffered(keyboardFailed);
    }
    // Also runs in the same frame when the buffered read fails, so the keys still get a state this
    // frame.
    if (!m_keyboardBuffered || keyboardFailed)
    {
        ReadKeyboardImmediate();
    }

    // Buffered events add to these, so they start from zero every frame; the immediate read
    // overwrites them instead.
    m_wheel = 0;
    m_mouseDeltaX = 0.0f;
    m_mouseDeltaY = 0.0f;
    bool mouseFailed = false;
    if (m_mouseBuffered)
    {
        ReadMouseBuffered(mouseFailed);
    }
    if (!m_mouseBuffered || mouseFailed)
    {
        ReadMouseImmediate();
    }

    // Runs last, because it needs this frame's states for the quiet period, Alt+Enter and the
    // click. The button swap it sets renames the device buttons only from the next read on.
    Controls::Update();
}

void Controls_DI8::EndFrame()
{
    Controls::EndFrame();
}

void Controls_DI8::SetKeyState(const std::string& name, bool down)
{
    const auto held = m_held.find(name);
    if (held == m_held.end())
    {
        return;
    }
    // A release leaves the pressed-once flag set, so a press and release inside one frame still
    // reads as pressed once. A repeated down report without a release in between sets nothing.
    if (!down)
    {
        held->second = false;
    }
    else if (!held->second)
    {
        held->second = true;
        m_pressedOnce[name] = true;
    }
}

std::int32_t Controls_DI8::GetKeyCode(const std::string& name) const
{
    const auto found = m_keyCodes.find(name);
    // Matching here is exact, with no case folding; -1 marks an unknown name.
    return found != m_keyCodes.end() ? static_cast<std::int32_t>(found->second) : -1;
}

std::string Controls_DI8::GetNameOfCode(std::uint32_t code) const
{
    const auto found = m_namesByCode.find(code);
    return found != m_namesByCode.end() ? found->second : std::string();
}

// Every buffered event is taken, eight at a time, so no key or button
// transition of the frame is left behind.
void Controls_DI8::ReadKeyboardBuffered(bool& failed)
{
    for (;;)
    {
        DIDEVICEOBJECTDATA events[kBufferSize];
        DWORD count = kBufferSize;
        // count goes in as the room in the array and comes back as the number of events taken.
        if (FAILED(m_keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0)))
        {
            Reacquire(m_keyboard);
            failed = true;
            return;
        }
        for (DWORD i = 0; i < count; ++i)
        {
            const auto found = m_namesByCode.find(events[i].dwOfs);
            if (found != m_namesByCode.end())
            {
                // DirectInput sets 0x80 in dwData when a key goes down and clears it on release.
                SetKeyState(found->second, (events[i].dwData & 0x80) != 0);
            }
        }
        // Fewer than a full batch means the buffer is drained. Example: 19 waiting events come as
        // 8, 8 and 3, and the third batch ends the loop.
        if (count < kBufferSize)
        {
            return;
        }
    }
}

void Controls_DI8::ApplyImmediate(const std::string& name, bool down)
{
    // Unlike SetKeyState, operator[] adds a name not yet in the map. The names passed in come from
    // m_keyCodes and m_buttonNames.
    bool& held = m_held[name];
    if (!down)
    {
        held = false;
    }
    else if (!held)
    {
        held = true;
        m_pressedOnce[name] = true;
    }
}

void Controls_DI8::ReadKeyboardImmediate()
{
    BYTE state[256] = {};
    if (FAILED(m_keyboard->GetDeviceState(sizeof(state), state)))
    {
        Reacquire(m_keyboard);
    }
    for (const auto& [name, code] : m_keyCodes)
    {
        if (!IsButtonName(name))
        {
            // Any nonzero byte of the snapshot counts as down.
            ApplyImmediate(name, state[code] != 0);
        }
    }
}

bool Controls_DI8::IsCursorInsidePicture() const
{
    const Window* window = Window::instance;
    if (window == nullptr)
    {
        return false;
    }
    float x = 0.0f;
    float y = 0.0f;
    GetCursorPosition(x, y);
    // Without a window every press counts as outside. Example: width 800 on a wider desktop with d
    // = 1.25: client x 50 maps to 1.25 × 50 − 100 = −37.5, so a press over the left bar is
    // dropped.
    return x >= 0.0f && x < static_cast<float>(window->GetWidth()) && y >= 0.0f &&
           y < static_cast<float>(window->GetHeight());
}

void Controls_DI8::ReadMouseBuffered(bool& failed)
{
    for (;;)
    {
        DIDEVICEOBJECTDATA events[kBufferSize];
        DWORD count = kBufferSize;
        if (FAILED(m_mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0)))
        {
            Reacquire(m_mouse);
            failed = true;
            return;
        }
        for (DWORD i = 0; i < count; ++i)
        {
            const DWORD offset = events[i].dwOfs;
            // Axis data is a signed count stored in a DWORD; the cast keeps movement toward the
            // left or the top negative.
            const auto value = static_cast<std::int32_t>(events[i].dwData);
            if (offset == DIMOFS_X)
            {
                m_mouseDeltaX += static_cast<float>(value);
            }
            else if (offset == DIMOFS_Y)
            {
                m_mouseDeltaY += static_cast<float>(value);
            }
            else if (offset == DIMOFS_Z)
            {
                m_wheel += value;
            }
            else if (offset >= DIMOFS_BUTTON0 && offset <= DIMOFS_BUTTON7)
            {
                // Offsets BUTTON0 ... BUTTON7 index the first eight button names. The first two of
                // these carry the swap set by the last Controls::Update.
                const std::string& name = m_buttonNames[offset - DIMOFS_BUTTON0];
                if ((events[i].dwData & 0x80) == 0)
                {
                    SetKeyState(name, false);
                }
                // A press outside the picture (letterbox or outside the
                // window) is dropped; its release always counts.
                else if (IsCursorInsidePicture())
                {
                    SetKeyState(name, true);
                }
            }
        }
        if (count < kBufferSize)
        {
            return;
        }
    }
}

void Controls_DI8::ReadMouseImmediate()
{
    DIMOUSESTATE2 state{};
    if (FAILED(m_mouse->GetDeviceState(sizeof(state), &state)))
    {
        Reacquire(m_mouse);
    }
    // All eight buttons of DIMOUSESTATE2 go through ApplyImmediate. Unlike the buffered path, a
    // press here counts wherever the cursor is.
    for (std::size_t i = 0; i < 8; ++i)
    {
        ApplyImmediate(m_buttonNames[i], state.rgbButtons[i] != 0);
    }
    // After a failed buffered read, only the buttons come from the snapshot; movement and wheel
    // keep whatever the buffered read summed before it failed.
    if (!m_mouseBuffered)
    {
        m_wheel = state.lZ;
        m_mouseDeltaX = static_cast<float>(state.lX);
        m_mouseDeltaY = static_cast<float>(state.lY);
    }
}

} // namespace ZephraEngine
