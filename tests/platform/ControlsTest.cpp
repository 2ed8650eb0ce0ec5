/*
 * Tests the device-independent side of Controls through a Controls_DI8 driven by a FakeWindow: the
 * key-name table, per-frame pressed and pressed-once state, clicks, the letterbox cursor mapping,
 * the wheel, movement deltas, the Alt+Enter toggle and the system cursor count. Each test builds a
 * ControlsFixture. It then feeds input either by setting key state directly or by pushing SDL
 * events and calling Frame, and reads the results before EndFrame. EndFrame turns a fresh press
 * into a held key and clears per-frame values such as the click and the typed keys.
 */
#include "engine/platform/Controls.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Controls_DI8.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/support/platform/FakeWindow.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// Members are built in declaration order, so the services exist before the window and the
// controls, and the controls are destroyed first.
struct ControlsFixture
{
    explicit ControlsFixture(std::uint32_t width = 800, std::uint32_t height = 600,
                             std::uint32_t desktopWidth = 1920, std::uint32_t desktopHeight = 1080)
        : window(width, height, desktopWidth, desktopHeight)
    {
        // Starts windowed and not wide screen; FlushSdlEvents then discards whatever setup queued,
        // so the first Frame sees only the events a test pushes.
        window.SetMode(width, height, false, false, false);
        FlushSdlEvents();
    }
    // Clears the static Controls::instance so no later test finds it set.
    ~ControlsFixture() { Controls::instance = nullptr; }

    // Only runs Update; tests call EndFrame themselves so they can read the frame's state in
    // between.
    void Frame() { controls.Update(); }

    PlatformServices services;
    FakeWindow window;
    Controls_DI8 controls;
};

} // namespace

// The table must hold 111 distinct names, starting with MOUSE1 and ending with the apostrophe key.
TEST(Controls, HasTheKeyNamesOnce)
{
    const auto& names = Controls::KeyNames();
    EXPECT_EQ(111u, names.size());
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(names.size(), unique.size());
    EXPECT_EQ(std::string("MOUSE1"), names.front());
    EXPECT_EQ(std::string("'"), names.back());
}

// SetKeyState bypasses the devices. Lookups ignore case, and an unknown name reads as not pressed
// instead of failing.
TEST(Controls, KeyQueriesIgnoreCaseAndAnswerFalseWhileInputIsIgnored)
{
    ControlsFixture fixture;
    Controls_DI8& controls = fixture.controls;
    controls.SetKeyState("ENTER", true);
    EXPECT_TRUE(controls.IsKeyPressed("enter"));
    EXPECT_TRUE(controls.IsKeyPressedOnce("Enter"));
    EXPECT_TRUE(controls.IsAnyKeyPressedOnce());
    EXPECT_FALSE(controls.IsKeyPressed("NOT_A_KEY"));
    // After EndFrame the key is still held but no longer counts as pressed once.
    controls.EndFrame();
    EXPECT_TRUE(controls.IsKeyPressed("ENTER"));
    EXPECT_FALSE(controls.IsKeyPressedOnce("ENTER"));
    EXPECT_FALSE(controls.IsAnyKeyPressedOnce());

    // Ignoring input hides keys that are still down; ReleaseAllKeys then clears them for good.
    controls.SetIgnoreInput(true);
    EXPECT_FALSE(controls.IsKeyPressed("ENTER"));
    EXPECT_FALSE(controls.IsAnyKeyPressed());
    controls.SetIgnoreInput(false);

    controls.ReleaseAllKeys();
    EXPECT_FALSE(controls.IsAnyKeyPressed());
}

// IsMouse1PressedOnce must agree with IsKeyPressedOnce("MOUSE1"), including being silenced while
// input is ignored.
TEST(Controls, ThePrimaryButtonAnswersAsByItsName)
{
    ControlsFixture fixture;
    Controls_DI8& controls = fixture.controls;
    EXPECT_FALSE(controls.IsMouse1PressedOnce());
    controls.SetKeyState("MOUSE1", true);
    EXPECT_TRUE(controls.IsMouse1PressedOnce());
    controls.SetIgnoreInput(true);
    EXPECT_FALSE(controls.IsMouse1PressedOnce());
    controls.SetIgnoreInput(false);
    controls.EndFrame();
    EXPECT_EQ(controls.IsKeyPressedOnce("MOUSE1"), controls.IsMouse1PressedOnce());
    EXPECT_FALSE(controls.IsMouse1PressedOnce());
}

// The limit is inclusive: a release 40 pixels from the press still clicks, and one at 41 does not.
TEST(Controls, ClickNeedsTheReleaseWithin40Pixels)
{
    for (int distance : {0, 40, 41})
    {
        SCOPED_TRACE(distance);
        ControlsFixture fixture;
        Controls_DI8& controls = fixture.controls;
        SetCursorPos(100, 100);
        PushButton(0, SDL_BUTTON_LEFT, true, 100, 100);
        fixture.Frame();
        EXPECT_TRUE(controls.IsKeyPressedOnce("MOUSE1"));
        // The press alone is never a click; the click appears only in the frame of the release.
        EXPECT_FALSE(controls.IsClicked());
        controls.EndFrame();
        SetCursorPos(100, 100 + distance);
        PushButton(0, SDL_BUTTON_LEFT, false, 100, 100 + distance);
        fixture.Frame();
        EXPECT_EQ(distance <= 40, controls.IsClicked());
        float x = 0;
        float y = 0;
        controls.GetClickPosition(x, y);
        // The click position is the press point: y stays 100 even when the release is at 141.
        EXPECT_EQ(100.0f, y);
        controls.EndFrame();
        EXPECT_FALSE(controls.IsClicked());
    }
}

// With a 4:3 picture on a 1920x1080 desktop, the picture is 1080*4/3 = 1440 wide. It starts at
// (1920-1440)/2 = 240, so pixel 240 maps to 0, pixel 1680 to 1920, and (960-240)*1.3333 = 960. On
// 1280x1024 the picture is 960 high with 32-pixel bars, so pixels 32 and 992 map to 0 and 1024.
TEST(Controls, MapsTheCursorThroughTheLetterbox)
{
    struct Case
    {
        std::uint32_t desktopWidth, desktopHeight, width, height;
        bool fullScreen, wideScreen;
        int px, py;
        float x, y;
    };
    const Case cases[] = {
        // 16:9 desktop, 4:3 picture across 1920: d = 1.3333333.
        {1920, 1080, 1920, 1080, true, false, 240, 500, 0.0f, 500.0f},
        {1920, 1080, 1920, 1080, true, false, 1680, 500, 1920.0f, 500.0f},
        {1920, 1080, 1920, 1080, true, false, 960, 10, 960.0f, 10.0f},
        // 5:4 desktop: the picture is letterboxed top and bottom.
        {1280, 1024, 1280, 1024, true, false, 640, 32, 640.0f, 0.0f},
        {1280, 1024, 1280, 1024, true, false, 640, 992, 640.0f, 1024.0f},
        // Wide screen, windowed or a 4:3 desktop: no correction.
        {1920, 1080, 1920, 1080, true, true, 240, 500, 240.0f, 500.0f},
        {1920, 1080, 1920, 1080, false, false, 240, 500, 240.0f, 500.0f},
        {1024, 768, 1024, 768, true, false, 240, 500, 240.0f, 500.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << test.desktopWidth << "x" << test.desktopHeight << " " << test.px << ","
                     << test.py << " wide " << test.wideScreen << " full " << test.fullScreen);
        ControlsFixture fixture(test.width, test.height, test.desktopWidth, test.desktopHeight);
        // Reapplies the mode with this case's full-screen and wide-screen flags, which the fixture
        // constructor always sets off.
        fixture.window.SetMode(test.width, test.height, test.fullScreen, test.wideScreen, false);
        SetCursorPos(test.px, test.py);
        float x = 0;
        float y = 0;
        fixture.controls.GetCursorPosition(x, y);
        EXPECT_NEAR(test.x, x, 0.01f);
        EXPECT_NEAR(test.y, y, 0.01f);
        // And back.
        fixture.controls.SetCursorPosition(test.x, test.y);
        // SetCursorPosition must invert the mapping exactly, landing on the original pixel.
        POINT point{};
        GetCursorPos(&point);
        EXPECT_EQ(test.px, point.x);
        EXPECT_EQ(test.py, point.y);
    }
}

// Every column of the picture, 240 through 1680, is mapped and mapped back; any pixel that does
// not return to itself adds to the count.
TEST(Controls, CursorPositionsSurviveARoundTripThroughTheLetterbox)
{
    ControlsFixture fixture(1920, 1080, 1920, 1080);
    fixture.window.SetMode(1920, 1080, true, false, false);
    int moved = 0;
    for (int px = 240; px <= 1680; ++px)
    {
        SetCursorPos(px, 500);
        float x = 0;
        float y = 0;
        fixture.controls.GetCursorPosition(x, y);
        fixture.controls.SetCursorPosition(x, y);
        POINT point{};
        GetCursorPos(&point);
        moved += point.x != px ? 1 : 0;
    }
    EXPECT_EQ(0, moved);
}

// One notch reads as 120 and two notches down as -240.
TEST(Controls, WheelCountsOnlyInTheFrameItArrives)
{
    ControlsFixture fixture;
    PushWheel(0, 1);
    fixture.Frame();
    EXPECT_EQ(120, fixture.controls.GetWheel());
    // A movement right after is dropped.
    PushWheel(0, 1);
    fixture.Frame();
    EXPECT_EQ(0, fixture.controls.GetWheel());
    fixture.Frame();
    // With no new event the wheel reads 0, so the value lasts only for the frame it arrives in.
    EXPECT_EQ(0, fixture.controls.GetWheel());
    PushWheel(0, -2);
    fixture.Frame();
    EXPECT_EQ(-240, fixture.controls.GetWheel());
}

// The cursor moves 10 right and 10 up the screen, a screen-space y change of -10. Both delta pairs
// report that as +10, so up is positive.
TEST(Controls, ReportsMovementUpwardsPositive)
{
    ControlsFixture fixture;
    SetCursorPos(100, 100);
    fixture.Frame();
    SetCursorPos(110, 90);
    PushMotion(0, 110, 90, 10, -10);
    fixture.Frame();
    EXPECT_EQ(10.0f, fixture.controls.GetCursorDeltaX());
    EXPECT_EQ(10.0f, fixture.controls.GetCursorDeltaY());
    EXPECT_EQ(10.0f, fixture.controls.GetMouseDeltaX());
    EXPECT_EQ(10.0f, fixture.controls.GetMouseDeltaY());
}

// Alt held alone requests nothing. Enter pressed while Alt is still held requests the toggle,
// starts ignoring input and hides the Enter press.
TEST(Controls, AltEnterRequestsTheToggleOnceAndThenIgnoresInput)
{
    ControlsFixture fixture;
    Controls_DI8& controls = fixture.controls;
    controls.SetKeyState("LALT", true);
    fixture.Frame();
    EXPECT_FALSE(fixture.window.IsToggleRequested());
    controls.EndFrame();
    controls.SetKeyState("ENTER", true);
    fixture.Frame();
    EXPECT_TRUE(fixture.window.IsToggleRequested());
    EXPECT_TRUE(controls.IsIgnoringInput());
    EXPECT_FALSE(controls.IsKeyPressed("ENTER"));
    controls.EndFrame();

    // The window flips the setting through the configuration.
    fixture.window.PumpMessages();
    EXPECT_FALSE(fixture.window.IsToggleRequested());
    EXPECT_EQ("1", fixture.services.GetConfig().GetValue("v_fullscreen"));
    EXPECT_NE(std::string::npos, fixture.services.SavedSettings().find("v_fullscreen 1"));
    EXPECT_TRUE(fixture.services.IsCommandTriggered("v_window_change_mode"));

    // While the keys read down, input stays ignored; once released it is back.
    fixture.Frame();
    EXPECT_TRUE(controls.IsIgnoringInput());
    controls.SetKeyState("LALT", false);
    controls.SetKeyState("ENTER", false);
    fixture.Frame();
    EXPECT_FALSE(controls.IsIgnoringInput());
    EXPECT_FALSE(fixture.window.IsToggleRequested());
}

// Right Alt counts too, but an inactive window neither requests the toggle nor starts ignoring
// input.
TEST(Controls, AltEnterNeedsAnActiveWindow)
{
    ControlsFixture fixture;
    fixture.window.active = false;
    fixture.controls.SetKeyState("RALT", true);
    fixture.controls.SetKeyState("ENTER", true);
    fixture.Frame();
    EXPECT_FALSE(fixture.window.IsToggleRequested());
    EXPECT_FALSE(fixture.controls.IsIgnoringInput());
}

// Hiding lowers the show count to exactly -1, so one ShowCursor(TRUE) returns 0; the following
// ShowCursor(FALSE) restores -1 before showing again.
TEST(Controls, HidesAndShowsTheSystemCursorByItsCount)
{
    ControlsFixture fixture;
    fixture.controls.SetShowSystemCursor(false);
    fixture.Frame();
    EXPECT_FALSE(compat::IsCursorShown());
    // Lowered just below 0.
    EXPECT_EQ(0, ShowCursor(TRUE));
    ShowCursor(FALSE);
    fixture.controls.SetShowSystemCursor(true);
    fixture.Frame();
    EXPECT_TRUE(compat::IsCursorShown());
}

// EndFrame also empties the window's typed-key flag and its typed text, here after one typed key
// code.
TEST(Controls, EndFrameClearsTheWindowsTypedKeys)
{
    ControlsFixture fixture;
    fixture.window.RequestToggle();
    fixture.window.AddTypedKey(0x41);
    EXPECT_TRUE(fixture.window.IsKeyTyped());
    fixture.controls.EndFrame();
    EXPECT_FALSE(fixture.window.IsKeyTyped());
    EXPECT_TRUE(fixture.window.GetTypedInput().empty());
}
