#include "engine/platform/Window_WinOS.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "compat/win32/Win32Dialogs.h"
#include "engine/core/Error.h"
#include "engine/platform/Controls_DI8.h"
#include "tests/platform/PlatformFixture.h"

using namespace ZephraEngine;
using TestSupport::PlatformServices;

namespace
{

struct WindowOptions
{
    std::uint32_t width = 800;
    std::uint32_t height = 600;
    bool fullScreen = false;
    bool wideScreen = false;
    bool centred = true;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t restoreMessage = 0;
    HWND parent = nullptr;
};

std::unique_ptr<Window_WinOS> MakeWindow(const WindowOptions& options = {})
{
    auto window = std::make_unique<Window_WinOS>(
        L"Test window", options.centred, options.parent, 0, options.width, options.height,
        options.fullScreen, options.wideScreen, options.x, options.y, options.restoreMessage);
    Window::instance = window.get();
    return window;
}

// Takes down the window before the services it logs to.
struct WindowFixture
{
    explicit WindowFixture(const WindowOptions& options = {}, int desktopWidth = 1920,
                           int desktopHeight = 1080)
        : services(desktopWidth, desktopHeight, options.fullScreen), window(MakeWindow(options))
    {
    }
    ~WindowFixture()
    {
        Window::instance = nullptr;
        window.reset();
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageW(window->GetHandle(), message, wParam, lParam);
    }
    std::uint32_t SdlId() const
    {
        return SDL_GetWindowID(compat::SdlWindowOf(window->GetHandle()));
    }

    PlatformServices services;
    std::unique_ptr<Window_WinOS> window;
};

} // namespace

TEST(Window_WinOS, CreatesTheWindowWithTheLoggedSteps)
{
    WindowFixture fixture;
    const std::wstring log = fixture.services.LogText();
    EXPECT_NE(std::wstring::npos, log.find(L" \nWindow creation:\n...Registering the window "
                                           L"class...\n...Creating a device context...\n"))
        << log;
    HWND handle = fixture.window->GetHandle();
    ASSERT_TRUE(IsWindow(handle));
    EXPECT_NE(nullptr, compat::SdlWindowOf(handle));
    EXPECT_TRUE(SDL_GetWindowFlags(compat::SdlWindowOf(handle)) & SDL_WINDOW_OPENGL);
    // A top-level window shows itself at its first mode.
    EXPECT_FALSE(IsWindowVisible(handle));
    EXPECT_TRUE(fixture.window->IsActive());
    fixture.window->SetMode(800, 600, false, false, true);
    EXPECT_TRUE(IsWindowVisible(handle));
    wchar_t title[64];
    GetWindowTextW(handle, title, 64);
    EXPECT_EQ(std::wstring(L"Test window"), title);
}
