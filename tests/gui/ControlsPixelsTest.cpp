/*
 * Renders GUI controls on an offscreen 1024 x 768 window and checks them by reading back-buffer
 * pixels. The fixture registers flat textures for buttons, the check box, the slider track and its
 * toddler, and loads a font with glyphs a, b and c. It then feeds SDL mouse and text events to the
 * real window. Frame runs one engine frame, renders and draws; At then samples a pixel given in
 * GUI coordinates. A second test draws a full-screen grey picture on a 16:10 desktop and checks
 * where black bars land in full-screen and windowed mode.
 */
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/WindowSystem.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/platform/Window_WinOS.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureManager.h"
#include "tests/gui/GuiControlsSystem.h"
#include "tests/support/platform/SdlEvents.h"
#include "tests/support/resources/GuiPictures.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// Packs a pixel's channels as 0xRRGGBB, the form the colour constants are compared in, dropping
// alpha.
std::uint32_t Rgb(const Pixel& pixel)
{
    return static_cast<std::uint32_t>(pixel.r << 16 | pixel.g << 8 | pixel.b);
}

// A modal dialog on a 1024 x 768 offscreen window, driven by SDL events
// through the real window and DirectInput controls, read back as pixels.
// GUI y grows upwards; a point (x, y) is the back buffer's pixel (x, 767 - y).
class ControlsPixels : public testing::Test
{
protected:
    ControlsPixels() : m_system({.width = 1024, .height = 768}, true) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_id = compat::WindowIdOf(m_system.RealWindow()->GetHandle());
        TextureManager& textures = ShaderManager::instance->GetTextureManager();
        m_button = RegisterFlatNet(textures, "test_button", kButtonColours);
        m_check = RegisterFlatNet(textures, "test_check", kCheckBoxColours);
        m_track = RegisterFlatNet(textures, "test_track", {kTrackColour});
        m_thumb = RegisterFlatNet(textures, "test_thumb", {kToddlerColour, kToddlerColour});
        ASSERT_NE(nullptr, m_system.LoadFont("plain", L"abc"));
    }

    GUIManager& Gui() { return m_system.Manager(); }

    // One engine frame, then the picture.
    void Frame(std::uint32_t milliseconds = 20)
    {
        m_system.Frame(milliseconds);
        Gui().Render();
        m_system.Gui().Resources().Cameras().Update();
        m_system.Gui().Draw();
        m_system.EndFrame();
    }

    std::uint32_t At(float x, float y)
    {
        // x and y are truncated before y is flipped, so At(412, 278) reads back-buffer pixel (412,
        // 489).
        return Rgb(m_system.Gui().Resources().At(static_cast<std::uint32_t>(x),
                                                 767 - static_cast<std::uint32_t>(y)));
    }

    // Motion events carry client coordinates, with y counted down from the top, plus the move
    // relative to the last position. m_x and m_y keep that last position in client form, starting
    // at 0, 0, and Button presses there.
    void Move(int x, int y)
    {
        const int clientY = 767 - y;
        PushMotion(m_id, x, clientY, x - m_x, clientY - m_y);
        m_x = x;
        m_y = clientY;
    }

    void Button(bool down) { PushButton(m_id, SDL_BUTTON_LEFT, down, m_x, m_y); }

    GuiControlsSystem m_system;
    std::uint32_t m_id = 0;
    int m_x = 0;
    int m_y = 0;
    ShaderDescriptor m_button;
    ShaderDescriptor m_check;
    ShaderDescriptor m_track;
    ShaderDescriptor m_thumb;
};

TEST_F(ControlsPixels, AModalDialogAnswersMouseAndKeyboard)
{
    const ShaderDescriptor plain;
    // The panel at (312, 234) offsets its children. OK, 160 x 48 at (20, 20), is centred at (412,
    // 278) and Cancel at (612, 278). The 32-wide check box is centred at (348, 386) and the
    // 20-wide toddler at the slider's (80, 142) at (402, 386).
    GUIButton* outside = Gui().CreateGUIButton({40, 40}, {100, 50}, nullptr, &m_button, nullptr);
    GUIWindow* panel = Gui().CreateGUIWindow({312, 234}, {400, 300}, nullptr, &plain, nullptr);
    // Half grey reads back as 0x808080.
    panel->SetColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
    GUITextLabel* title = Gui().CreateGUITextLabel({20, 250}, {360, 40}, panel);
    title->SetFont("plain", title->GetBaseStyle());
    title->SetFontHeight(20);
    title->SetText(L"abc");
    GUIButton* ok = Gui().CreateGUIButton({20, 20}, {160, 48}, nullptr, &m_button, panel);
    GUIButton* cancel = Gui().CreateGUIButton({220, 20}, {160, 48}, nullptr, &m_button, panel);
    GUICheckBox* check = Gui().CreateGUICheckBox({20, 136}, {32, 32}, nullptr, &m_check);
    check->SetParent(panel);
    GUISlider* slider = Gui().CreateGUISlider({80, 142}, {300, 20}, nullptr, &m_track);
    slider->SetParent(panel);
    GUIButton* toddler = Gui().CreateGUIButton({0, 0}, {20, 20}, nullptr, &m_thumb, slider);
    slider->SetToddler(toddler);
    slider->SetToddlerMaximum({280, 0});
    slider->SetTickCount(11);
    GUIEditBox* edit = Gui().CreateGUIEditBox({20, 190}, {360, 36}, nullptr, nullptr, panel);
    edit->SetFont("plain", edit->GetBaseStyle());
    edit->SetFontHeight(20);
    // A quad made from a description starts with transparent black vertices.
    for (GUIWindow* quad : {static_cast<GUIWindow*>(outside), static_cast<GUIWindow*>(ok),
                            static_cast<GUIWindow*>(cancel), static_cast<GUIWindow*>(check),
                            static_cast<GUIWindow*>(slider), static_cast<GUIWindow*>(toddler)})
        quad->SetColor(Color{1, 1, 1, 1});
    // Every dialog control is made modal but the outside button is not, so while the dialog is up
    // that button must ignore the mouse.
    for (GUIWindow* control : {panel, static_cast<GUIWindow*>(title), static_cast<GUIWindow*>(ok),
                               static_cast<GUIWindow*>(cancel), static_cast<GUIWindow*>(check),
                               static_cast<GUIWindow*>(slider), static_cast<GUIWindow*>(toddler),
                               static_cast<GUIWindow*>(edit)})
        Gui().AddModal(control);

    const std::uint32_t normal = kButtonColours[0];
    const std::uint32_t hover = kButtonColours[1];
    const std::uint32_t pressed = kButtonColours[2];
    Frame();
    EXPECT_EQ(normal, At(412, 278)) << "OK";
    EXPECT_EQ(normal, At(90, 65)) << "outside";
    EXPECT_EQ(0x808080u, At(700, 500)) << "the panel";

    // Hover and press show their frames; the release clicks.
    Move(412, 278);
    Frame();
    EXPECT_EQ(hover, At(412, 278));
    EXPECT_EQ(normal, At(612, 278)) << "Cancel";
    Button(true);
    Frame();
    EXPECT_EQ(pressed, At(412, 278));
    Button(false);
    Frame();
    EXPECT_EQ(hover, At(412, 278));

    // The button outside the dialog does not react.
    Move(90, 65);
    Button(true);
    Frame();
    EXPECT_EQ(normal, At(90, 65));
    EXPECT_FALSE(outside->IsPressed());
    Button(false);
    Frame();
    EXPECT_FALSE(outside->IsClicked());

    // A click flips the check box's frame to checked hover.
    Move(348, 386);
    Frame();
    EXPECT_EQ(kCheckBoxColours[1], At(348, 386));
    // Press and release are both queued before one Frame, so the click happens within that frame.
    Button(true);
    Button(false);
    Frame();
    EXPECT_TRUE(check->IsChecked());
    EXPECT_EQ(kCheckBoxColours[4], At(348, 386));

    // A drag moves the toddler to the middle tick.
    EXPECT_EQ(kToddlerColour, At(402, 386));
    // The toddler may travel 280 units over 11 ticks, 28 per tick. Dragging 140 to the right, from
    // 402 to 542, lands on tick 5, and the 4 units up leave it on its row.
    Move(402, 386);
    Button(true);
    Frame();
    Move(542, 390);
    Frame();
    Button(false);
    Frame();
    EXPECT_EQ(5u, slider->GetTick());
    EXPECT_EQ(kToddlerColour, At(542, 386));
    EXPECT_EQ(kTrackColour, At(402, 386));

    // Typed text appears as the font's plain quads, 10 wide and 30 apart,
    // followed by the caret, which blinks.
    PushText(m_id, "ab");
    Frame();
    ASSERT_EQ(L"ab", edit->GetEditText());
    // True if any pixel in column x from y 424 up to 459, the edit box's height, is white.
    auto column = [&](float x)
    {
        bool white = false;
        for (float y = 424; y < 460; ++y)
            white = white || At(x, y) == 0xFFFFFFu;
        return white;
    };
    // The edit box starts at 312 + 20 = 332, so the letters cover about 332-342 and 362-372, and
    // the caret is looked for at 397.
    const float left = 332;
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i)
    {
        // Frames a quarter second into each half second: on, off, on, off.
        const float time = TimerManager::instance->GetTime();
        // For example at t = 1.1 s, floor(2.2) + 1.25 = 3.25 half-seconds is 1625 ms, so the frame
        // lasts 525 ms and lands at 1.625 s.
        const auto next =
            static_cast<std::uint32_t>((std::floor(time * 2.0f) + 1.25f) * 500.0f - time * 1000.0f);
        Frame(next);
        EXPECT_TRUE(column(left + 5)) << "a";
        EXPECT_TRUE(column(left + 35)) << "b";
        EXPECT_FALSE(column(left + 20)) << "between the letters";
        shown.push_back(column(left + 65));
    }
    // Successive samples are half a second apart, so the caret must alternate between shown and
    // hidden.
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(shown[0], shown[2]);
    EXPECT_EQ(shown[1], shown[3]);
}

TEST(ControlsPixelsBars, OnA16By10FullScreenDesktopBlackBarsLieOutsideThePictureOnly)
{
    GuiControlsSystem system(
        {.width = 1024, .height = 768, .desktopWidth = 1920, .desktopHeight = 1200});
    ASSERT_TRUE(system.Ok());
    GUIManager& gui = system.Manager();
    const ShaderDescriptor plain;
    GUIWindow* picture = gui.CreateGUIWindow({0, 0}, {1024, 768}, nullptr, &plain, nullptr);
    picture->SetColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
    const std::uint32_t grey = 0x808080;
    // The same 1024 x 768 mode is set full screen here and windowed below, and the picture is
    // drawn both ways.
    system.Window().SetMode(1024, 768, true, false, false);
    gui.SetVirtualScreen(1024, 768);
    auto draw = [&]
    {
        system.Frame();
        gui.Render();
        system.Gui().Resources().Cameras().Update();
        system.Gui().Draw(0xFFFF0000);
        system.EndFrame();
    };
    draw();
    ResourceTestSystem& resources = system.Gui().Resources();
    // The mode fills the 16:10 display, so the view widens by 1.2: the 4:3
    // picture is the middle 853 columns (85.3 to 938.7) and the bars, one
    // unit over its edges, fill the rest.
    for (std::uint32_t y : {0u, 384u, 767u})
    {
        // Columns 84 and 940 lie just outside the picture plus its one-unit bar overlap, and 90
        // and 933 just inside; each is checked at the top, middle and bottom rows.
        for (std::uint32_t x : {0u, 84u, 940u, 1023u})
            EXPECT_EQ(0x000000u, Rgb(resources.At(x, y))) << x << ", " << y;
        for (std::uint32_t x : {90u, 512u, 933u})
            EXPECT_EQ(grey, Rgb(resources.At(x, y))) << x << ", " << y;
    }
    // In a window, no bar.
    system.Window().SetMode(1024, 768, false, false, false);
    draw();
    EXPECT_EQ(grey, Rgb(resources.At(0, 384)));
    EXPECT_EQ(grey, Rgb(resources.At(1023, 384)));
}

} // namespace
