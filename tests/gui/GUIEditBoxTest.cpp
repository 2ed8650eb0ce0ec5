/*
 * Drives GUIEditBox through the GuiControlsSystem harness by queuing typed characters and key
 * events into the window and stepping whole frames. Each table case builds a fresh box and applies
 * a setup lambda. It then runs its frames and checks the edit text, caret, first visible index,
 * shown label text and the number of print sounds. The remaining tests cover Alt suppression,
 * waking an inactive box with a press, caret blinking and disabling. A seeded random run checks
 * after every frame that the indices stay inside the text and the caret mark sits where they say.
 */
#include "engine/gui/GUIEditBox.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIManager.h"
#include "engine/platform/Controls_DI8.h"
#include "tests/gui/GuiControlsSystem.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// Key codes sent as TypedInput::Key events; the cases expect the box to act on these as Backspace,
// End, Home, the arrows, Insert and Delete, while the same codes sent as characters never edit.
constexpr std::uint32_t kBackspace = 8;
constexpr std::uint32_t kEnd = 35;
constexpr std::uint32_t kHome = 36;
constexpr std::uint32_t kLeft = 37;
constexpr std::uint32_t kRight = 39;
constexpr std::uint32_t kInsert = 45;
constexpr std::uint32_t kDelete = 46;

// The only sound group SetUp enables, so every group Run collects is a print sound.
const std::string kPrint = "gui_default_edit_box_print";

using Frame = std::vector<TypedInput>;

// Turns each wchar_t into a Character input carrying its code, in text order; one Frame holds
// everything fed in before a single system step.
Frame Type(const std::wstring& text)
{
    Frame frame;
    for (wchar_t c : text)
        frame.push_back({TypedInput::Character, static_cast<std::uint32_t>(c)});
    return frame;
}

// Same as Type but for key events, which the cases show never insert text themselves.
Frame Keys(std::initializer_list<std::uint32_t> keys)
{
    Frame frame;
    for (std::uint32_t key : keys)
        frame.push_back({TypedInput::Key, key});
    return frame;
}

// Joins two frames in order, so Keys({kLeft}) + Type(L"x") moves the caret before typing within
// one frame.
Frame operator+(Frame a, const Frame& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each glyph is 5 wide at font height 10 and advances 15, so n characters
// are 15n - 10 wide. "q" has a glyph that is not typeable; "W" is 10 wide.
// "edit" has no space entry, "spaced" a typeable one, "unspaced" one that is
// not typeable.
class GUIEditBoxTest : public testing::Test
{
protected:
    // Enables sounds only for the print group so Run counts nothing else. The three fonts share
    // most letters and differ in their untypeable and space entries as the class comment
    // describes. "edit" is the default that Box() sets; setups switch to the others.
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_system.EnableSounds({kPrint}, 2);
        ASSERT_NE(nullptr, m_system.LoadFont("edit",
                                             L"abcdefghijklmnopqrstuvwxyz0123456789"
                                             L"!\"#$%&'()-.{}~;",
                                             L"q", L"W"));
        const std::wstring letters = L"abcdefghijklmnopqrstuvwxyz.- ";
        ASSERT_NE(nullptr, m_system.LoadFont("spaced", letters, L"", L""));
        ASSERT_NE(nullptr, m_system.LoadFont("unspaced", letters, L" ", L""));
    }

    // Places the box at (100, 100) with size 400 x 30, the area the inactive-box test taps inside
    // and outside of; font height 10 gives the glyph metrics the width cases count with.
    GUIEditBox* Box()
    {
        GUIEditBox* box =
            m_system.Manager().CreateGUIEditBox({100, 100}, {400, 30}, nullptr, nullptr, nullptr);
        box->SetFont("edit", box->GetBaseStyle());
        box->SetFontHeight(10);
        return box;
    }

    // Runs the frames; returns the print sounds queued in all of them.
    std::size_t Run(const std::vector<Frame>& frames)
    {
        std::size_t sounds = 0;
        for (const Frame& frame : frames)
        {
            for (const TypedInput& input : frame)
            {
                if (input.kind == TypedInput::Key)
                    m_system.Window().AddTypedKey(input.code);
                else
                    m_system.Window().AddTypedCharacter(input.code);
            }
            // Played groups are taken between Frame and EndFrame, so each frame contributes its
            // own count; the cases expect at most one print sound for a frame that changes the
            // text, however many characters it typed.
            m_system.Frame();
            sounds += m_system.TakePlayedGroups().size();
            m_system.EndFrame();
        }
        return sounds;
    }

    // The label's text, which is what the box shows.
    static std::wstring Shown(GUIEditBox& box) { return box.GetText(); }

    GuiControlsSystem m_system;
};

// Expected state after a case: text is the edited string, caret and first are indices into it,
// shown is the label text (the visible slice with '|' standing for the caret), and sounds is the
// summed print count.
struct EditCase
{
    const char* name;
    std::function<void(GUIEditBox&)> setup;
    std::vector<Frame> frames;
    std::wstring text;
    std::int32_t caret;
    std::int32_t first;
    std::wstring shown;
    std::size_t sounds;
};

TEST_F(GUIEditBoxTest, TypedInputSequences)
{
    auto text = [](const std::wstring& value)
    { return [value](GUIEditBox& box) { box.SetText(value); }; };
    auto none = [](GUIEditBox&) {};
    // A name box: symbols refused, the letters of the texts allowed.
    auto nameBox = [](const std::wstring& letters, const char* font = "spaced")
    {
        return [letters, font](GUIEditBox& box)
        {
            box.SetFont(font, box.GetBaseStyle());
            box.SetRefusingSymbols(true);
            box.SetInputLetters(letters);
        };
    };
    auto inFont = [](const char* font)
    { return [font](GUIEditBox& box) { box.SetFont(font, box.GetBaseStyle()); }; };
    const std::wstring alphabet = L"abcdefghijklmnop";
    // Sets the visible width and optionally fills the 16-letter alphabet. At width 100 with the
    // caret at the end, first visible is 16 - 6 = 10, so "klmnop|" shows. From Home, six Rights
    // take the caret to 6, past the window, and first jumps by five to 5. One Left onto index 5,
    // the first visible, scrolls back to 0.
    auto narrow = [alphabet](float width, bool fill)
    {
        return [=](GUIEditBox& box)
        {
            box.SetMaxVisibleTextLength(width);
            if (fill)
                box.SetText(alphabet);
        };
    };

    // Worked widths with the 15n - 10 rule: three characters are 35 wide and fit a limit of 40,
    // and a fourth would make 50, so "abcd" stops at "abc". "dacb" under input letters "abc" drops
    // only the 'd'. The frame still changed the text, so it plays one sound. The narrow width-10
    // box shows only the caret, with first equal to caret.
    const EditCase cases[] = {
        {"typing appends", none, {Type(L"abc")}, L"abc", 3, 0, L"abc|", 1},
        {"one sound per changing frame",
         none,
         {Type(L"ab"), Type(L"c"), Keys({kLeft})},
         L"abc",
         2,
         0,
         L"ab|c",
         2},
        {"input letters",
         [](GUIEditBox& box) { box.SetInputLetters(L"abc"); },
         {Type(L"d")},
         L"",
         0,
         0,
         L"|",
         0},
        {"input letters amid others",
         [](GUIEditBox& box) { box.SetInputLetters(L"abc"); },
         {Type(L"dacb")},
         L"acb",
         3,
         0,
         L"acb|",
         1},
        {"any letter ignores them",
         [](GUIEditBox& box)
         {
             // SetAnyLetter overrides the input-letter list, so 'd' is taken although "abc"
             // excludes it.
             box.SetInputLetters(L"abc");
             box.SetAnyLetter(true);
         },
         {Type(L"d")},
         L"d",
         1,
         0,
         L"d|",
         1},
        {"count limit (scene value 10)",
         [](GUIEditBox& box) { box.SetMaxCount(11); },
         {Type(L"abcdefghijkl")},
         L"abcdefghij",
         10,
         0,
         L"abcdefghij|",
         1},
        {"width limit",
         [](GUIEditBox& box) { box.SetMaxTextWidth(40); },
         {Type(L"abcd")},
         L"abc",
         3,
         0,
         L"abc|",
         1},
        {"characters that share key codes are typed",
         none,
         {Type(L"!\"#$%&'(-.")},
         L"!\"#$%&'(-.",
         10,
         0,
         L"!\"#$%&'(-.|",
         1},
        {"refused symbols",
         [](GUIEditBox& box) { box.SetRefusingSymbols(true); },
         {Type(L"a!b.c-d~e;")},
         L"abcde",
         5,
         0,
         L"abcde|",
         1},
        {"untypeable glyph; space without glyph", none, {Type(L"aq b")}, L"a b", 3, 0, L"a b|", 1},
        // A space is no symbol, yet a box refusing symbols takes it only
        // through a typeable space entry of its font.
        {"a space in a name",
         nameBox(L"abcdefghijklmnopqrstuvwxyz "),
         {Type(L"ada lovelace")},
         L"ada lovelace",
         12,
         0,
         L"ada lovelace|",
         1},
        {"a space the input letters leave out",
         nameBox(L"abcdefghijklmnopqrstuvwxyz"),
         {Type(L"ada lovelace")},
         L"adalovelace",
         11,
         0,
         L"adalovelace|",
         1},
        {"symbols stay refused though listed and typeable",
         nameBox(L"ab .-_"),
         {Type(L"a.b-_ a")},
         L"ab a",
         4,
         0,
         L"ab a|",
         1},
        {"no space while refusing symbols, without space entry",
         nameBox(L"", "edit"),
         {Type(L"a b")},
         L"ab",
         2,
         0,
         L"ab|",
         1},
        {"no space while refusing symbols, space entry not typeable",
         nameBox(L"", "unspaced"),
         {Type(L"a b")},
         L"ab",
         2,
         0,
         L"ab|",
         1},
        {"a space not refusing symbols, space entry not typeable",
         inFont("unspaced"),
         {Type(L"a b")},
         L"a b",
         3,
         0,
         L"a b|",
         1},
        {"control characters and those past 16 bits",
         none,
         {Frame{{TypedInput::Character, 8},
                {TypedInput::Character, 9},
                {TypedInput::Character, 13},
                {TypedInput::Character, 27},
                {TypedInput::Character, 3},
                {TypedInput::Character, 127},
                {TypedInput::Character, 0x1F600}}},
         L"",
         0,
         0,
         L"|",
         0},
        {"key events never type",
         text(L"abc"),
         {Keys({'A', 'Z', '1', kDelete})},
         L"abc",
         3,
         0,
         L"abc|",
         0},
        {"Backspace at the end", text(L"abc"), {Keys({kBackspace})}, L"ab", 2, 0, L"ab|", 1},
        {"Left then Backspace removes the one before the caret",
         text(L"abc"),
         {Keys({kLeft, kBackspace})},
         L"ac",
         1,
         0,
         L"a|c",
         1},
        {"Backspace at the start",
         text(L"abc"),
         {Keys({kHome, kBackspace})},
         L"abc",
         0,
         0,
         L"|abc",
         0},
        {"Delete at the caret", text(L"abc"), {Keys({kHome, kDelete})}, L"bc", 0, 0, L"|bc", 1},
        {"typing inserts at the caret",
         text(L"abc"),
         {Keys({kLeft}) + Type(L"x")},
         L"abxc",
         3,
         0,
         L"abx|c",
         1},
        {"overwrite inside",
         text(L"abc"),
         {Keys({kHome, kInsert}) + Type(L"xy")},
         L"xyc",
         2,
         0,
         L"xy|c",
         1},
        {"overwrite inside passes the input letters",
         [](GUIEditBox& box)
         {
             // Overwriting still applies the input-letter filter: 'd' is refused, nothing is
             // replaced, the caret stays at 0 and no sound plays.
             box.SetInputLetters(L"abc");
             box.SetText(L"abc");
         },
         {Keys({kHome, kInsert}) + Type(L"d")},
         L"abc",
         0,
         0,
         L"|abc",
         0},
        {"overwrite inside passes the width",
         [](GUIEditBox& box)
         {
             // "abc" is 35 wide and fits 39; overwriting its first letter with the 10-wide 'W' is
             // refused and the text is unchanged.
             box.SetMaxTextWidth(39);
             box.SetText(L"abc");
         },
         {Keys({kHome, kInsert}) + Type(L"W")},
         L"abc",
         0,
         0,
         L"|abc",
         0},
        {"overwrite at the end appends under the input letters",
         [](GUIEditBox& box)
         {
             // At the end of the text overwrite mode appends instead, still filtered: 'd' is
             // dropped and 'a' is appended, giving "abca".
             box.SetInputLetters(L"abc");
             box.SetText(L"abc");
         },
         {Keys({kInsert}) + Type(L"da")},
         L"abca",
         4,
         0,
         L"abca|",
         1},
        {"a long text shows its tail", narrow(100, true), {}, alphabet, 16, 10, L"klmnop|", 0},
        {"Home shows the start",
         narrow(100, true),
         {Keys({kHome})},
         alphabet,
         0,
         0,
         L"|abcdefg",
         0},
        {"End shows the tail again",
         narrow(100, true),
         {Keys({kHome}), Keys({kEnd})},
         alphabet,
         16,
         10,
         L"klmnop|",
         0},
        {"Right past the window scrolls by five",
         narrow(100, true),
         {Keys({kHome}), Keys({kRight, kRight, kRight, kRight, kRight, kRight})},
         alphabet,
         6,
         5,
         L"f|ghijkl",
         0},
        {"Left onto the first visible scrolls back",
         narrow(100, true),
         {Keys({kHome}), Keys({kRight, kRight, kRight, kRight, kRight, kRight}), Keys({kLeft})},
         alphabet,
         5,
         0,
         L"abcde|fg",
         0},
        {"typing at the end scrolls",
         narrow(100, false),
         {Type(L"abcdefgh")},
         L"abcdefgh",
         8,
         2,
         L"cdefgh|",
         1},
        {"narrow box: the caret alone", narrow(10, false), {Type(L"abc")}, L"abc", 3, 3, L"|", 1},
        {"narrow box: the first visible never passes the caret",
         narrow(10, false),
         {Type(L"abc"), Keys({kHome}), Keys({kRight})},
         L"abc",
         1,
         1,
         L"|b",
         1},
        {"typed braces stay text",
         none,
         {Type(L"{rule}{x}")},
         L"{rule}{x}",
         9,
         0,
         L"{rule}{x}|",
         1},
    };
    // Every case gets a fresh box that is destroyed afterwards, so no setting leaks between cases.
    for (const EditCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GUIEditBox* box = Box();
        c.setup(*box);
        // A case with no frames still runs one empty frame, so the scrolled view of a filled box
        // is produced before it is checked.
        const std::size_t sounds = Run(c.frames.empty() ? std::vector<Frame>{Frame{}} : c.frames);
        EXPECT_EQ(c.text, box->GetEditText());
        EXPECT_EQ(c.caret, box->GetCaret());
        EXPECT_EQ(c.first, box->GetFirstVisible());
        EXPECT_EQ(c.shown, Shown(*box));
        EXPECT_EQ(c.sounds, sounds);
        // The character list read after GetTextBox must have one entry per shown character, the
        // caret mark counting as one.
        box->GetTextBox();
        EXPECT_EQ(c.shown.size(), box->GetCharacters().size()) << "the caret is one character";
        m_system.Manager().DestroyGUIEditBox(box);
    }
}

// With either Alt key held a typed 'a' neither edits nor sounds; after both are released the same
// input types and plays one sound.
TEST_F(GUIEditBoxTest, AltHeldTypesNothing)
{
    GUIEditBox* box = Box();
    for (const char* alt : {"LALT", "RALT"})
    {
        m_system.Input().SetKeyState(alt, true);
        EXPECT_EQ(0u, Run({Type(L"a")})) << alt;
        EXPECT_EQ(L"", box->GetEditText());
        m_system.Input().SetKeyState(alt, false);
    }
    EXPECT_EQ(1u, Run({Type(L"a")}));
    EXPECT_EQ(L"a", box->GetEditText());
}

TEST_F(GUIEditBoxTest, AnInactiveBoxWakesOnAPressOverItAndTakesKeysFromTheNextFrame)
{
    GUIEditBox* box = Box();
    // The box's rectangle spans x 100 to 500 and y 100 to 130, so the tap at (600, 600) misses it
    // and the one at (150, 110) lands on it.
    box->SetActive(false);
    m_system.MoveTo(600, 600);
    m_system.Mouse(true);
    m_system.Mouse(false);
    Run({Type(L"a")});
    EXPECT_FALSE(box->IsActive()) << "a tap away from it";

    m_system.MoveTo(150, 110);
    m_system.Mouse(true);
    m_system.Mouse(false);
    Run({Type(L"a")});
    EXPECT_TRUE(box->IsActive()) << "a tap over it";
    // The frame in which the press wakes the box drops the 'a' typed in that frame; only the next
    // frame's 'b' arrives.
    EXPECT_EQ(L"", box->GetEditText()) << "no key in the frame it wakes";
    Run({Type(L"b")});
    EXPECT_EQ(L"b", box->GetEditText());

    // The controls' own step decides the quiet period; set it after that.
    m_system.Window().AddTypedCharacter('c');
    m_system.Input().Update();
    m_system.Input().SetIgnoreInput(true);
    m_system.Manager().Update();
    m_system.EndFrame();
    m_system.Input().SetIgnoreInput(false);
    EXPECT_EQ(L"b", box->GetEditText()) << "while the controls ignore input";
}

TEST_F(GUIEditBoxTest, TheCaretBlinksEveryHalfSecondAndHidesWhileDisabled)
{
    GUIEditBox* box = Box();
    box->SetText(L"ab");
    // Index 2 is the caret's placement after the two letters of "ab"; its alpha shows whether the
    // caret is drawn.
    auto caretAlpha = [&]
    {
        box->GetTextBox();
        return box->GetPlacements().at(2).color.a;
    };
    std::vector<float> alphas;
    for (int i = 0; i < 4; ++i)
    {
        // The first step is 250 ms and later ones 500 ms, so each sample falls in the middle of a
        // half-second phase: visible, hidden, visible, hidden.
        m_system.Frame(i == 0 ? 250 : 500);
        alphas.push_back(caretAlpha());
        m_system.EndFrame();
    }
    // The clock starts at 0 s: frames at 0.25, 0.75, 1.25 and 1.75 s.
    EXPECT_EQ((std::vector<float>{1, 0, 1, 0}), alphas);

    // The fifth frame lands at 2.25 s, a visible phase, and asserts that before disabling. The
    // next frame at 3.25 s is also a visible phase, yet the disabled box reports alpha 0 for its
    // caret at index 3 behind "abc".
    m_system.Frame(500);
    ASSERT_EQ(1.0f, caretAlpha());
    m_system.EndFrame();
    box->SetEnabled(false);
    box->SetText(L"abc");
    m_system.Frame(1000);
    EXPECT_EQ(L"abc|", box->GetText()) << "a disabled box still shows its text";
    EXPECT_EQ(0.0f, box->GetPlacements().at(3).color.a);
    m_system.EndFrame();
}

// Seed 15 makes every run replay the same 3000 steps, so the failing step number printed by the
// asserts can be reproduced.
TEST_F(GUIEditBoxTest, SeededRandomEditingKeepsTheIndicesInsideTheText)
{
    GUIEditBox* box = Box();
    std::mt19937 random(15);
    const std::wstring characters = L"abcqW {}.!-\u00e9";
    const std::uint32_t keys[] = {kBackspace, kEnd,    kHome, kLeft, kRight,
                                  kInsert,    kDelete, 9,     13,    38};
    for (int step = 0; step < 3000; ++step)
    {
        // Each of cases 0 to 3 fires on 1 step in 40 and changes the visible width, count limit,
        // width limit or text (up to 39 letters); the other 36 leave settings alone.
        switch (random() % 40)
        {
        case 0:
            box->SetMaxVisibleTextLength(static_cast<float>(random() % 200));
            break;
        case 1:
            box->SetMaxCount(static_cast<std::int32_t>(random() % 30));
            break;
        case 2:
            box->SetMaxTextWidth(static_cast<float>(random() % 400));
            break;
        case 3:
            box->SetText(std::wstring(random() % 40, L'a'));
            break;
        default:
            break;
        }
        Frame frame;
        // Zero to four inputs a frame, each a key or a character with equal odds; codes 9, 13 and
        // 38 are keys outside the named set.
        for (std::uint32_t n = random() % 5; n > 0; --n)
        {
            if (random() % 2 == 0)
                frame.push_back({TypedInput::Key, keys[random() % std::size(keys)]});
            else
                frame.push_back(
                    {TypedInput::Character,
                     static_cast<std::uint32_t>(characters[random() % characters.size()])});
        }
        Run({frame});
        // Invariants after every frame: 0 <= first visible <= caret <= text length, and the shown
        // text has '|' at offset caret - first visible.
        const auto length = static_cast<std::int32_t>(box->GetEditText().size());
        ASSERT_LE(0, box->GetFirstVisible()) << step;
        ASSERT_LE(box->GetFirstVisible(), box->GetCaret()) << step;
        ASSERT_LE(box->GetCaret(), length) << step;
        const std::wstring& shown = box->GetText();
        const auto at = static_cast<std::size_t>(box->GetCaret() - box->GetFirstVisible());
        ASSERT_LT(at, shown.size()) << step;
        ASSERT_EQ(L'|', shown[at]) << step;
    }
}

} // namespace
