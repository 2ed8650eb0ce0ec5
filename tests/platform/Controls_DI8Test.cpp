/*
 * Tests Controls_DI8, the DirectInput 8 backend of Controls, on top of the compat DirectInput
 * layer and SDL events. Construction opens a DirectInput object and then a keyboard and a mouse
 * device, logging each step and aborting with a FatalError naming any step that fails. The one
 * exception is buffered mode, which falls back to reading the immediate state. Per frame, Update
 * reads every buffered transition, maps mouse buttons through the system swap setting and drops
 * presses outside the picture. Failures are injected through compat::InjectDInputFailure before
 * constructing or updating, and the fixture clears them afterwards.
 */
#include "engine/platform/Controls_DI8.h"

#include <string>

#include <gtest/gtest.h>

#include "compat/dinput/DInputTesting.h"
#include "engine/core/Error.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/support/platform/FakeWindow.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// Gives an 800x600 window on a 1024x768 desktop with the cursor centered inside the picture. The
// fixture does not own the controls, so tests can inject failures before constructing them.
struct InputFixture
{
    InputFixture() : window(800, 600, 1024, 768)
    {
        window.SetMode(800, 600, false, false, false);
        FlushSdlEvents();
        SetCursorPos(400, 300);
    }
    ~InputFixture()
    {
        // Injected failures are global to the compat layer and would otherwise reach the next
        // test.
        compat::ClearDInputFailures();
        Controls::instance = nullptr;
    }

    PlatformServices services;
    FakeWindow window;
};

} // namespace

TEST(Controls_DI8, OpensBothDevicesWithTheLoggedSteps)
{
    InputFixture fixture;
    {
        Controls_DI8 controls;
        EXPECT_TRUE(controls.IsKeyboardBuffered());
        EXPECT_TRUE(controls.IsMouseBuffered());
    }
    // Keyboard and mouse each go through these same three steps, after obtaining their device
    // interface.
    const std::wstring device = L"......Setting the data format...\n"
                                L"......Setting the cooperativity level...\n"
                                L"......Setting the buffered mode...\n";
    EXPECT_EQ(L"Initialization of DirectInput devices...\n"
              L"...Creating a DirectInput object...\n"
              L"...Keyboard:\n"
              L"......Obtaining an interface to the system keyboard device...\n" +
                  device +
                  L"...Mouse:\n"
                  L"......Obtaining an interface to the system mouse device...\n" +
                  device +
                  L"\nDirectInput devices destroying:\n...Keyboard...\n...Mouse...\n"
                  L"...DirectInput object...\n",
              fixture.services.LogText());
}

// Each case fails one call with DIERR_GENERIC. The constructor must throw a FatalError whose text
// names that step, and the log must carry the same text after "PROGRAM ABORTING: ".
TEST(Controls_DI8, AbortsWithTheStepThatFailed)
{
    struct Case
    {
        compat::DInputCall call;
        compat::DInputDevice device;
        const wchar_t* message;
    };
    const Case cases[] = {
        {compat::DInputCall::Create, compat::DInputDevice::Any,
         L"Failed to create a DirectInput object"},
        {compat::DInputCall::CreateDevice, compat::DInputDevice::Keyboard,
         L"Failed to obtain an interface to the system keyboard device"},
        {compat::DInputCall::CreateDevice, compat::DInputDevice::Mouse,
         L"Failed to obtain an interface to the system mouse device"},
        {compat::DInputCall::SetDataFormat, compat::DInputDevice::Mouse,
         L"Failed to set the data format"},
        {compat::DInputCall::SetCooperativeLevel, compat::DInputDevice::Keyboard,
         L"Failed to set the cooperativity level"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(test.call));
        InputFixture fixture;
        compat::InjectDInputFailure(test.call, test.device, DIERR_GENERIC);
        try
        {
            Controls_DI8 controls;
            // Reached only if the constructor returned despite the injected failure.
            ADD_FAILURE() << "no abort";
        }
        catch (const FatalError& error)
        {
            EXPECT_EQ(test.message, error.GetMessageText());
        }
        EXPECT_NE(std::wstring::npos, fixture.services.LogText().find(
                                          std::wstring(L"PROGRAM ABORTING: ") + test.message));
    }
}

// Every table name resolves to a code, while LWIN has none and gives -1.
TEST(Controls_DI8, NamesEachCodeWithTheKeyboardNameFirst)
{
    InputFixture fixture;
    Controls_DI8 controls;
    for (const char* name : Controls::KeyNames())
    {
        EXPECT_NE(-1, controls.GetKeyCode(name)) << name;
    }
    EXPECT_EQ(-1, controls.GetKeyCode("LWIN"));
    struct Case
    {
        std::uint32_t code;
        const char* name;
    };
    // Code 0 names MOUSE1, and keyboard codes name their keys, e.g. 2 through 10 are the digits 1
    // through 9, 0x0B is 0 and 0xB7 is PRINTSCRN.
    const Case cases[] = {{0, "MOUSE1"}, {1, "ESCAPE"}, {2, "1"},    {10, "9"},
                          {0x0B, "0"},   {0x27, ";"},   {0x1A, "["}, {0xB7, "PRINTSCRN"}};
    for (const Case& test : cases)
    {
        EXPECT_EQ(test.name, controls.GetNameOfCode(test.code)) << test.code;
    }
}

// A key and a button pressed and released before one Update still read as pressed and pressed once
// in that frame, and the button tap counts as a click. By the next Update both read released.
TEST(Controls_DI8, PressAndReleaseInOneFrameReadsAsPressedOnce)
{
    InputFixture fixture;
    Controls_DI8 controls;
    PushKey(0, SDL_SCANCODE_A, SDLK_a, true);
    PushKey(0, SDL_SCANCODE_A, SDLK_a, false);
    PushButton(0, SDL_BUTTON_LEFT, true, 400, 300);
    PushButton(0, SDL_BUTTON_LEFT, false, 400, 300);
    controls.Update();
    EXPECT_TRUE(controls.IsKeyPressedOnce("A"));
    EXPECT_TRUE(controls.IsKeyPressed("A"));
    EXPECT_TRUE(controls.IsKeyPressedOnce("MOUSE1"));
    EXPECT_TRUE(controls.IsClicked()) << "a quick tap is a click";
    controls.EndFrame();
    controls.Update();
    EXPECT_FALSE(controls.IsKeyPressed("A"));
    EXPECT_FALSE(controls.IsKeyPressed("MOUSE1"));
}

// Twelve key presses are interleaved with twenty-four right-button events, plus a Windows key
// press, all queued before a single Update; none of the key presses may be lost.
TEST(Controls_DI8, KeepsEveryTransitionOfABusyFrame)
{
    InputFixture fixture;
    Controls_DI8 controls;
    const SDL_Scancode keys[] = {SDL_SCANCODE_Q, SDL_SCANCODE_W,         SDL_SCANCODE_E,
                                 SDL_SCANCODE_R, SDL_SCANCODE_T,         SDL_SCANCODE_Y,
                                 SDL_SCANCODE_U, SDL_SCANCODE_I,         SDL_SCANCODE_O,
                                 SDL_SCANCODE_P, SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_LEFTBRACKET};
    for (SDL_Scancode key : keys)
    {
        PushKey(0, key, SDLK_UNKNOWN, true);
        PushButton(0, SDL_BUTTON_RIGHT, true, 400, 300);
        PushButton(0, SDL_BUTTON_RIGHT, false, 400, 300);
    }
    PushKey(0, SDL_SCANCODE_LGUI, SDLK_LGUI, true);
    controls.Update();
    for (const char* name : {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", ";", "["})
    {
        EXPECT_TRUE(controls.IsKeyPressed(name)) << name;
    }
    // Pressed and released twelve times: pressed once, no longer held.
    EXPECT_TRUE(controls.IsKeyPressedOnce("MOUSE2"));
    controls.EndFrame();
    EXPECT_FALSE(controls.IsKeyPressed("MOUSE2"));
    // ReleaseAllKeys clears the twelve named keys, and an Update with no new events does not bring
    // them back; the Windows key is still down.
    controls.ReleaseAllKeys();
    controls.Update();
    EXPECT_FALSE(controls.IsAnyKeyPressed()) << "the Windows key has no name";
}

// A left press at x=900, past the 800-pixel picture, is ignored.
TEST(Controls_DI8, DropsAPressOutsideThePictureButNotItsRelease)
{
    InputFixture fixture;
    Controls_DI8 controls;
    SetCursorPos(900, 100);
    PushButton(0, SDL_BUTTON_LEFT, true, 900, 100);
    controls.Update();
    EXPECT_FALSE(controls.IsKeyPressed("MOUSE1"));
    controls.EndFrame();

    // A middle press inside the picture is kept, and its release at x=-5, outside the picture, is
    // still applied.
    SetCursorPos(100, 100);
    PushButton(0, SDL_BUTTON_MIDDLE, true, 100, 100);
    controls.Update();
    EXPECT_TRUE(controls.IsKeyPressed("MOUSE3"));
    controls.EndFrame();
    SetCursorPos(-5, 100);
    PushButton(0, SDL_BUTTON_MIDDLE, false, -5, 100);
    controls.Update();
    EXPECT_FALSE(controls.IsKeyPressed("MOUSE3"));
}

// Refusing the keyboard's buffer size makes only the keyboard fall back to immediate mode and logs
// the switch; the mouse stays buffered.
TEST(Controls_DI8, RefusedBufferReadsTheImmediateState)
{
    InputFixture fixture;
    compat::InjectDInputFailure(compat::DInputCall::SetProperty, compat::DInputDevice::Keyboard,
                                DIERR_INVALIDPARAM);
    Controls_DI8 controls;
    EXPECT_FALSE(controls.IsKeyboardBuffered());
    EXPECT_TRUE(controls.IsMouseBuffered());
    EXPECT_NE(std::wstring::npos,
              fixture.services.LogText().find(
                  L"\nFailed to set the buffered mode, switching to the immediate mode!"));

    // In immediate mode a held key reads as pressed once in its first frame and then as held,
    // until its release event arrives.
    PushKey(0, SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    controls.Update();
    EXPECT_TRUE(controls.IsKeyPressedOnce("SPACE"));
    controls.EndFrame();
    controls.Update();
    EXPECT_TRUE(controls.IsKeyPressed("SPACE"));
    EXPECT_FALSE(controls.IsKeyPressedOnce("SPACE"));
    controls.EndFrame();
    PushKey(0, SDL_SCANCODE_SPACE, SDLK_SPACE, false);
    controls.Update();
    EXPECT_FALSE(controls.IsKeyPressed("SPACE"));
}

// With the buffered reads failing, the press of B and of the left button is still seen through the
// immediate state, but the motion is not.
TEST(Controls_DI8, FailedReadFallsBackToTheImmediateStateForThatFrame)
{
    InputFixture fixture;
    Controls_DI8 controls;
    PushKey(0, SDL_SCANCODE_B, SDLK_b, true);
    PushButton(0, SDL_BUTTON_LEFT, true, 400, 300);
    PushMotion(0, 410, 300, 10, 0);
    compat::InjectDInputFailure(compat::DInputCall::GetDeviceData, compat::DInputDevice::Any,
                                DIERR_INPUTLOST, 2);
    controls.Update();
    EXPECT_TRUE(controls.IsKeyPressedOnce("B"));
    EXPECT_TRUE(controls.IsKeyPressedOnce("MOUSE1"));
    EXPECT_EQ(0.0f, controls.GetMouseDeltaX()) << "no movement after a failed read";
    controls.EndFrame();

    // A failed immediate read counts everything as up.
    compat::InjectDInputFailure(compat::DInputCall::GetDeviceData, compat::DInputDevice::Keyboard,
                                DIERR_INPUTLOST);
    compat::InjectDInputFailure(compat::DInputCall::GetDeviceState, compat::DInputDevice::Keyboard,
                                DIERR_INPUTLOST);
    controls.Update();
    EXPECT_FALSE(controls.IsKeyPressed("B"));
}

// The swap setting is read during Update, so AreMouseButtonsSwapped reflects it only after the
// next Update.
TEST(Controls_DI8, SwappedButtonsMakeTheRightButtonThePrimaryOne)
{
    InputFixture fixture;
    Controls_DI8 controls;
    compat::SetMouseButtonsSwapped(true);
    controls.Update();
    EXPECT_TRUE(controls.AreMouseButtonsSwapped());
    // While swapped, the right button is MOUSE1, and its release within range makes a click.
    PushButton(0, SDL_BUTTON_RIGHT, true, 400, 300);
    controls.Update();
    EXPECT_TRUE(controls.IsKeyPressed("MOUSE1"));
    EXPECT_FALSE(controls.IsKeyPressed("MOUSE2"));
    controls.EndFrame();
    PushButton(0, SDL_BUTTON_RIGHT, false, 400, 300);
    controls.Update();
    EXPECT_TRUE(controls.IsClicked());
    controls.EndFrame();

    // After clearing the swap and updating again, the right button reads as MOUSE2 once more.
    compat::SetMouseButtonsSwapped(false);
    controls.Update();
    PushButton(0, SDL_BUTTON_RIGHT, true, 400, 300);
    controls.Update();
    EXPECT_TRUE(controls.IsKeyPressed("MOUSE2"));
    EXPECT_FALSE(controls.IsKeyPressed("MOUSE1"));
}
