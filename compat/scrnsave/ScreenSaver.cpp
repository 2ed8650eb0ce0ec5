#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include <SDL.h>

#include "compat/scrnsave/ForeignHostLocal.h"
#include "compat/scrnsave/SaverCommandLine.h"
#include "compat/scrnsave/ScreenSaverRun.h"
#include "compat/scrnsave/ScrnSave.h"
#include "compat/win32/WindowSystem.h"

// The saver window and its loop. The saver window is a host: the engine's
// window inside it draws into its picture and takes its input, and passes
// the user's input on to it, so DefScreenSaverProc sees it.

namespace compat
{
namespace
{

constexpr const wchar_t* kClassName = L"WindowsScreenSaverClass";
// Movement up to this many pixels on each axis from where the pointer was
// when the saver started does not end the saver.
constexpr int kMoveTolerance = 4;

struct SaverState
{
    SaverMode mode = SaverMode::Usage;
    HWND window = nullptr;
    std::function<void(int)> endProcess;
    bool closing = false;
    bool havePosition = false;
    POINT firstPosition{0, 0};
    bool activated = false;
};

SaverState& State()
{
    static SaverState state;
    return state;
}

void Close(HWND window)
{
    SaverState& state = State();
    if (!state.closing)
    {
        state.closing = true;
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
}

LRESULT SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        // Before the program makes its windows inside.
        MarkHostWindow(window);
        State().window = window;
    }
    return ScreenSaverProc(window, message, wParam, lParam);
}

void Fail(const std::string& text)
{
    std::fprintf(stderr, "quillmora_saver: %s\n", text.c_str());
}

// A test aid: one key press after so many frames, as a user would make it.
int TestKeyFrames()
{
    const char* value = std::getenv("QM_SAVER_TEST_KEY_AFTER_FRAMES");
    const int frames = value != nullptr ? std::atoi(value) : 0;
    if (frames > 0)
    {
        Fail("test driver: one key press after " + std::to_string(frames) + " frames");
    }
    return frames;
}

void PushTestKey(HWND window)
{
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
    {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = WindowIdOf(window);
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_SPACE;
        event.key.keysym.sym = SDLK_SPACE;
        SDL_PushEvent(&event);
    }
}

// The start is where the pointer is, asked of the display: the first motion
// event comes only when the pointer crosses into the window or moves, and a
// first move would then become the start.
void NoteStartPosition(HWND window)
{
    SaverState& state = State();
    POINT position{};
    if (GetPointerPosition(window, position))
    {
        state.havePosition = true;
        state.firstPosition = position;
    }
}

HWND CreateSaverWindow(const SaverCommand& command, HINSTANCE instance, HWND host)
{
    if (command.mode == SaverMode::Preview)
    {
        RECT client{};
        GetClientRect(host, &client);
        return CreateWindowExW(0, kClassName, L"Screen saver preview", WS_CHILD | WS_VISIBLE, 0, 0,
                               client.right, client.bottom, host, nullptr, instance, nullptr);
    }
    if (command.mode == SaverMode::Window)
    {
        const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
        const DisplayDescription desktop = GetDisplayDescription();
        RECT frame{0, 0, command.width, command.height};
        frame.left = (desktop.width - command.width) / 2;
        frame.top = (desktop.height - command.height) / 2;
        frame.right = frame.left + command.width;
        frame.bottom = frame.top + command.height;
        AdjustWindowRectEx(&frame, style, FALSE, 0);
        return CreateWindowExW(0, kClassName, L"Quillmora screen saver", style, frame.left,
                               frame.top, frame.right - frame.left, frame.bottom - frame.top,
                               nullptr, nullptr, instance, nullptr);
    }
    const DisplayDescription desktop = GetDisplayDescription();
    return CreateWindowExW(WS_EX_TOPMOST, kClassName, L"Quillmora screen saver",
                           WS_POPUP | WS_VISIBLE, 0, 0, desktop.width, desktop.height, nullptr,
                           nullptr, instance, nullptr);
}

int RunLoop(const SaverCommand& command, HINSTANCE instance)
{
    ForeignHost foreign;
    HWND host = nullptr;
    if (command.mode == SaverMode::Preview)
    {
        std::string error;
        host = foreign.Open(command.hostId, error);
        if (host == nullptr)
        {
            Fail(error);
            return 1;
        }
    }
    if (command.mode == SaverMode::FullScreen)
    {
        SetPointerBlanked(true);
    }
    HWND window = CreateSaverWindow(command, instance, host);
    if (window == nullptr)
    {
        MSG quit{};
        // A failed start posted its own status.
        if (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        {
            return static_cast<int>(quit.wParam);
        }
        Fail("cannot make the saver window");
        return 1;
    }
    if (command.mode == SaverMode::FullScreen)
    {
        NoteStartPosition(window);
    }
    const int keyFrames = TestKeyFrames();
    int frames = 0;
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (message.message == WM_TIMER && keyFrames > 0 && ++frames == keyFrames &&
            IsWindow(State().window))
        {
            PushTestKey(State().window);
        }
        foreign.Poll();
    }
    return static_cast<int>(message.wParam);
}

} // namespace

void AttachSaverWindow(SaverMode mode, HWND window)
{
    SaverState& state = State();
    const std::function<void(int)> endProcess = state.endProcess;
    state = SaverState{};
    state.mode = window != nullptr ? mode : SaverMode::Usage;
    state.window = window;
    state.endProcess = endProcess;
    if (state.mode == SaverMode::FullScreen)
    {
        NoteStartPosition(window);
    }
}

HWND CurrentSaverWindow()
{
    return State().window;
}

void SetEndProcessHook(std::function<void(int)> endProcess)
{
    State().endProcess = std::move(endProcess);
}

void EndProcess(int code)
{
    const std::function<void(int)> hook = State().endProcess;
    if (hook)
    {
        hook(code);
        return;
    }
    std::exit(code);
}

int RunScreenSaver(const std::vector<std::string>& arguments, const SaverHooks& hooks)
{
    const SaverCommand command = ParseSaverCommand(arguments, std::getenv("XSCREENSAVER_WINDOW"));
    if (command.mode == SaverMode::Usage)
    {
        Fail(command.error);
        std::fprintf(stderr, "%s\n", SaverUsage().c_str());
        return 1;
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (command.mode == SaverMode::Configure)
    {
        // There is no dialog to show: nothing to configure.
        RegisterDialogClasses(instance);
        std::printf("%s\n", SaverUsage().c_str());
        return 0;
    }

    SaverState& state = State();
    state = SaverState{};
    state.mode = command.mode;
    state.endProcess = hooks.endProcess;

    // Before video starts: Mesa's shader cache would write below the user's
    // cache folder, and its writer thread runs at the lowest priority, so on a
    // busy machine the exit waited seconds for it to be scheduled.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &SaverWindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    if (RegisterClassW(&windowClass) == 0)
    {
        Fail(std::string("cannot start the video: ") + SDL_GetError());
        return 1;
    }
    const int status = RunLoop(command, instance);
    SetPointerBlanked(false);
    UnregisterClassW(kClassName, instance);
    state = SaverState{};
    return status;
}

} // namespace compat

using namespace compat;

LRESULT DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SaverState& state = State();
    if (message == WM_CLOSE)
    {
        DestroyWindow(window);
        return 0;
    }
    if (state.mode != SaverMode::FullScreen || window != state.window)
    {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        Close(window);
        return 0;
    case WM_MOUSEMOVE:
    {
        const POINT position{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (!state.havePosition)
        {
            state.havePosition = true;
            state.firstPosition = position;
        }
        else if (std::abs(position.x - state.firstPosition.x) > kMoveTolerance ||
                 std::abs(position.y - state.firstPosition.y) > kMoveTolerance)
        {
            Close(window);
        }
        return 0;
    }
    case WM_ACTIVATEAPP:
        if (wParam != FALSE)
        {
            state.activated = true;
        }
        else if (state.activated)
        {
            Close(window);
        }
        return 0;
    case WM_SETCURSOR:
        return TRUE;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
