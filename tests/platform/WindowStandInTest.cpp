#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "compat/win32/Win32Dialogs.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/support/ScopedServices.h"

using namespace TestSupport;

// The window stand-in on its own: a class whose procedure records what it gets.

namespace
{

// Messages seen by RecordingProcedure, in order; StandIn clears it after creating its window so
// tests see only their own.
std::vector<MSG> g_received;

LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_received.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
    return DefWindowProcW(window, message, wParam, lParam);
}

struct StandIn
{
    StandIn()
    {
        UseHeadlessVideo();
        g_received.clear();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = RecordingProcedure;
        // The arrow as class cursor is what CountsCursorDisplayAndKeepsTheCursorShape expects to
        // be shown when the pointer enters.
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = L"Recorder";
        EXPECT_NE(0, RegisterClassW(&windowClass));
        // Client area 200 x 100 at (100, 50).
        window = CreateWindowExW(0, L"Recorder", L"Recorder", WS_CAPTION | WS_VISIBLE, 97, 24, 206,
                                 129, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(nullptr, window);
        EXPECT_TRUE(!g_received.empty() && g_received[0].message == WM_CREATE)
            << "WM_CREATE comes before CreateWindowExW returns";
        g_received.clear();
        FlushSdlEvents();
        // The SDL window id that the Push helpers address their events to.
        id = compat::WindowIdOf(window);
    }
    ~StandIn()
    {
        DestroyWindow(window);
        UnregisterClassW(L"Recorder", nullptr);
    }

    void Pump()
    {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            // TranslateMessage is what turns a key-down into WM_CHAR, as with Return giving '\r'
            // in TranslatesSdlEventsIntoMessages.
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    HWND window = nullptr;
    std::uint32_t id = 0;
};

// The socket file of an instance message: "quillmora-" and the 64-bit FNV-1a
// hash of its lower-cased UTF-8 name.
std::filesystem::path ChannelPath(const std::filesystem::path& folder, const std::string& name)
{
    // FNV-1a starts from the offset basis, then for each byte XORs it in and multiplies by the
    // prime, wrapping modulo 2^64. Lower-casing each byte first makes names that differ only in
    // the case of ASCII letters map to the same file.
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : name)
    {
        hash = (hash ^ static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)))) *
               1099511628211ull;
    }
    // The fixed prefix, the 16 hex digits from %016llx and the suffix fit well within 64 bytes.
    char file[64];
    std::snprintf(file, sizeof(file), "quillmora-%016llx.sock",
                  static_cast<unsigned long long>(hash));
    return folder / file;
}

// A datagram socket bound at path; closed at once when keep is false, which
// leaves the file as a crashed process would.
int BindSocket(const std::filesystem::path& path, bool keep)
{
    // SOCK_CLOEXEC keeps the descriptor out of programs started by exec.
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // snprintf truncates a path too long for sun_path and still terminates it, rather than writing
    // past the field.
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
    EXPECT_EQ(0, bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)));
    if (!keep)
    {
        // Closing without unlinking leaves the socket file on disk with nothing receiving on it.
        close(fd);
        return -1;
    }
    return fd;
}

// Registers name, pumps once (when the channel is bound) and broadcasts it
// from this process. The text written to stderr meanwhile, and whether the
// window got the message.
bool RegisterAndBroadcast(StandIn& standIn, const std::string& name, std::string& logged)
{
    // Each byte becomes one wide character, so names are expected to be ASCII, as every name the
    // tests build is.
    const std::wstring wide(name.begin(), name.end());
    const UINT number = RegisterClipboardFormatW(wide.c_str());
    // Registered names are numbered from 0xC000 up, above the fixed message numbers.
    EXPECT_GE(number, 0xC000u);
    testing::internal::CaptureStderr();
    // Standard error is captured before the first pump, so anything logged while the channel for
    // the new name is set up is kept too.
    standIn.Pump();
    EXPECT_TRUE(PostMessageW(HWND_BROADCAST, number, 0, 0));
    standIn.Pump();
    logged = testing::internal::GetCapturedStderr();
    // A delivery counts only if the procedure saw the registered number on this very window.
    for (const MSG& message : g_received)
    {
        if (message.message == number && message.hwnd == standIn.window)
        {
            return true;
        }
    }
    return false;
}

// Nothing at all when expected is empty, else a line holding it.
void ExpectLogged(const std::string& expected, const std::string& logged)
{
    // An empty expectation demands complete silence, so any unexpected warning fails the case.
    if (expected.empty())
    {
        EXPECT_EQ("", logged);
    }
    else
    {
        EXPECT_NE(std::string::npos, logged.find(expected)) << logged;
    }
}

} // namespace

TEST(WindowStandIn, TranslatesSdlEventsIntoMessages)
{
    StandIn standIn;
    PushWindowEvent(standIn.id, SDL_WINDOWEVENT_FOCUS_GAINED);
    PushKey(standIn.id, SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    PushKey(standIn.id, SDL_SCANCODE_F10, SDLK_F10, true);
    PushKey(standIn.id, SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    PushWindowEvent(standIn.id, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(standIn.id, SDL_WINDOWEVENT_FOCUS_LOST);
    standIn.Pump();
    struct Expected
    {
        UINT message;
        WPARAM wParam;
    };
    const Expected expected[] = {
        {WM_SETFOCUS, 0},          {WM_ACTIVATEAPP, TRUE},  {WM_KEYDOWN, VK_RETURN},
        {WM_CHAR, '\r'},           {WM_SYSKEYDOWN, VK_F10}, {WM_KEYUP, VK_RETURN},
        {WM_SIZE, SIZE_MINIMIZED}, {WM_KILLFOCUS, 0},       {WM_ACTIVATEAPP, FALSE}};
    // Nine messages come from six events. Focus gained yields WM_SETFOCUS and WM_ACTIVATEAPP TRUE;
    // Return down yields WM_KEYDOWN plus WM_CHAR through TranslateMessage; F10 arrives as
    // WM_SYSKEYDOWN. Minimising yields WM_SIZE, and focus lost yields WM_KILLFOCUS and
    // WM_ACTIVATEAPP FALSE.
    ASSERT_EQ(std::size(expected), g_received.size());
    for (std::size_t i = 0; i < g_received.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(standIn.window, g_received[i].hwnd);
        EXPECT_EQ(expected[i].message, g_received[i].message);
        EXPECT_EQ(expected[i].wParam, g_received[i].wParam);
    }
    // Index 5 is the WM_KEYUP for Return.
    EXPECT_NE(0, g_received[5].lParam & (1 << 31)) << "a key-up has the transition bit";
    EXPECT_TRUE(IsIconic(standIn.window));
    // After the focus is lost no window has it, yet some other window counts as the foreground
    // one.
    EXPECT_EQ(nullptr, GetFocus());
    EXPECT_NE(nullptr, GetForegroundWindow());
    EXPECT_NE(standIn.window, GetForegroundWindow());
}

TEST(WindowStandIn, TracksTheCursorAndTheKeysFromEvents)
{
    StandIn standIn;
    PushMotion(standIn.id, 10, 20, 10, 20);
    PushButton(standIn.id, SDL_BUTTON_RIGHT, true, 15, 25);
    PushKey(standIn.id, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true);
    POINT point{};
    // The right press at client (15, 25) moves the cursor there; the client origin is at screen
    // (100, 50), which gives screen (115, 75).
    GetCursorPos(&point);
    EXPECT_EQ(115, point.x);
    EXPECT_EQ(75, point.y);
    ScreenToClient(standIn.window, &point);
    EXPECT_EQ(15, point.x);
    EXPECT_EQ(25, point.y);
    EXPECT_NE(0, GetAsyncKeyState(VK_RBUTTON) & 0x8000);
    // Right shift sets VK_SHIFT and VK_RSHIFT but not VK_LSHIFT.
    EXPECT_NE(0, GetAsyncKeyState(VK_SHIFT) & 0x8000);
    EXPECT_NE(0, GetAsyncKeyState(VK_RSHIFT) & 0x8000);
    EXPECT_EQ(0, GetAsyncKeyState(VK_LSHIFT) & 0x8000);
    PushKey(standIn.id, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false);
    PushButton(standIn.id, SDL_BUTTON_RIGHT, false, 15, 25);
    // After release the whole state is zero, not just the high bit.
    EXPECT_EQ(0, GetAsyncKeyState(VK_SHIFT));
    EXPECT_EQ(0, GetAsyncKeyState(VK_RBUTTON));

    // Confinement holds the cursor inside its rectangle.
    const RECT clip{100, 50, 150, 80};
    ClipCursor(&clip);
    // With the clip {100, 50, 150, 80}, x 500 clamps to 149 because right is exclusive, and y 10
    // rises to the top edge 50.
    SetCursorPos(500, 10);
    GetCursorPos(&point);
    EXPECT_EQ(149, point.x);
    EXPECT_EQ(50, point.y);
    // With the clip removed, the same call reaches x 500.
    ClipCursor(nullptr);
    SetCursorPos(500, 10);
    GetCursorPos(&point);
    EXPECT_EQ(500, point.x);
}

TEST(WindowStandIn, CountsCursorDisplayAndKeepsTheCursorShape)
{
    StandIn standIn;
    // ShowCursor returns the display count after its change, so one less than the first result is
    // the count before the test. The calls add one, remove two and add one back, leaving the count
    // unchanged for later tests.
    const int start = ShowCursor(TRUE) - 1;
    EXPECT_EQ(start, ShowCursor(FALSE));
    EXPECT_EQ(start - 1, ShowCursor(FALSE));
    ShowCursor(TRUE);
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_NE(nullptr, arrow);
    EXPECT_EQ(nullptr, LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(4711)))
        << "a missing resource gives no cursor";
    // Clearing the cursor first shows that the enter event, not some earlier state, brings the
    // class cursor back.
    SetCursor(nullptr);
    PushWindowEvent(standIn.id, SDL_WINDOWEVENT_ENTER);
    standIn.Pump();
    EXPECT_EQ(arrow, compat::CurrentCursor()) << "the class cursor is shown on entering";
}

TEST(WindowStandIn, ReportsTheInjectedDesktop)
{
    compat::DisplayDescription display;
    display.width = 1600;
    display.height = 900;
    display.workArea = RECT{0, 30, 1600, 900};
    // The injected description is what the queries below report, until it is reset to null at the
    // end so later tests see the default desktop.
    compat::SetDisplayDescription(&display);
    RECT work{};
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(30, work.top);
    DEVMODEW mode{};
    EXPECT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_REGISTRY_SETTINGS, &mode));
    EXPECT_EQ(1600u, mode.dmPelsWidth);
    EXPECT_EQ(900u, mode.dmPelsHeight);
    EXPECT_EQ(1600, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(0, GetSystemMetrics(SM_SWAPBUTTON));
    // Changing the wallpaper is refused.
    EXPECT_FALSE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, nullptr, 0));
    compat::SetDisplayDescription(nullptr);
}

TEST(WindowStandIn, ReadsTextFromTheClipboard)
{
    StandIn standIn;
    // Reading before OpenClipboard gives nothing.
    EXPECT_EQ(nullptr, GetClipboardData(CF_TEXT)) << "closed";
    SDL_SetClipboardText("caf\xC3\xA9");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, data);
    // The UTF-8 bytes come back unchanged as CF_TEXT.
    EXPECT_EQ(std::string("caf\xC3\xA9"), static_cast<const char*>(GlobalLock(data)));
    GlobalUnlock(data);
    EXPECT_TRUE(CloseClipboard());
    SDL_SetClipboardText("");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(nullptr, GetClipboardData(CF_TEXT)) << "an empty clipboard holds no text";
    CloseClipboard();
}

TEST(WindowStandIn, DeliversBroadcastsOnlyToTheRegisteredName)
{
    StandIn standIn;
    // The process id in the name keeps test processes running at the same time from sharing a
    // registration.
    const std::wstring name = L"QuillmoraStandIn" + std::to_wstring(getpid());
    const UINT first = RegisterClipboardFormatW((name + L"A").c_str());
    const UINT second = RegisterClipboardFormatW((name + L"B").c_str());
    EXPECT_NE(first, second);
    // An empty name is rejected with 0.
    EXPECT_EQ(0u, RegisterClipboardFormatW(L""));
    EXPECT_TRUE(PostMessageW(HWND_BROADCAST, second, 0, 0));
    standIn.Pump();
    // Exactly one message, the second number, reaches the window.
    ASSERT_EQ(1u, g_received.size());
    EXPECT_EQ(second, g_received[0].message);
    EXPECT_EQ(standIn.window, g_received[0].hwnd);
}

TEST(WindowStandIn, AnInstanceMessageNameCannotBeSquatted)
{
    enum class Occupant
    {
        None,
        StaleSocket, // left by a crashed instance: replaced
        Listener,    // someone else: left alone, and the program goes on
        File,
    };
    struct Case
    {
        const char* label;
        Occupant occupant;
        const char* logged;
        bool delivered;
    };
    // Each case puts a different occupant at the channel path before the window registers the
    // name. The label is part of the name, so each case has its own path.
    const Case cases[] = {
        {"free", Occupant::None, "", true},
        {"stale", Occupant::StaleSocket, "", true},
        {"listener", Occupant::Listener, "is bound by another process", false},
        {"file", Occupant::File, "cannot listen at", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        // Each case gets its own runtime folder through XDG_RUNTIME_DIR.
        TempDir runtime;
        ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", runtime.Path().string());
        const std::string name =
            "QuillmoraChannel" + std::to_string(getpid()) + test.label + "Restore";
        const auto path = ChannelPath(runtime.Path(), name);
        int squatter = -1;
        if (test.occupant == Occupant::StaleSocket || test.occupant == Occupant::Listener)
        {
            // BindSocket returns -1 for the stale case, so squatter stays negative and only the
            // listener's socket is read below.
            squatter = BindSocket(path, test.occupant == Occupant::Listener);
        }
        if (test.occupant == Occupant::File)
        {
            runtime.WriteFile(path.filename().string(), "keep");
        }

        StandIn standIn;
        std::string logged;
        EXPECT_EQ(test.delivered, RegisterAndBroadcast(standIn, name, logged));
        ExpectLogged(test.logged, logged);
        // A non-empty expected text marks a warning, and the warning must also name the occupied
        // path.
        if (*test.logged != 0)
        {
            EXPECT_NE(std::string::npos, logged.find(path.string())) << logged;
        }
        if (test.occupant == Occupant::File)
        {
            EXPECT_EQ("keep", runtime.ReadFile(path.filename().string()));
        }
        if (squatter >= 0)
        {
            char byte = 0;
            // recv finds a datagram waiting on the listener's socket, so that socket was left
            // bound and still receives.
            EXPECT_EQ(1, recv(squatter, &byte, 1, MSG_DONTWAIT)) << "its own socket still works";
            close(squatter);
        }
    }
}

TEST(WindowStandIn, TheChannelFolderIsClosedToOthers)
{
    struct Case
    {
        const char* label;
        bool runtimeSet;
        unsigned runtimeMode;
        unsigned fallbackMode; // 0: not made beforehand
        const char* logged;
        bool delivered;
    };
    // In "runtime", a private runtime folder holds the socket. In "fallback", no runtime variable
    // is set, so a 0700 folder under XDG_DATA_HOME is used. In "openruntime", a runtime folder
    // open to others draws a warning naming the variable and the fallback is used. In
    // "openfallback", a fallback that already exists open to others is refused and nothing is
    // delivered.
    const Case cases[] = {
        {"runtime", true, 0700, 0, "", true},
        {"fallback", false, 0, 0, "", true},
        {"openruntime", true, 0755, 0, "$XDG_RUNTIME_DIR", true},
        {"openfallback", false, 0, 0755, "quillmora-runtime is not a folder", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        TempDir dir;
        const auto runtime = dir.Path() / "run";
        const auto fallback = dir.Path() / "data/quillmora-runtime";
        std::filesystem::create_directories(runtime);
        // The runtime folder is made even when the variable stays unset, so the check below can
        // show that nothing was written into it.
        ASSERT_EQ(0, chmod(runtime.c_str(), test.runtimeSet ? test.runtimeMode : 0700));
        if (test.fallbackMode != 0)
        {
            std::filesystem::create_directories(fallback);
            ASSERT_EQ(0, chmod(fallback.c_str(), test.fallbackMode));
        }
        ScopedEnvironment runtimeVariable(
            "XDG_RUNTIME_DIR",
            test.runtimeSet ? std::optional<std::string>(runtime.string()) : std::nullopt);
        ScopedEnvironment dataHome("XDG_DATA_HOME", (dir.Path() / "data").string());
        const std::string name =
            "QuillmoraFolder" + std::to_string(getpid()) + test.label + "Restore";

        StandIn standIn;
        std::string logged;
        EXPECT_EQ(test.delivered, RegisterAndBroadcast(standIn, name, logged));
        ExpectLogged(test.logged, logged);
        // The socket should be in the runtime folder exactly when the variable is set and the
        // folder's mode is 0700.
        const bool privateRuntime = test.runtimeSet && test.runtimeMode == 0700;
        EXPECT_EQ(privateRuntime, std::filesystem::exists(ChannelPath(runtime, name)));
        if (!privateRuntime && test.fallbackMode == 0)
        {
            struct stat info
            {
            };
            ASSERT_EQ(0, stat(fallback.c_str(), &info));
            EXPECT_EQ(0700u, info.st_mode & 0777);
            EXPECT_TRUE(std::filesystem::exists(ChannelPath(fallback, name)));
        }
    }
}
