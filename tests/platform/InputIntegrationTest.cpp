#include <memory>

#include <gtest/gtest.h>

#include "engine/platform/Controls_DI8.h"
#include "engine/platform/Window_WinOS.h"
#include "tests/platform/PlatformFixture.h"

using namespace ZephraEngine;
using namespace TestSupport;

// A real window on the offscreen driver and the DirectInput controls, driven
// by SDL events as the keyboard and the mouse would queue them, frame by frame
// as the engine runs them.
TEST(InputIntegration, SdlEventsReachTheControlsThroughARealWindow)
{
    PlatformServices services;
    auto window =
        std::make_unique<Window_WinOS>(L"Game", true, nullptr, 0, 800, 600, false, false, 0, 0, 0);
    Window::instance = window.get();
    window->SetMode(800, 600, false, false, true);
    auto controls = std::make_unique<Controls_DI8>();
    Controls::instance = controls.get();
    const std::uint32_t id = compat::WindowIdOf(window->GetHandle());
    auto frame = [&]
    {
        window->PumpMessages();
        controls->Update();
    };
    auto endFrame = [&] { controls->EndFrame(); };
    frame();
    endFrame();

    // Frame 1: the cursor moves into the window, a key is typed, the primary
    // button goes down.
    PushMotion(id, 100, 120, 100, 120);
    PushKey(id, SDL_SCANCODE_H, SDLK_h, true);
    PushText(id, "h");
    PushButton(id, SDL_BUTTON_LEFT, true, 100, 120);
    frame();
    EXPECT_TRUE(controls->IsKeyPressedOnce("H"));
    EXPECT_TRUE(controls->IsKeyPressedOnce("MOUSE1"));
    float x = 0;
    float y = 0;
    controls->GetCursorPosition(x, y);
    EXPECT_EQ(100.0f, x);
    EXPECT_EQ(120.0f, y);
    const std::vector<TypedInput> typed = {{TypedInput::Key, 'H'}, {TypedInput::Character, 'h'}};
    EXPECT_EQ(typed, window->GetTypedInput());
    endFrame();
    EXPECT_TRUE(window->GetTypedInput().empty());

    // Frame 2: both released a few pixels away: a click.
    PushMotion(id, 110, 125, 10, 5);
    PushKey(id, SDL_SCANCODE_H, SDLK_h, false);
    PushButton(id, SDL_BUTTON_LEFT, false, 110, 125);
    frame();
    EXPECT_FALSE(controls->IsKeyPressed("H"));
    EXPECT_FALSE(controls->IsKeyPressed("MOUSE1"));
    EXPECT_TRUE(controls->IsClicked());
    EXPECT_EQ(10.0f, controls->GetMouseDeltaX());
    EXPECT_EQ(-5.0f, controls->GetMouseDeltaY());
    endFrame();

    // Frame 3: Alt+Enter asks for full screen; the window flips the setting
    // on its next pump.
    PushKey(id, SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LALT);
    PushKey(id, SDL_SCANCODE_RETURN, SDLK_RETURN, true, KMOD_LALT);
    frame();
    EXPECT_TRUE(controls->IsIgnoringInput());
    endFrame();
    frame();
    EXPECT_TRUE(services.GetConfig().IsFullScreen());
    EXPECT_TRUE(services.IsCommandTriggered("v_window_change_mode"));
    EXPECT_TRUE(controls->IsIgnoringInput()) << "the keys are still down";
    endFrame();
    PushKey(id, SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    PushKey(id, SDL_SCANCODE_LALT, SDLK_LALT, false);
    frame();
    EXPECT_FALSE(controls->IsIgnoringInput());
    endFrame();

    Controls::instance = nullptr;
    controls.reset();
    Window::instance = nullptr;
    window.reset();
}

// After half a second of ignored input the physical key state decides.
TEST(InputIntegration, QuietPeriodWaitsForThePhysicalKeys)
{
    PlatformServices services;
    auto window =
        std::make_unique<Window_WinOS>(L"Game", true, nullptr, 0, 800, 600, false, false, 0, 0, 0);
    Window::instance = window.get();
    window->SetMode(800, 600, false, false, true);
    auto controls = std::make_unique<Controls_DI8>();
    const std::uint32_t id = compat::WindowIdOf(window->GetHandle());
    auto frame = [&](std::uint64_t milliseconds)
    {
        services.GetClock().AdvanceMilliseconds(milliseconds);
        TimerManager::instance->Update();
        window->PumpMessages();
        controls->Update();
        controls->EndFrame();
    };
    PushKey(id, SDL_SCANCODE_K, SDLK_k, true);
    frame(100);
    controls->SetIgnoreInput(true);
    for (int i = 0; i < 4; ++i)
    {
        frame(200);
        EXPECT_TRUE(controls->IsIgnoringInput()) << i;
    }
    PushKey(id, SDL_SCANCODE_K, SDLK_k, false);
    frame(200);
    EXPECT_FALSE(controls->IsIgnoringInput()) << "nothing reads down any more";

    // A key that reads down but is not physically down: ignored for half a
    // second, then the physical state decides.
    controls->SetKeyState("J", true);
    controls->SetIgnoreInput(true);
    frame(200);
    EXPECT_TRUE(controls->IsIgnoringInput());
    frame(200);
    EXPECT_TRUE(controls->IsIgnoringInput());
    frame(200);
    EXPECT_FALSE(controls->IsIgnoringInput());

    controls.reset();
    Window::instance = nullptr;
    window.reset();
}
