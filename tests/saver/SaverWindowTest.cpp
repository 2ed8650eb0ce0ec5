/*
 * Checks, with the harness, how the engine's window and input behave inside the saver. For each
 * case the engine window must be a child of the saver window at its client origin, clamped to the
 * desktop size, not full screen, and drawing into the same window id. Synthetic SDL events pushed
 * to the saver window's id must reach the saver window's procedure, while the engine's controls
 * and console see none of them. The cursor display counter must not change. A separate test checks
 * that one key press ends a full-screen saver and reports exactly one end code of 0.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "compat/scrnsave/ScreenSaverRun.h"
#include "compat/win32/Win32Input.h"
#include "compat/win32/WindowSystem.h"
#include "engine/core/Config.h"
#include "engine/platform/Controls.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Console.h"
#include "tests/saver/SaverHarness.h"
#include "tests/support/platform/SdlEvents.h"

// The engine's window and controls in the saver: a child no larger than the
// desktop, passing the user's input to the saver window, hearing none
// itself, and leaving the system cursor alone.

using namespace TestSupport;
using ZephraEngine::Controls;

namespace
{

// The cursor's display counter, unchanged.
int DisplayCount()
{
    // ShowCursor returns the new counter, so TRUE then FALSE restores the counter and returns its
    // original value; for example 0 becomes 1, then 0 again, and 0 is returned.
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
}

RECT EngineWindowRect()
{
    RECT rect{};
    // The rectangle is in screen coordinates. Because Open places the saver's client area at 0,0,
    // a child at the client origin also reads 0,0.
    GetWindowRect(ZephraEngine::Window::instance->GetHandle(), &rect);
    return rect;
}

} // namespace

TEST(SaverWindow, EngineWindowIsAChildNoLargerThanTheDesktop)
{
    struct Case
    {
        int width;
        int height;
        LONG expectedWidth;
        LONG expectedHeight;
        bool captioned;
    };
    // A preview, a saver window over two monitors of a 1920 x 1080 desktop,
    // and --window's captioned window, whose frame is not part of the picture.
    for (const Case& c : {Case{152, 112, 152, 112, false}, Case{3840, 1080, 1920, 1080, false},
                          Case{640, 480, 640, 480, true}})
    {
        // Width is enough for the trace label, because each case has a different width.
        SCOPED_TRACE(c.width);
        SaverFixture fixture;
        SaverHarness saver(fixture);
        ASSERT_NE(nullptr, saver.Open(c.width, c.height, c.captioned));
        HWND engine = ZephraEngine::Window::instance->GetHandle();
        EXPECT_EQ(saver.Window(), GetParent(engine));
        const RECT rect = EngineWindowRect();
        // This holds in the captioned case too: the frame lies at negative coordinates, and the
        // client area, where the child sits, starts at 0,0.
        EXPECT_EQ(0, rect.left);
        EXPECT_EQ(0, rect.top);
        // With left at 0, right is the width; the 3840-wide case must come out clamped to 1920.
        EXPECT_EQ(c.expectedWidth, rect.right);
        EXPECT_EQ(c.expectedHeight, rect.bottom);
        EXPECT_EQ(static_cast<std::uint32_t>(c.expectedWidth),
                  ZephraEngine::Window::instance->GetWidth());
        EXPECT_EQ(static_cast<std::uint32_t>(c.expectedHeight),
                  ZephraEngine::Window::instance->GetHeight());
        // The engine is not full screen even when it covers the whole saver window.
        EXPECT_FALSE(ZephraEngine::Window::instance->IsFullScreen());
        EXPECT_EQ(compat::WindowIdOf(saver.Window()), compat::WindowIdOf(engine))
            << "the engine draws into the saver window's picture";
    }
}

TEST(SaverWindow, InputReachesTheSaverWindowFirstButNeverTheScene)
{
    SaverFixture fixture;
    SaverHarness saver(fixture);
    // The counter is read before Open, so a change made while the saver starts is caught as well.
    const int displayCount = DisplayCount();
    ASSERT_NE(nullptr, saver.Open(800, 600));
    // Two frames run first so the saver is fully started before any input is pushed.
    saver.Frames(2);
    const std::uint32_t id = compat::WindowIdOf(saver.Window());
    Controls& controls = *Controls::instance;
    ZephraEngine::Console& console = *ZephraEngine::Console::instance;
    // What arrives, not what ends the saver: the preview's rules.
    compat::AttachSaverWindow(compat::SaverMode::Window, saver.Window());
    for (int frame = 0; frame < 100; ++frame)
    {
        // The list is cleared every round, so each round's checks see only the messages of its own
        // frame.
        SaverHarness::Received().clear();
        PushMotion(id, 100 + frame, 100, 1, 0);
        // On even frames the button and the grave key are pressed, on odd frames released, so both
        // presses and releases arrive over the loop; '~' is pushed as text every frame.
        PushButton(id, SDL_BUTTON_LEFT, frame % 2 == 0, 100 + frame, 100);
        PushKey(id, SDL_SCANCODE_GRAVE, '`', frame % 2 == 0);
        PushText(id, "~");
        if (frame == 50)
        {
            // Alt+Enter is pushed once, at frame 50; the toggle check after the loop covers it.
            PushKey(id, SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LALT);
            PushKey(id, SDL_SCANCODE_RETURN, SDLK_RETURN, true, KMOD_LALT);
        }
        saver.Frame();
        std::vector<UINT> received = SaverHarness::Received();
        // The list is copied and WM_TIMER removed, because Frame's own timer is recorded too and
        // would otherwise come first.
        std::erase(received, static_cast<UINT>(WM_TIMER));
        if (frame == 0)
        {
            ASSERT_FALSE(received.empty());
            EXPECT_EQ(static_cast<UINT>(WM_MOUSEMOVE), received.front())
                << "the move reaches the saver window before the engine handles it";
        }
        // Release frames push a left button release, yet none may be recorded.
        EXPECT_EQ(received.end(), std::find(received.begin(), received.end(), WM_LBUTTONUP));
        if (frame == 50)
        {
            EXPECT_NE(received.end(), std::find(received.begin(), received.end(), WM_SYSKEYDOWN))
                << "Alt reaches the saver window";
        }
        EXPECT_FALSE(controls.IsAnyKeyPressed());
        EXPECT_FALSE(controls.IsAnyKeyPressedOnce());
        EXPECT_FALSE(controls.IsKeyPressed("MOUSE1"));
        EXPECT_FALSE(controls.IsClicked());
        EXPECT_EQ(ZephraEngine::CONSOLE_CLOSED, console.GetState()) << "frame " << frame;
        float x = -1.0f;
        float y = -1.0f;
        controls.GetCursorPosition(x, y);
        // The cursor stays at 0,0 although the pushed moves run from x 100 to 199.
        EXPECT_EQ(0.0f, x);
        EXPECT_EQ(0.0f, y);
    }
    EXPECT_FALSE(ZephraEngine::Window::instance->IsToggleRequested()) << "Alt+Enter is inert";
    EXPECT_TRUE(ZephraEngine::Config::instance->GetBool("v_window_change_mode"));
    // The counter is checked once while the saver is still running and again after DestroyWindow,
    // so both running and teardown are covered.
    EXPECT_EQ(displayCount, DisplayCount());
    DestroyWindow(saver.Window());
    EXPECT_EQ(displayCount, DisplayCount()) << "teardown leaves the cursor alone too";
    EXPECT_FALSE(compat::IsPointerBlanked());
}

TEST(SaverWindow, AKeyOrAltEndsAFullScreenSaverWithZero)
{
    struct Case
    {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode key;
        Uint16 modifiers;
    };
    // Alt alone, F10 and Alt+X arrive as system keys; each of them must end the saver just as
    // space does.
    const Case cases[] = {{"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE},
                          {"Alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT},
                          {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE},
                          {"Alt+X", SDL_SCANCODE_X, SDLK_x, KMOD_LALT}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SaverFixture fixture;
        SaverHarness saver(fixture);
        ASSERT_NE(nullptr, saver.Open(800, 600));
        // Two frames run before the key so the saver is running when the key arrives.
        saver.Frames(2);
        PushKey(compat::WindowIdOf(saver.Window()), c.scancode, c.key, true, c.modifiers);
        saver.Frame();
        // Frame delivers the key, and Pump then dispatches what the key posted, so the window is
        // gone by the next check.
        saver.Pump();
        EXPECT_FALSE(IsWindow(saver.Window()));
        // A new fixture per case means exactly one end code, 0, is expected from this key alone.
        EXPECT_EQ(std::vector<int>{0}, fixture.EndCodes());
    }
}
