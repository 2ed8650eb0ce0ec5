/*
 * Drives a console through ConsoleFixture and checks its behaviour: executing and completing
 * commands, key handling in its edit box, sliding open and shut on the fake clock, colouring log
 * lines, pasting, laying out and scrolling its rows, a missing font, teardown order and the pixels
 * it draws. Describe and LinesFrom turn the console's line list into short strings, so each step's
 * added lines can be compared with an expected list. Most checks follow a Frame or OpenFully,
 * because pushed key events and newly logged lines are taken up only inside an engine frame.
 */
#include "engine/runtime/Console.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/SoundManager.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISoundGroupManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/ModelManager.h"
#include "engine/runtime/Engine.h"
#include "tests/runtime/ConsoleFixture.h"
#include "tests/support/SoundFileWriter.h"
#include "tests/support/platform/SdlEvents.h"

using namespace ZephraEngine;
using TestSupport::ConsoleFixture;

namespace
{

// A line as "r g b|text", colours as 0 or 1 (0.5 for grey).
std::wstring Describe(const ConsoleLine& line)
{
    // int() truncates, so only exact 0, 0.5 and 1 give the digits the tests expect; a blue line
    // (0, 0, 1) comes out as "001|text" and a grey one as "hhh|text".
    auto part = [](float value)
    { return value == 0.5f ? std::wstring(L"h") : std::to_wstring(int(value)); };
    return part(line.color.r) + part(line.color.g) + part(line.color.b) + L"|" + line.text;
}

// The console's lines added since `from`, described.
std::vector<std::wstring> LinesFrom(const Console& console, std::size_t from)
{
    std::vector<std::wstring> lines;
    for (std::size_t i = from; i < console.GetLines().size(); ++i)
        lines.push_back(Describe(*console.GetLines()[i]));
    return lines;
}

} // namespace

TEST(ConsoleCommands, ExecuteLineAnswersByResult)
{
    const struct
    {
        const wchar_t* typed;
        std::vector<std::wstring> lines;
        const wchar_t* history; // null: nothing recorded
    } cases[] = {
        {L"v_mode",
         {L"001|]\\v_mode", L"111|'v_mode' is '800x600x32', default is '800x600x32'\n"},
         L"\\v_mode"},
        {L"\\v_vsync 0", {L"001|]\\v_vsync 0"}, L"\\v_vsync 0"},
        {L"foo 1", {L"001|]\\foo 1", L"111|Unknown command 'foo'\n"}, L"\\foo 1"},
        {L"   ", {}, nullptr},
        {L"\\", {}, nullptr},
        {L"", {}, nullptr},
    };
    ConsoleFixture fixture;
    Console& console = fixture.Get();
    // The cases share one console, so each compares only the lines and history entries it added.
    // An echo is blue with "]" and a leading backslash added. A setting given a value echoes
    // without an answer. Blank input, spaces or a lone backslash add nothing anywhere.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "typed '" << std::string(c.typed, c.typed + wcslen(c.typed)) << "'");
        const std::size_t before = console.GetLines().size();
        const std::size_t historyBefore = console.GetHistory().size();
        console.ExecuteLine(c.typed);
        EXPECT_EQ(c.lines, LinesFrom(console, before));
        if (c.history == nullptr)
        {
            EXPECT_EQ(historyBefore, console.GetHistory().size());
        }
        else
        {
            ASSERT_EQ(historyBefore + 1, console.GetHistory().size());
            EXPECT_EQ(c.history, console.GetHistory().back());
            // After each recorded line the history index sits one past the newest entry, the place
            // the first Up moves back from.
            EXPECT_EQ(console.GetHistory().size(), console.GetHistoryIndex());
        }
    }
    EXPECT_EQ("0", Config::instance->GetValue("v_vsync"));
}

TEST(ConsoleCommands, ExitTriggersTheExitCommand)
{
    ConsoleFixture fixture;
    fixture.Get().ExecuteLine(L"exit");
    // Right after the command runs "exit" reads false, the same reading EngineFrame's RequestExit
    // test makes before EndFrame.
    EXPECT_FALSE(Config::instance->GetBool("exit"));
}

TEST(ConsoleCommands, CompleteListsOrFinishesNames)
{
    const struct
    {
        const wchar_t* typed;
        const wchar_t* result;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"zzz", L"\\zzz", {}},
        {L"\\RESET", L"\\reset_config ", {}},
        {L"v_w",
         L"\\v_wi",
         {L"001|\\v_w", L"111|    \\v_widescreen", L"111|    \\v_window_change_mode", L"111| "}},
    };
    ConsoleFixture fixture;
    Console& console = fixture.Get();
    // zzz matches nothing and only gains a backslash. \RESET matches one name whatever its case
    // and is finished with a trailing space. v_w matches two names, so it grows to their common
    // start \v_wi and lists the typed text in blue, each name indented four spaces in white, and a
    // line holding one space.
    for (const auto& c : cases)
    {
        const std::size_t before = console.GetLines().size();
        EXPECT_EQ(c.result, console.Complete(c.typed));
        EXPECT_EQ(c.lines, LinesFrom(console, before));
    }
}

TEST(ConsoleKeys, TabEnterAndHistoryComeFromKeyEventsOnly)
{
    ConsoleFixture fixture;
    Console& console = fixture.Get();
    fixture.OpenFully();
    GUIEditBox& box = *console.GetEditBox();

    // Frame queues the text before the key, so Tab completes the typed v_mo.
    fixture.Frame("v_mo", {SDL_SCANCODE_TAB});
    EXPECT_EQ(L"\\v_mode ", box.GetEditText());
    fixture.Frame(nullptr, {SDL_SCANCODE_RETURN});
    EXPECT_EQ(L"", box.GetEditText());
    fixture.Frame("foo", {SDL_SCANCODE_RETURN});
    // The two entries are the completed "\v_mode " and "\foo", each with the backslash the console
    // adds.
    ASSERT_EQ(2u, console.GetHistory().size());

    fixture.Frame(nullptr, {SDL_SCANCODE_UP});
    EXPECT_EQ(L"\\foo", box.GetEditText());
    fixture.Frame(nullptr, {SDL_SCANCODE_UP});
    EXPECT_EQ(L"\\v_mode ", box.GetEditText());
    // Up past the oldest entry stays on it, and Down past the newest gives an empty box.
    fixture.Frame(nullptr, {SDL_SCANCODE_UP});
    EXPECT_EQ(L"\\v_mode ", box.GetEditText());
    fixture.Frame(nullptr, {SDL_SCANCODE_DOWN});
    EXPECT_EQ(L"\\foo", box.GetEditText());
    fixture.Frame(nullptr, {SDL_SCANCODE_DOWN});
    EXPECT_EQ(L"", box.GetEditText());

    // Characters whose codes equal Page Up, Up and Down are typed, not acted on.
    fixture.Frame("!&(");
    EXPECT_EQ(L"!&(", box.GetEditText());
    EXPECT_EQ(0u, console.GetScrollOffset());
    // Neither the scroll offset nor the history index moved, so the text events were not taken as
    // keys.
    EXPECT_EQ(2u, console.GetHistoryIndex());
    fixture.Frame(nullptr, {SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(L"", box.GetEditText());
}

TEST(ConsoleSliding, OpensAndClosesAtItsSpeedOnTheFakeClock)
{
    // 600 high, 308 open, 1000 units a second, 20 ms frames: 20 units a frame.
    ConsoleFixture fixture;
    Console& console = fixture.Get();
    EXPECT_EQ(CONSOLE_CLOSED, console.GetState());
    EXPECT_FALSE(console.GetWindow()->IsOwnVisible());

    // The frame that reads the key press already moves it one step, 600 - 20 = 580, with the
    // window at the negative of that y.
    fixture.Frame(nullptr, {SDL_SCANCODE_GRAVE});
    EXPECT_EQ(CONSOLE_OPENING, console.GetState());
    EXPECT_FLOAT_EQ(580.0f, console.GetY());
    EXPECT_FLOAT_EQ(-580.0f, console.GetWindow()->GetPosition().y);
    for (int i = 0; i < 4; ++i)
        fixture.Frame();
    EXPECT_FLOAT_EQ(500.0f, console.GetY());

    // Toggled midway it turns back from where it is.
    fixture.Frame(nullptr, {SDL_SCANCODE_GRAVE});
    EXPECT_EQ(CONSOLE_CLOSING, console.GetState());
    EXPECT_FLOAT_EQ(520.0f, console.GetY());
    // Four frames take it from 520 to 600 yet it is still closing; the state turns to closed, and
    // the window is hidden, only in the next frame.
    for (int i = 0; i < 4; ++i)
        fixture.Frame();
    EXPECT_EQ(CONSOLE_CLOSING, console.GetState());
    fixture.Frame();
    EXPECT_EQ(CONSOLE_CLOSED, console.GetState());
    EXPECT_FLOAT_EQ(600.0f, console.GetY());
    EXPECT_FALSE(console.GetWindow()->IsOwnVisible());

    fixture.OpenFully();
    // Fully open is 600 - 308 = 292, and the edit box is active then.
    EXPECT_FLOAT_EQ(292.0f, console.GetY());
    EXPECT_TRUE(console.GetEditBox()->IsActive());
    // A changed size applies at once while open, clamped to the screen.
    Config::instance->SetValue("ui_console_size", "100");
    fixture.Frame();
    EXPECT_FLOAT_EQ(500.0f, console.GetY());
    Config::instance->SetValue("ui_console_size", "5000");
    fixture.Frame();
    EXPECT_FLOAT_EQ(0.0f, console.GetY());
}

TEST(ConsoleSliding, SettingsFileValuesAreClampedWhereApplied)
{
    ConsoleFixture fixture(308.0f, 1000.0f, "console",
                           "ui_console_size 100\nui_console_speed -5\nui_console_key F2\n"
                           "ui_console_alpha 2.5\n");
    Console& console = fixture.Get();
    // The alpha from the settings file is kept as written in the configuration, yet the window
    // alpha is clamped to 1 when applied.
    EXPECT_EQ("2.500000", Config::instance->GetValue("ui_console_alpha"));
    fixture.Frame(nullptr, {SDL_SCANCODE_GRAVE});
    // The key setting moved the toggle to F2, so the grave key does nothing, and the negative
    // speed opens the console in a single frame to 600 - 100 = 500.
    EXPECT_EQ(CONSOLE_CLOSED, console.GetState());
    fixture.Frame(nullptr, {SDL_SCANCODE_F2});
    EXPECT_EQ(CONSOLE_OPEN, console.GetState());
    EXPECT_FLOAT_EQ(500.0f, console.GetY());
    EXPECT_FLOAT_EQ(1.0f, console.GetWindow()->GetOwnAlpha());
}

TEST(ConsoleSliding, SpeedZeroMovesAtOnce)
{
    ConsoleFixture fixture(308.0f, 0.0f);
    fixture.Frame(nullptr, {SDL_SCANCODE_GRAVE});
    EXPECT_EQ(CONSOLE_OPEN, fixture.Get().GetState());
    EXPECT_FLOAT_EQ(292.0f, fixture.Get().GetY());
    fixture.Frame(nullptr, {SDL_SCANCODE_GRAVE});
    EXPECT_EQ(CONSOLE_CLOSED, fixture.Get().GetState());
}

TEST(ConsoleLog, LinesGatherWhileClosedInLevelColours)
{
    ConsoleFixture fixture;
    Console& console = fixture.Get();
    fixture.Frame();
    const std::size_t before = console.GetLines().size();
    MessageManager& log = *MessageManager::instance;
    log.Write(L"plain", MESSAGE_INFORMATION);
    log.Write(L"high", MESSAGE_HIGHLIGHT);
    log.Write(L"warn", MESSAGE_WARNING);
    log.Write(L"bad", MESSAGE_ERROR);
    log.Write(L"fatal", MESSAGE_FATAL);
    log.Write(L"odd", 9);
    // Lines written after BeginFrame reach the console in the next frame.
    EXPECT_EQ(before, console.GetLines().size());
    fixture.Frame();
    EXPECT_EQ(CONSOLE_CLOSED, console.GetState());
    // Information and the unknown level 9 are white, highlight green, warning grey, error and
    // fatal red, and the console stays closed while they gather.
    const std::vector<std::wstring> expected = {L"111|plain", L"010|high",  L"hhh|warn",
                                                L"100|bad",   L"100|fatal", L"111|odd"};
    EXPECT_EQ(expected, LinesFrom(console, before));
}

TEST(ConsolePaste, StopsAtTheLineBreakAndTheLengthLimit)
{
    ConsoleFixture fixture;
    Console& console = fixture.Get();
    fixture.OpenFully();
    const struct
    {
        std::string clipboard;
        std::wstring result;
    } cases[] = {
        {"v_mode\nsecond line", L"v_mode"},
        {"", L""},
        {std::string(600, 'x'), std::wstring(511, L'x')},
    };
    // The box is emptied before each case so the result holds only the paste. Ctrl goes down in
    // its own event before the V frame and up after it. The pasted text stops before the first
    // line break and at 511 characters, so 600 x characters give 511.
    for (const auto& c : cases)
    {
        console.GetEditBox()->SetText(L"");
        ASSERT_EQ(0, SDL_SetClipboardText(c.clipboard.c_str()));
        const std::uint32_t id = fixture.Engine().WindowId();
        TestSupport::PushKey(id, SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
        fixture.Frame(nullptr, {SDL_SCANCODE_V});
        TestSupport::PushKey(id, SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
        fixture.Frame();
        EXPECT_EQ(c.result, console.GetEditBox()->GetEditText());
    }
}

TEST(ConsoleView, RowsRunNewestFirstAndStopAtTheSize)
{
    // 308 high: the output starts at 3.2 + 3 x 19.2 and stops past 308.
    ConsoleFixture fixture;
    Console& console = fixture.Get();
    fixture.OpenFully();
    console.ClearLines();
    for (int i = 0; i < 40; ++i)
        console.AddLine({1, 1, 1, 1}, L"line " + std::to_wstring(i));
    // Three words of which no two fit in a row of 800 units.
    const std::wstring word(60, L'w');
    console.AddLine({1, 1, 1, 1}, word + L" " + word + L" " + word);
    fixture.Frame();

    const std::vector<GUITextLabel*>& labels = console.GetLineLabels();
    const float lineHeight = console.GetLineHeight();
    // With the 16 pixel font lineHeight is 19.2, so lineHeight * 0.2 / 1.2 is 3.2 and the newest
    // label's y is 600 - (3.2 + 57.6) - 19.2 = 520.
    const float top = 600.0f - (lineHeight * 0.2f / 1.2f + 3.0f * lineHeight) - lineHeight;
    ASSERT_FALSE(labels.empty());
    // The newest label is the wrapped line of three rows, so the next label's y is three line
    // heights less.
    EXPECT_EQ(3, labels[0]->GetLineCount());
    EXPECT_FLOAT_EQ(top, labels[0]->GetPosition().y);
    EXPECT_EQ(L"line 39", labels[1]->GetText());
    EXPECT_FLOAT_EQ(top - 3.0f * lineHeight, labels[1]->GetPosition().y);
    EXPECT_EQ(L"line 38", labels[2]->GetText());
    for (GUITextLabel* label : labels)
        EXPECT_LE(600.0f - label->GetPosition().y - lineHeight, 308.0f);
    // The first label takes three rows and each other label one, so rows counts every row shown.
    // Each label's top stays within 308, while the offset above the output plus all rows passes
    // 308.
    const std::size_t rows = 3 + labels.size() - 1;
    EXPECT_GT(3.2f + 3.0f * lineHeight + static_cast<float>(rows) * lineHeight, 308.0f);

    // Page Up twice: the view starts one line back and the marker shows.
    fixture.Frame(nullptr, {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_PAGEUP});
    EXPECT_EQ(2u, console.GetScrollOffset());
    EXPECT_EQ(L"line 39", console.GetLineLabels()[0]->GetText());
    EXPECT_TRUE(console.GetScrollMarker()->IsOwnVisible());
    // More Page Downs than Page Ups leave the offset at 0, not below, and hide the marker.
    fixture.Frame(nullptr, {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_PAGEDOWN});
    EXPECT_EQ(0u, console.GetScrollOffset());
    EXPECT_FALSE(console.GetScrollMarker()->IsOwnVisible());
}

TEST(ConsoleView, ScrollMarkerTakesTheLargestCountFittingHalfTheWidth)
{
    ConsoleFixture fixture;
    GUITextLabel& marker = *fixture.Get().GetScrollMarker();
    const std::wstring text = marker.GetText();
    const std::size_t count = text.size();
    ASSERT_GT(count, 1u);
    ASSERT_EQ(std::wstring(count, L'^'), text);
    auto width = [&](std::size_t n)
    {
        const BoundingBox box = marker.MeasureText(std::wstring(n, L'^'));
        return box.localMax.x - box.localMin.x;
    };
    // count is the largest number of ^ whose width doubled is at most the 800 screen width; one
    // more would pass it.
    EXPECT_LE(2.0f * width(count), 800.0f);
    EXPECT_GT(2.0f * width(count + 1), 800.0f);
}

TEST(ConsoleFont, UnknownFontLogsAnErrorAndLaysOutWithSizeOne)
{
    ConsoleFixture fixture(308.0f, 1000.0f, "missing");
    Console& console = fixture.Get();
    // An unknown font lays out at size one, so the line height is 1 * 1.2.
    EXPECT_FLOAT_EQ(1.2f, console.GetLineHeight());
    // LogText writes each level in brackets, so this looks for a line of level 3.
    EXPECT_NE(std::wstring::npos, fixture.Engine().LogText().find(L"[3]"));
    console.AddLine({1, 1, 1, 1}, L"text");
    fixture.OpenFully();
    ASSERT_FALSE(console.GetLineLabels().empty());
    // Labels are still made for the rows, but without a font none of them has text models.
    for (GUITextLabel* label : console.GetLineLabels())
        EXPECT_TRUE(label->GetTextModels().empty());
}

TEST(ConsoleTeardown, TheConfigurationKeepsNoPointerIntoADeletedConsole)
{
    ConsoleFixture fixture;
    Config::instance->SetValue("ui_console_key", "F1");
    // The fixture's m_console is deleted here, so the rest of the test reaches the console only
    // through Console::instance.
    delete Console::instance;
    Console::instance = nullptr;
    // Under ASan a write through a stale binding fails here.
    Config::instance->SetValue("ui_console_size", "12");
    Config::instance->ResetAll();
    EXPECT_EQ("F1", Config::instance->GetValue("ui_console_key"));
    // A console made again binds to the values left behind.
    Console::instance = new Console(nullptr, "console", L"", 0.5f, 300.0f, 100.0f);
    EXPECT_EQ("F1", Config::instance->GetValue("ui_console_key"));
    fixture.Frame(nullptr, {SDL_SCANCODE_F1});
    EXPECT_EQ(CONSOLE_OPENING, Console::instance->GetState());
}

TEST(ConsolePixels, OpenConsoleShowsTheBlueEchoAndItsWhiteAnswer)
{
    ConsoleFixture fixture;
    Console& console = fixture.Get();
    fixture.OpenFully();
    console.ClearLines();
    console.ExecuteLine(L"v_mode");
    fixture.Frame();

    // The frame is drawn by hand: clear to opaque black, render the GUI, then build and render the
    // model lists, and read the back buffer.
    auto& render = static_cast<RenderSystem_D3D8&>(*RenderSystem::instance);
    IDirect3DDevice8* device = render.GetDevice();
    render.ResetStateCache();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    GUIManager::instance->Render();
    ModelManager::instance->BuildRenderLists();
    ModelManager::instance->Render();
    std::vector<BYTE> pixels;
    UINT width = 0;
    UINT height = 0;
    ASSERT_EQ(0, compat::ReadD3D8BackBuffer(device, pixels, width, height));
    ASSERT_EQ(800u, width);

    // The rows of a label, y down in pixels: its top at H - y - lineHeight.
    auto rowsOf = [&](const GUITextLabel& label)
    {
        // Label positions count y up from the bottom of the 600 high screen, so 600 - y -
        // lineHeight is the label's top pixel row counted down from the top.
        const float topFromTop = 600.0f - label.GetAbsolutePosition().y - console.GetLineHeight();
        return std::pair<UINT, UINT>(static_cast<UINT>(topFromTop),
                                     static_cast<UINT>(topFromTop + console.GetLineHeight()));
    };
    auto count = [&](std::pair<UINT, UINT> rows, auto test)
    {
        int n = 0;
        for (UINT y = rows.first; y < rows.second && y < height; ++y)
            for (UINT x = 0; x < width; ++x)
            {
                const BYTE* p = &pixels[(std::size_t(y) * width + x) * 4];
                // Each pixel is four bytes with blue, green and red first, so p[2] is red.
                n += test(p[2], p[1], p[0]) ? 1 : 0;
            }
        return n;
    };
    const std::vector<GUITextLabel*>& labels = console.GetLineLabels();
    ASSERT_GE(labels.size(), 2u);
    // Newest first: the answer, then the echo above it.
    const auto answer = rowsOf(*labels[0]);
    const auto echo = rowsOf(*labels[1]);
    auto blue = [](int r, int g, int b) { return b > 200 && r < 60 && g < 60; };
    auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    // The echo rows hold blue and no white, the answer rows white and no blue, so each colour is
    // drawn only on its own label's rows.
    EXPECT_GT(count(echo, blue), 20);
    EXPECT_EQ(0, count(echo, white));
    EXPECT_GT(count(answer, white), 50);
    EXPECT_EQ(0, count(answer, blue));
}

TEST(ConsoleTeardown, EngineTakesDownAConsoleAndGuiSoundsInOrder)
{
    ConsoleFixture fixture;
    ASSERT_NE(nullptr, SoundManager::instance);
    // A short sine tone is written as the click sound so a GUI sound is playing while the console
    // is open when the engine stops.
    const std::string wav = TestSupport::MakePcmWav(
        TestSupport::WavFormat{},
        TestSupport::Int16Bytes(TestSupport::SineSamples(1, 22050, 441, 440.0)));
    fixture.Engine().Folder().WriteFile("data/sounds/click.wav", wav);
    GUISoundGroupManager& sounds = GUIManager::instance->GetSoundManager();
    sounds.AddSound("click", "data\\sounds\\click.wav", true);
    sounds.PlayGroup("click");
    fixture.OpenFully();
    // Under ASan any use of a freed service during the teardown fails here.
    fixture.Engine().Stop();
    EXPECT_EQ(nullptr, Console::instance);
    EXPECT_EQ(nullptr, SoundManager::instance);
}
