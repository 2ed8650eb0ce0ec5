/*
 * Tests GUIGameCursor on a running game from GameFixture. They cover reading cursors.xml records,
 * a fatal abort when the file is bad, and making the other cursor windows in the first frame. They
 * also cover the click cursor while the left button is held, unknown names, a missing default
 * cursor, system cursors when custom ones are off, and drawing at the mouse point. Cursor files
 * are written into the fixture's install before Start. Mouse input goes in through PushButton and
 * PushMotion, and Frames advances the game before each check.
 */
#include "game/shell/GUIGameCursor.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/WindowSystem.h"
#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/GameHandlerGameCursor.h"
#include "tests/game/GameFixture.h"

using TheGame::GUIGameCursor;

namespace
{

class GUIGameCursorTest : public GameTests::GameFixture
{
protected:
    // Valid only after Start has created the game.
    GUIGameCursor& Cursor() const { return *m_game->GetCursor(); }

    void UseCursors(const std::string& text)
    {
        // trunc replaces the whole file; tests call this before Start, when the file is read.
        std::ofstream(OwnInstall() / "data/cursors/cursors.xml", std::ios::trunc) << text;
    }

    void UseSkipMenus() { std::ofstream(OwnInstall() / "data/ui/skip_menus.txt") << "x"; }

    // Only the messages of the current frame are searched, for the text anywhere in a line.
    static bool Logged(const std::wstring& text)
    {
        for (const ZephraEngine::LogMessage& line :
             ZephraEngine::MessageManager::instance->GetFrameMessages())
        {
            if (line.text.find(text) != std::wstring::npos)
                return true;
        }
        return false;
    }

    void Button(bool down)
    {
        // The press goes to (500, 300), and one frame runs so the cursor has reacted before the
        // caller checks.
        TestSupport::PushButton(WindowId(), SDL_BUTTON_LEFT, down, 500, 300);
        Frames(1);
    }

    // The game is reset after an abort so the next Start builds a new one; "no abort" tells a
    // normal start apart from any message.
    std::wstring StartAborting()
    {
        try
        {
            Start();
        }
        catch (const ZephraEngine::FatalError& error)
        {
            m_game.reset();
            return error.GetMessageText();
        }
        return L"no abort";
    }
};

// The second "pointer" repeats a name. The resource ids cover the largest 32-bit value, one past
// it, a sign, a leading space, an empty value and no attribute at all.
constexpr const char* kVariants = R"(<cursors>
  <pointer resource_id="112" size="10x20" offset="nan 4"/>
  <default resource_id="107" size="10, 20" offset="-3.6 5.4"/>
  <pointer resource_id="113" size="1 1"/>
  <big resource_id="4294967295" size="1e99 inf" offset="+2 -1e3"/>
  <huge resource_id="4294967296"/>
  <minus resource_id="-1"/>
  <blank resource_id=" 1"/>
  <empty resource_id=""/>
  <bare/>
  <click resource_id="108" size="32 32"/>
</cursors>
)";

} // namespace

TEST(GUIGameCursorPairs, RunsOfLettersDigitsAndSignsAreTheNumbers)
{
    struct Case
    {
        const char* text;
        float x;
        float y;
    };
    // A run is read only as far as it is a decimal number, so "10x20" gives 10 and no second
    // value, while "0x20" gives 0. NaN, infinity and overflow such as 1e99 become 0, a third run
    // is ignored, and brackets separate runs.
    for (const Case& c :
         {Case{"10 20", 10, 20}, Case{"10, 20", 10, 20}, Case{"10x20", 10, 0}, Case{"7", 7, 0},
          Case{"", 0, 0}, Case{"-4.5;+2", -4.5f, 2}, Case{"nan 5", 0, 5}, Case{"inf -inf", 0, 0},
          Case{"1e99 3", 0, 3}, Case{"1e3 2", 1000, 2}, Case{"0x20 1", 0, 1}, Case{"1 2 3", 1, 2},
          Case{"(8)[9]", 8, 9}})
    {
        SCOPED_TRACE(c.text);
        const ZephraEngine::Vector2 pair = GUIGameCursor::ReadPair(c.text);
        EXPECT_FLOAT_EQ(c.x, pair.x);
        EXPECT_FLOAT_EQ(c.y, pair.y);
    }
}

TEST_F(GUIGameCursorTest, RecordsTakeTheirPositionAndTheFirstOfANameWins)
{
    UseCursors(kVariants);
    Start();
    const auto& infos = Cursor().GetCursorInfos();
    // Ten records give nine entries because the second "pointer" is dropped: the first record of a
    // name wins.
    ASSERT_EQ(9u, infos.size());
    struct Case
    {
        const char* name;
        std::uint32_t id;
        std::uint32_t resource;
        float width, height, x, y;
    };
    // Each id is the record's position among the children, so 2, the dropped pointer, is missing.
    // 4294967295 is kept as given; ids out of range, negative, padded or empty, and a missing
    // attribute, all become 109.
    for (const Case& c :
         {Case{"pointer", 0, 112, 10, 0, 0, 4}, Case{"default", 1, 107, 10, 20, -3.6f, 5.4f},
          Case{"big", 3, 4294967295u, 0, 0, 2, -1000}, Case{"huge", 4, 109, 0, 0, 0, 0},
          Case{"minus", 5, 109, 0, 0, 0, 0}, Case{"blank", 6, 109, 0, 0, 0, 0},
          Case{"empty", 7, 109, 0, 0, 0, 0}, Case{"bare", 8, 109, 0, 0, 0, 0},
          Case{"click", 9, 108, 32, 32, 0, 0}})
    {
        SCOPED_TRACE(c.name);
        const GUIGameCursor::CursorInfo& info = infos.at(c.name);
        EXPECT_EQ(c.id, info.id);
        EXPECT_EQ(c.resource, info.resourceId);
        EXPECT_FLOAT_EQ(c.width, info.size.x);
        EXPECT_FLOAT_EQ(c.height, info.size.y);
        EXPECT_FLOAT_EQ(c.x, info.offset.x);
        EXPECT_FLOAT_EQ(c.y, info.offset.y);
    }
    for (const char* name : {"huge", "minus", "blank", "empty"})
        EXPECT_TRUE(
            Logged(L"cursor '" + ZephraEngine::NarrowToWide(name) + L"' has the resource id"))
            << name;
    // A record without the attribute falls back silently, unlike a bad value.
    EXPECT_FALSE(Logged(L"cursor 'bare'"));
    // "default" is not the first child, and is still the one shown.
    EXPECT_EQ(1, Cursor().GetRequestedId());
    EXPECT_EQ("default", Cursor().GetCursorName());
}

TEST_F(GUIGameCursorTest, AMissingOrRootlessFileIsFatal)
{
    // An empty file and a file with no root element both abort with the same format message.
    UseCursors("");
    EXPECT_EQ(L"Incorrect 'data\\cursors\\cursors.xml' file format", StartAborting());
    UseCursors("<?xml version=\"1.0\"?>\n<!-- nothing -->\n");
    EXPECT_EQ(L"Incorrect 'data\\cursors\\cursors.xml' file format", StartAborting());
    std::filesystem::remove(OwnInstall() / "data/cursors/cursors.xml");
    // A missing file also aborts, with a message naming the file.
    const std::wstring missing = StartAborting();
    EXPECT_NE(std::wstring::npos, missing.find(L"cursors.xml")) << missing;
    EXPECT_NE(L"no abort", missing);
}

TEST_F(GUIGameCursorTest, TheOtherCursorsAreRegisteredInNameOrderInTheFirstReadyFrame)
{
    Start();
    ZephraEngine::GUIWindow* container = m_game->GetGameUI()->GetCursorContainer();
    // At Start only the default cursor exists and the handler is not bound yet; the rest wait for
    // the first frame.
    ASSERT_EQ(1u, Cursor().GetCursors().size());
    EXPECT_EQ(1u, container->GetChildren().size());
    EXPECT_FALSE(m_game->GetCursorHandler()->IsBound());
    Frames(1);
    EXPECT_TRUE(m_game->GetCursorHandler()->IsBound());
    ASSERT_EQ(4u, Cursor().GetCursors().size());
    // The sample's ids: default 0, click 1, loupe 2, finger 3; made in name
    // order after "default".
    const std::vector<std::uint32_t> made = {0, 1, 3, 2};
    ASSERT_EQ(4u, container->GetChildren().size());
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(Cursor().GetCursors().at(made[i]).record->window, container->GetChildren()[i])
            << i;
    // A second frame adds no windows, so registration happens once.
    Frames(1);
    EXPECT_EQ(4u, container->GetChildren().size());
}

TEST_F(GUIGameCursorTest, HoldingTheLeftButtonShowsClickOnlyFromDefault)
{
    Start();
    Frames(1);
    Button(true);
    EXPECT_EQ("click", Cursor().GetCursorName());
    // The click cursor stays while the button is held, over later frames too.
    Frames(2);
    EXPECT_EQ("click", Cursor().GetCursorName());
    Button(false);
    EXPECT_EQ("default", Cursor().GetCursorName());

    // A cursor other than default ignores the button.
    Cursor().SetCursor("loupe");
    Button(true);
    EXPECT_EQ("loupe", Cursor().GetCursorName());
    Button(false);
    EXPECT_EQ("loupe", Cursor().GetCursorName());
    // An empty name goes back to default.
    Cursor().SetCursor("");
    EXPECT_EQ("default", Cursor().GetCursorName());
}

TEST_F(GUIGameCursorTest, AnUnknownNameIsLoggedAndStopsTheClickCursor)
{
    Start();
    Frames(1);
    const std::int32_t shown = Cursor().GetRequestedId();
    Cursor().SetCursor("nothing");
    EXPECT_TRUE(Logged(L"(GUIGameCursor::GetCursorInfo): Failed to find 'nothing' cursor!"));
    // The unknown name is kept while the requested id keeps the last shown cursor, and the click
    // cursor stays off until a known name is set again.
    EXPECT_EQ("nothing", Cursor().GetCursorName());
    EXPECT_EQ(shown, Cursor().GetRequestedId());
    Button(true);
    EXPECT_EQ("nothing", Cursor().GetCursorName());
    Button(false);
    Cursor().SetCursor("default");
    Button(true);
    EXPECT_EQ("click", Cursor().GetCursorName());
}

TEST_F(GUIGameCursorTest, WithoutADefaultCursorThePointerStaysVisible)
{
    UseCursors("<cursors><click/><loupe/></cursors>");
    Start();
    EXPECT_TRUE(Logged(L"Failed to find 'default' cursor!"));
    Frames(3);
    // With no default record there is no current entry, and the system pointer stays shown so the
    // mouse is never invisible.
    EXPECT_EQ(nullptr, Cursor().GetCurrentEntry());
    EXPECT_TRUE(ZephraEngine::Controls::instance->GetShowSystemCursor());
    EXPECT_TRUE(compat::IsCursorShown());
}

TEST_F(GUIGameCursorTest, SystemCursorsArePicturesOfTheirResourceOrTheArrow)
{
    UseCursors(R"(<cursors><default resource_id="107" size="32 32"/>
<plain resource_id="109" size="32 32"/></cursors>)");
    Start();
    // Turning custom cursors off shows the system cursor, built from the record's resource:
    // resource 107 loads a picture from the program module, while "plain", resource 109, gets the
    // standard arrow.
    ZephraEngine::Config::instance->SetValue("ui_custom_cursors", "0");
    Frames(2);
    EXPECT_FALSE(Cursor().IsCustomInUse());
    EXPECT_TRUE(compat::IsCursorShown());
    const HCURSOR picture = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(107));
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(picture, compat::CurrentCursor());
    Cursor().SetCursor("plain");
    Frames(1);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), compat::CurrentCursor());
}

TEST_F(GUIGameCursorTest, TheImageIsDrawnAtTheMousePoint)
{
    UseSkipMenus();
    Start();
    TestSupport::PushMotion(WindowId(), 500, 300, 0, 0);
    Frames(2);
    const std::vector<BYTE> pixels = Screen();
    // The screen is 1024 pixels wide with 4 bytes per pixel, so (502, 310) starts at byte (310 *
    // 1024 + 502) * 4.
    const auto at = [&](int x, int y) { return &pixels[(std::size_t(y) * 1024 + x) * 4]; };
    // Inside the arrow, near its tip at the mouse point: the white fill.
    for (const auto& [x, y] : {std::pair{502, 310}, std::pair{503, 316}})
    {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        // The first three channels all at 230 or more mean the white fill.
        EXPECT_GE(at(x, y)[0], 230);
        EXPECT_GE(at(x, y)[1], 230);
        EXPECT_GE(at(x, y)[2], 230);
    }
    // Beside the arrow the menu shows through.
    EXPECT_LT(at(507, 310)[2], 200);
}
