#include "engine/platform/Window_WinOS.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "compat/win32/Win32Dialogs.h"
#include "engine/core/Error.h"
#include "engine/platform/Controls_DI8.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/support/ScopedServices.h"

using namespace ZephraEngine;
using TestSupport::PlatformServices;

namespace
{

// The defaults describe a centred, windowed, top-level 800 x 600 window with no restore message.
struct WindowOptions
{
    std::uint32_t width = 800;
    std::uint32_t height = 600;
    bool fullScreen = false;
    bool wideScreen = false;
    bool centred = true;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Registered message number that brings a minimised window back; 0 sets none.
    std::uint32_t restoreMessage = 0;
    HWND parent = nullptr;
};

std::unique_ptr<Window_WinOS> MakeWindow(const WindowOptions& options = {})
{
    auto window = std::make_unique<Window_WinOS>(
        L"Test window", options.centred, options.parent, 0, options.width, options.height,
        options.fullScreen, options.wideScreen, options.x, options.y, options.restoreMessage);
    // Published so that code reaching the window through Window::instance finds this one; the
    // caller must clear it before the window is freed.
    Window::instance = window.get();
    return window;
}

// Takes down the window before the services it logs to.
struct WindowFixture
{
    // services is declared before window, so the desktop size and full-screen flag are in place
    // before the window is built.
    explicit WindowFixture(const WindowOptions& options = {}, int desktopWidth = 1920,
                           int desktopHeight = 1080)
        : services(desktopWidth, desktopHeight, options.fullScreen), window(MakeWindow(options))
    {
    }
    ~WindowFixture()
    {
        // Cleared before the reset, so Window::instance never points at a destroyed window.
        Window::instance = nullptr;
        window.reset();
    }

    // SendMessageW runs the window procedure at once and returns its result.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageW(window->GetHandle(), message, wParam, lParam);
    }
    std::uint32_t SdlId() const { return compat::WindowIdOf(window->GetHandle()); }

    PlatformServices services;
    std::unique_ptr<Window_WinOS> window;
};

} // namespace

TEST(Window_WinOS, CreatesTheWindowWithTheLoggedSteps)
{
    WindowFixture fixture;
    const std::wstring log = fixture.services.LogText();
    // The log must hold these lines together and in this order, starting with the blank line and
    // the heading.
    EXPECT_NE(std::wstring::npos, log.find(L" \nWindow creation:\n...Registering the window "
                                           L"class...\n...Creating a device context...\n"))
        << log;
    HWND handle = fixture.window->GetHandle();
    ASSERT_TRUE(IsWindow(handle));
    SDL_Window* sdlWindow = SDL_GetWindowFromID(compat::WindowIdOf(handle));
    ASSERT_NE(nullptr, sdlWindow);
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL);
    // A top-level window shows itself at its first mode.
    EXPECT_FALSE(IsWindowVisible(handle));
    EXPECT_TRUE(fixture.window->IsActive());
    fixture.window->SetMode(800, 600, false, false, true);
    EXPECT_TRUE(IsWindowVisible(handle));
    wchar_t title[64];
    GetWindowTextW(handle, title, 64);
    EXPECT_EQ(std::wstring(L"Test window"), title);
}

TEST(Window_WinOS, PlacesTheWindowForEachMode)
{
    struct Case
    {
        const char* what;
        WindowOptions options;
        RECT frame;
    };
    // Work area 1920 x 1040; a caption adds 3 + 23 above and 3 on the other sides.
    const Case cases[] = {
        {"centred", {800, 600, false, false, true}, {557, 194, 1363, 823}},
        {"centred, larger than the work area",
         {2000, 1200, false, false, true},
         {-43, -106, 1963, 1123}},
        {"at its position", {800, 600, false, false, false, 10, 20}, {7, -6, 813, 623}},
        {"full screen", {1920, 1080, true}, {0, 0, 1920, 1080}},
    };
    // The client is centred in the work area: x = (1920 - 800) / 2 = 560 and y = (1040 - 600) / 2
    // = 220. The frame is then 557 to 1363 across and 194 to 823 down. A 2000 x 1200 client starts
    // at (-40, -80), so centring runs off screen rather than clamping. A client placed at (10, 20)
    // gives the frame (7, -6, 813, 623).
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        WindowFixture fixture(test.options);
        const RECT frame = fixture.window->GetFrame();
        EXPECT_EQ(test.frame.left, frame.left);
        EXPECT_EQ(test.frame.top, frame.top);
        EXPECT_EQ(test.frame.right, frame.right);
        EXPECT_EQ(test.frame.bottom, frame.bottom);
        RECT client{};
        GetClientRect(fixture.window->GetHandle(), &client);
        EXPECT_EQ(static_cast<LONG>(test.options.width), client.right);
        // Only the full-screen window is topmost.
        EXPECT_EQ(test.options.fullScreen ? WS_EX_TOPMOST : 0u,
                  GetWindowLongW(fixture.window->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    }
}

TEST(Window_WinOS, SetModeRestylesTheWindowAndSetsTheDesktopFlags)
{
    struct Case
    {
        int desktopWidth, desktopHeight;
        bool wider, narrower;
    };
    // The expected flags are: 1920 x 1080 wider, 1280 x 1024 narrower, 1024 x 768 neither. 1366 x
    // 1024, an aspect of about 1.334, also counts as neither.
    const Case cases[] = {{1920, 1080, true, false},
                          {1280, 1024, false, true},
                          {1024, 768, false, false},
                          {1366, 1024, false, false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.desktopWidth << "x" << test.desktopHeight);
        WindowFixture fixture({}, test.desktopWidth, test.desktopHeight);
        Window_WinOS& window = *fixture.window;
        window.SetMode(1024, 768, true, false, true);
        EXPECT_EQ(test.wider, window.IsDesktopWider());
        EXPECT_EQ(test.narrower, window.IsDesktopNarrower());
        // The desktop aspect is plain width over height; 1920 / 1080 gives about 1.778.
        EXPECT_FLOAT_EQ(static_cast<float>(test.desktopWidth) / test.desktopHeight,
                        window.GetDesktopAspect());
        HWND handle = window.GetHandle();
        // In full screen the window is a popup whose frame starts at the desktop's left edge.
        EXPECT_EQ(WS_POPUP, static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE)) & WS_POPUP);
        EXPECT_TRUE(IsWindowVisible(handle));
        EXPECT_EQ(0, window.GetFrame().left);

        // Going back to windowed swaps the popup for a caption, drops topmost and sizes the client
        // at exactly 640 x 480.
        window.SetMode(640, 480, false, false, false);
        EXPECT_EQ(WS_CAPTION, static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE)) & WS_CAPTION);
        EXPECT_EQ(0u, static_cast<DWORD>(GetWindowLongW(handle, GWL_EXSTYLE)) & WS_EX_TOPMOST);
        RECT client{};
        GetClientRect(handle, &client);
        EXPECT_EQ(640, client.right);
        EXPECT_EQ(480, client.bottom);
        EXPECT_FALSE(window.IsMinimized());
    }
}

TEST(Window_WinOS, MaximisingGoesFullScreenThroughTheConfiguration)
{
    struct Case
    {
        const char* what;
        UINT message;
        WPARAM wParam;
        bool changes;
    };
    // Maximising, by command or by a maximised size, turns on full screen in the configuration,
    // triggers v_window_change_mode and saves v_fullscreen 1. The 0xF032 command and a restored
    // size change none of these. Every one of the messages is answered with 0.
    const Case cases[] = {
        {"maximise command", WM_SYSCOMMAND, SC_MAXIMIZE, true},
        {"maximised size", WM_SIZE, SIZE_MAXIMIZED, true},
        {"caption double-click", WM_SYSCOMMAND, 0xF032, false},
        {"restored size", WM_SIZE, SIZE_RESTORED, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        WindowFixture fixture;
        fixture.window->SetMode(800, 600, false, false, true);
        EXPECT_EQ(0, fixture.Send(test.message, test.wParam));
        Config& config = fixture.services.GetConfig();
        EXPECT_EQ(test.changes, config.IsFullScreen());
        EXPECT_EQ(test.changes, fixture.services.IsCommandTriggered("v_window_change_mode"));
        EXPECT_EQ(test.changes,
                  fixture.services.SavedSettings().find("v_fullscreen 1") != std::string::npos);
    }
}

TEST(Window_WinOS, FollowsTheSystemCommandTable)
{
    struct Case
    {
        WPARAM command;
        bool minimised;
        bool exits;
    };
    // Of these commands only SC_MINIMIZE minimises and only SC_CLOSE triggers exit; none turns on
    // full screen.
    const Case cases[] = {
        {SC_SIZE, false, false},   {0xF032, false, false},          {SC_TASKLIST, false, false},
        {SC_HOTKEY, false, false}, {SC_MONITORPOWER, false, false}, {SC_MINIMIZE, true, false},
        {SC_CLOSE, false, true},   {SC_RESTORE, false, false},      {SC_SCREENSAVE, false, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << test.command);
        WindowFixture fixture;
        fixture.window->SetMode(800, 600, false, false, true);
        fixture.Send(WM_SYSCOMMAND, test.command);
        // Pumping after the send lets anything the command queued run before the checks.
        fixture.window->PumpMessages();
        EXPECT_EQ(test.minimised, fixture.window->IsMinimized());
        EXPECT_EQ(test.minimised, IsIconic(fixture.window->GetHandle()) != FALSE);
        EXPECT_EQ(test.exits, fixture.services.IsCommandTriggered("exit"));
        EXPECT_FALSE(fixture.services.GetConfig().IsFullScreen());
    }
}

TEST(Window_WinOS, CloseButtonAndAltF4EndTheProgram)
{
    {
        WindowFixture fixture;
        TestSupport::PushWindowEvent(fixture.SdlId(), SDL_WINDOWEVENT_CLOSE);
        fixture.window->PumpMessages();
        EXPECT_TRUE(fixture.services.IsCommandTriggered("exit"));
        EXPECT_TRUE(IsWindow(fixture.window->GetHandle())) << "the window stays until teardown";
    }
    {
        WindowFixture fixture;
        // Other Alt combinations are swallowed: no key typed, no exit.
        TestSupport::PushKey(fixture.SdlId(), SDL_SCANCODE_X, SDLK_x, true, KMOD_LALT);
        TestSupport::PushText(fixture.SdlId(), "x");
        fixture.window->PumpMessages();
        EXPECT_FALSE(fixture.window->IsKeyTyped());
        EXPECT_FALSE(fixture.services.IsCommandTriggered("exit"));
        // Alt with F4 is the one Alt combination that triggers exit.
        TestSupport::PushKey(fixture.SdlId(), SDL_SCANCODE_F4, SDLK_F4, true, KMOD_LALT);
        fixture.window->PumpMessages();
        EXPECT_TRUE(fixture.services.IsCommandTriggered("exit"));
    }
    {
        // A request to end the program (also SIGINT, SIGTERM) closes it the same way.
        WindowFixture fixture;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        // SDL_QUIT is pushed by hand, the event SDL queues for a quit request.
        SDL_PushEvent(&quit);
        fixture.window->PumpMessages();
        EXPECT_TRUE(fixture.services.IsCommandTriggered("exit"));
    }
}

TEST(Window_WinOS, LosingTheFocusReleasesTheKeysUnlessShuttingDown)
{
    // Run once normally and once after SetShuttingDown.
    for (bool shuttingDown : {false, true})
    {
        SCOPED_TRACE(shuttingDown);
        WindowFixture fixture;
        fixture.window->SetMode(800, 600, false, false, true);
        Controls_DI8 controls;
        // The window is expected to reach the controls through Controls::instance, so it is set
        // for the loop body and cleared before controls is destroyed.
        Controls::instance = &controls;
        controls.SetKeyState("A", true);
        controls.SetKeyState("MOUSE1", true);
        if (shuttingDown)
        {
            fixture.window->SetShuttingDown();
        }
        TestSupport::PushWindowEvent(fixture.SdlId(), SDL_WINDOWEVENT_FOCUS_LOST);
        fixture.window->PumpMessages();
        EXPECT_FALSE(fixture.window->IsActive());
        // Keys held when the focus goes are released, except during shutdown, when they stay
        // pressed.
        EXPECT_EQ(shuttingDown, controls.IsKeyPressed("A"));
        EXPECT_EQ(shuttingDown, controls.IsKeyPressed("MOUSE1"));
        // Windowed and inactive: the system cursor is shown.
        EXPECT_TRUE(controls.GetShowSystemCursor());
        EXPECT_TRUE(compat::IsCursorShown());
        Controls::instance = nullptr;
    }
}

TEST(Window_WinOS, FullScreenWindowMinimisesWhenAnotherWindowTakesTheFocus)
{
    WindowOptions options;
    options.fullScreen = true;
    options.width = 1920;
    options.height = 1080;
    WindowFixture fixture(options);
    fixture.window->SetMode(1920, 1080, true, false, true);
    fixture.window->PumpMessages();
    EXPECT_FALSE(fixture.window->IsMinimized());
    // A full-screen window that loses the focus is minimised, checked after two pumps.
    TestSupport::PushWindowEvent(fixture.SdlId(), SDL_WINDOWEVENT_FOCUS_LOST);
    fixture.window->PumpMessages();
    fixture.window->PumpMessages();
    EXPECT_TRUE(fixture.window->IsMinimized());
    EXPECT_TRUE(IsIconic(fixture.window->GetHandle()));

    // With no window manager nothing reports a restore (nothing minimised
    // the window either): the focus coming back brings it back, active.
    TestSupport::PushWindowEvent(fixture.SdlId(), SDL_WINDOWEVENT_FOCUS_GAINED);
    fixture.window->PumpMessages();
    fixture.window->PumpMessages();
    EXPECT_FALSE(fixture.window->IsMinimized());
    EXPECT_FALSE(IsIconic(fixture.window->GetHandle()));
    EXPECT_TRUE(fixture.window->IsActive());
}

TEST(Window_WinOS, ConfinesTheCursorToThePictureInFullScreen)
{
    struct Case
    {
        int desktopWidth, desktopHeight;
        std::uint32_t width, height;
        bool wideScreen;
        RECT clip; // all zero: not confined
    };
    // Without wide screen the picture is 4:3 and centred on the desktop. A height of 1080 gives
    // 1440 across, leaving (1920 - 1440) / 2 = 240 on each side; a width of 1280 gives 960 high,
    // leaving (1024 - 960) / 2 = 32 above and below. Wide screen, or a desktop already 4:3 such as
    // 1024 x 768, expects no confinement.
    const Case cases[] = {
        {1920, 1080, 1920, 1080, false, {240, 0, 1680, 1080}},
        {1280, 1024, 1280, 1024, false, {0, 32, 1280, 992}},
        {1920, 1080, 1920, 1080, true, {}},
        {1024, 768, 1024, 768, false, {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.desktopWidth << "x" << test.desktopHeight);
        WindowOptions options;
        options.fullScreen = true;
        WindowFixture fixture(options, test.desktopWidth, test.desktopHeight);
        fixture.window->SetMode(test.width, test.height, true, test.wideScreen, true);
        fixture.window->PumpMessages();
        RECT clip{};
        GetClipCursor(&clip);
        // An all-zero clip in a case stands for the whole desktop rectangle, which GetClipCursor
        // reports when nothing confines the cursor.
        const RECT expected =
            test.clip.right != 0 ? test.clip : RECT{0, 0, test.desktopWidth, test.desktopHeight};
        EXPECT_EQ(expected.left, clip.left);
        EXPECT_EQ(expected.top, clip.top);
        EXPECT_EQ(expected.right, clip.right);
        EXPECT_EQ(expected.bottom, clip.bottom);
        // Windowed again: released.
        fixture.window->SetMode(800, 600, false, false, true);
        fixture.window->PumpMessages();
        GetClipCursor(&clip);
        // Released again: the clip's right edge is back at the desktop width.
        EXPECT_EQ(test.desktopWidth, clip.right);
    }
}

TEST(Window_WinOS, RestoreRequestBringsAMinimisedWindowBack)
{
    // The channel's socket goes into a private folder of the test, not the user's.
    TestSupport::TempDir runtime;
    TestSupport::ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", runtime.Path().string());
    const std::wstring name = L"QuillmoraTest" + std::to_wstring(getpid()) + L"Restore";
    const UINT restore = RegisterClipboardFormatW(name.c_str());
    ASSERT_GE(restore, 0xC000u);
    // Registering the same name again returns the same number.
    EXPECT_EQ(restore, RegisterClipboardFormatW(name.c_str()));
    WindowOptions options;
    options.restoreMessage = restore;
    WindowFixture fixture(options);
    fixture.window->SetMode(800, 600, false, false, true);
    // The focus loss is pushed along with Minimize, so after pumping the window is inactive and
    // out of the foreground as well as iconic.
    TestSupport::PushWindowEvent(fixture.SdlId(), SDL_WINDOWEVENT_FOCUS_LOST);
    fixture.window->Minimize();
    fixture.window->PumpMessages();
    ASSERT_TRUE(IsIconic(fixture.window->GetHandle()));
    ASSERT_NE(fixture.window->GetHandle(), GetForegroundWindow());
    ASSERT_FALSE(fixture.window->IsActive());

    // What a second instance sends: a broadcast of the registered message,
    // from another process.
    const pid_t sender = fork();
    ASSERT_NE(-1, sender);
    if (sender == 0)
    {
        // _exit ends the child without running the parent's destructors or test teardown again;
        // its exit code says whether the post succeeded.
        _exit(PostMessageW(HWND_BROADCAST, restore, 0, 0) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(sender, waitpid(sender, &status, 0));
    // A status of 0 means the child exited normally with code 0, so its broadcast was posted.
    EXPECT_EQ(0, status);
    fixture.window->PumpMessages();
    fixture.window->PumpMessages();
    EXPECT_FALSE(fixture.window->IsMinimized());
    EXPECT_FALSE(IsIconic(fixture.window->GetHandle()));
    // After the broadcast from the other process, the window is restored, in the foreground and
    // active.
    EXPECT_EQ(fixture.window->GetHandle(), GetForegroundWindow());
    EXPECT_TRUE(fixture.window->IsActive());
}

TEST(Window_WinOS, PowerBroadcastsSetAndClearSuspended)
{
    WindowFixture fixture;
    struct Step
    {
        WPARAM event;
        LRESULT result;
        bool suspended;
    };
    // Each suspend sets the flag and is answered TRUE, and each of the three resume events clears
    // it and is answered TRUE. Event 0x000A is answered 0 and leaves the flag set.
    const Step steps[] = {{PBT_APMSUSPEND, TRUE, true},         {0x000A, 0, true},
                          {PBT_APMRESUMECRITICAL, TRUE, false}, {PBT_APMSUSPEND, TRUE, true},
                          {PBT_APMRESUMESUSPEND, TRUE, false},  {PBT_APMSUSPEND, TRUE, true},
                          {PBT_APMRESUMEAUTOMATIC, TRUE, false}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.event);
        EXPECT_EQ(step.result, fixture.Send(WM_POWERBROADCAST, step.event));
        EXPECT_EQ(step.suspended, fixture.window->IsSuspended());
    }
}

TEST(Window_WinOS, KeepsItsSize)
{
    WindowFixture fixture;
    fixture.window->SetMode(800, 600, false, false, true);
    HWND handle = fixture.window->GetHandle();
    // Resizing to 300 x 200 at (5, 5) is refused entirely, move included: the outer rectangle
    // still matches the frame.
    SetWindowPos(handle, nullptr, 5, 5, 300, 200, SWP_NOZORDER);
    RECT outer{};
    GetWindowRect(handle, &outer);
    const RECT frame = fixture.window->GetFrame();
    EXPECT_EQ(frame.left, outer.left);
    EXPECT_EQ(frame.right, outer.right);
    EXPECT_EQ(frame.bottom, outer.bottom);
    // A move that keeps the size is allowed.
    SetWindowPos(handle, nullptr, 5, 5, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER);
    GetWindowRect(handle, &outer);
    EXPECT_EQ(5, outer.left);
    // So is the window manager's resize undone.
    TestSupport::PushWindowEvent(fixture.SdlId(), SDL_WINDOWEVENT_SIZE_CHANGED, 300, 200);
    fixture.window->PumpMessages();
    RECT client{};
    // After the resize event is pumped, the client is back at 800 x 600.
    GetClientRect(handle, &client);
    EXPECT_EQ(800, client.right);
    EXPECT_EQ(600, client.bottom);
}

TEST(Window_WinOS, ReportsKeysAndCharactersApartInOrder)
{
    WindowFixture fixture;
    fixture.window->SetMode(800, 600, false, false, true);
    const std::uint32_t id = fixture.SdlId();
    using TestSupport::PushKey;
    using TestSupport::PushText;
    PushKey(id, SDL_SCANCODE_A, SDLK_a, true);
    PushText(id, "a");
    PushKey(id, SDL_SCANCODE_F1, SDLK_F1, true);
    PushKey(id, SDL_SCANCODE_9, SDLK_9, true, KMOD_LSHIFT);
    PushText(id, "(");
    PushText(id, "\xC3\xA9\xF0\x9F\x98\x80"); // e acute, then a character beyond 16 bits
    PushKey(id, SDL_SCANCODE_LCTRL, SDLK_LCTRL, true, KMOD_LCTRL);
    PushKey(id, SDL_SCANCODE_V, SDLK_v, true, KMOD_LCTRL);
    PushKey(id, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true);
    PushKey(id, SDL_SCANCODE_A, SDLK_a, false);
    fixture.window->PumpMessages();
    using ZephraEngine::TypedInput;
    // Each key-down and each character gets one entry, in arrival order. F1 and Control give keys
    // only, and Shift+9 gives key '9' and then its text '('. The two-character text gives one
    // entry per code point, 0xE9 and 0x1F600. Control+V adds control character 22 after its key,
    // Backspace adds character 8, and the A key-up adds nothing.
    const std::vector<TypedInput> expected = {
        {TypedInput::Key, 'A'},           {TypedInput::Character, 'a'},
        {TypedInput::Key, VK_F1},         {TypedInput::Key, '9'},
        {TypedInput::Character, '('},     {TypedInput::Character, 0xE9},
        {TypedInput::Character, 0x1F600}, {TypedInput::Key, VK_CONTROL},
        {TypedInput::Key, 'V'},           {TypedInput::Character, 22},
        {TypedInput::Key, VK_BACK},       {TypedInput::Character, 8},
    };
    const auto& typed = fixture.window->GetTypedInput();
    ASSERT_EQ(expected.size(), typed.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].kind, typed[i].kind);
        EXPECT_EQ(expected[i].code, typed[i].code);
    }
    // The single last code stays as it was: the last key or character unit.
    EXPECT_TRUE(fixture.window->IsKeyTyped());
    // The typed key is the last entry, Backspace's character 8.
    EXPECT_EQ(8, fixture.window->GetTypedKey());
    // ClearTyped resets both the typed flag and the list.
    fixture.window->ClearTyped();
    EXPECT_FALSE(fixture.window->IsKeyTyped());
    EXPECT_TRUE(fixture.window->GetTypedInput().empty());
}

TEST(Window_WinOS, ChildWindowTakesItsHostsSizeAndEndsTheProgramWhenItGoes)
{
    PlatformServices services;
    WNDCLASSW hostClass{};
    // A plain host class using the default procedure.
    hostClass.lpfnWndProc = DefWindowProcW;
    hostClass.lpszClassName = L"Host";
    ASSERT_NE(0, RegisterClassW(&hostClass));
    HWND host = CreateWindowExW(0, L"Host", L"Host", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, host);
    {
        WindowOptions options;
        options.parent = host;
        auto window = MakeWindow(options);
        // The child takes its host's 320 x 240 size rather than the 800 x 600 in the options.
        EXPECT_EQ(320u, window->GetWidth());
        EXPECT_EQ(240u, window->GetHeight());
        EXPECT_TRUE(IsWindowVisible(window->GetHandle()));
        EXPECT_EQ(host, GetParent(window->GetHandle()));
        // A child ignores mode changes and minimise requests.
        window->SetMode(800, 600, true, false, true);
        EXPECT_EQ(320u, window->GetWidth());
        SetFocus(host);
        // The child counts as active while its host has the focus.
        EXPECT_TRUE(window->IsActive());
        window->PumpMessages();
        EXPECT_FALSE(services.IsCommandTriggered("exit"));
        // Destroying the host triggers exit on the next pump.
        DestroyWindow(host);
        window->PumpMessages();
        EXPECT_TRUE(services.IsCommandTriggered("exit"));
        // No WindowFixture clears the global here, so it is cleared by hand; the window is freed
        // at the end of the block, before the host class is unregistered.
        Window::instance = nullptr;
    }
    EXPECT_TRUE(UnregisterClassW(L"Host", nullptr));
}

TEST(Window_WinOS, ShowsErrorMessagesOnStandardError)
{
    // Headless: written only, never a box waiting for a click.
    TestSupport::UseHeadlessVideo();
    testing::internal::CaptureStderr();
    ShowErrorMessage(L"Something failed", L"Game");
    // The line is the title, a colon and a space, the text and a newline.
    EXPECT_EQ("Game: Something failed\n", testing::internal::GetCapturedStderr());
}

TEST(Window_WinOS, ShowsTheCursorOfAResourceNumber)
{
    TestSupport::TempDir folder;
    // A blank 16 x 16, 32-bit image saved as BMP gives a file to register as cursor 101.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(nullptr, image);
    const std::string path = (folder.Path() / "hand.bmp").string();
    ASSERT_EQ(0, SDL_SaveBMP(image, path.c_str()));
    SDL_FreeSurface(image);
    ASSERT_TRUE(compat::RegisterCursorImage(101, path, 3, 2));
    // Registration fails for a file that does not exist, leaving 102 without an image.
    EXPECT_FALSE(compat::RegisterCursorImage(102, path + ".missing", 0, 0));

    WindowFixture fixture;
    fixture.window->SetMode(800, 600, false, false, true);
    HCURSOR hand = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101));
    ASSERT_NE(nullptr, hand);
    fixture.window->SetCursor(101);
    EXPECT_EQ(hand, compat::CurrentCursor());
    // The window shows its current cursor again whenever the system asks.
    SetCursor(nullptr);
    EXPECT_EQ(TRUE,
              fixture.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(fixture.window->GetHandle())));
    EXPECT_EQ(hand, compat::CurrentCursor());
    // A number without an image shows the arrow: the program embeds no
    // cursors, and no cursor at all would leave the player without one.
    fixture.window->SetCursor(102);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), compat::CurrentCursor());
    EXPECT_NE(nullptr, compat::CurrentCursor());
}
