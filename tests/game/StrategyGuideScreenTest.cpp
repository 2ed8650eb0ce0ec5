/*
 * Drives the game's strategy guide window inside a game that GameFixture runs, through synthetic
 * mouse and key events and the scene variables its scripts watch. WriteGuide replaces the sample
 * install's guide.xml and screenshots before Start. OpenGuide sets the variable that opens the
 * window, and Tap, Choose and the arrow helpers click at fixed GUI places converted to window
 * pixels. Each test then reads back the chapter and page index, labels, icon visibility, cursor
 * name, screen pixels, or the sizes of the GUI pools and the texture list.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureManager.h"
#include "game/shell/GUIGameCursor.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/GameHandlerGameStrategy.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/GuideFiles.h"
#include "tests/support/TempDir.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;
using TestSupport::GuideChapterXml;
using TestSupport::GuidePageXml;
using TestSupport::Rgb;

namespace
{

// Places of the sample's guide window (GUI units, origin lower left).
constexpr float kChapterX = 512.0f;
// One y per chapter button, top to bottom; Choose indexes this, so only chapters 0 to 2 can be
// chosen.
constexpr float kChapterY[] = {510.0f, 430.0f, 350.0f};
// Each arrow is an x, y pair: index 0 is x and index 1 is y.
constexpr float kArrowLeft[] = {438.0f, 136.0f};
constexpr float kArrowRight[] = {586.0f, 136.0f};
// Lower-left corners of the four picture icons, two to a row; each thumbnail sits 16 units right
// of and 13 up from its icon's corner.
constexpr float kIconX[] = {200.0f, 414.0f, 200.0f, 414.0f};
constexpr float kIconY[] = {390.0f, 390.0f, 230.0f, 230.0f};
constexpr const char* kInner = "window_strategy/inner_menu/";

// The picture area of every written screenshot gets kPicture and the rest of its texture gets
// kOutside, so either colour on screen shows which part was drawn.
constexpr Rgb kPicture{40, 160, 90};
// Found nowhere else on the screen.
constexpr Rgb kOutside{255, 0, 255};

class StrategyGuideScreenTest : public GameTests::GameFixture
{
protected:
    // The sample install with its guide replaced; every picture named in
    // screens is written.
    void WriteGuide(const std::string& xml, const std::vector<std::string>& screens = {})
    {
        const std::filesystem::path guide = OwnInstall() / "extras" / "strategy_guide";
        // Straight to the menu: no logo covers the interface.
        m_folder.WriteFile("install/data/ui/skip_menus.txt", "skip\n");
        // WriteFile takes a path relative to the temporary folder, so the guide file's path is
        // made relative first.
        m_folder.WriteFile(std::filesystem::relative(guide / "guide.xml", m_folder.Path()).string(),
                           xml);
        for (const std::string& screen : screens)
            TestSupport::WriteGuideScreenshot(guide / "screens" / screen, kPicture, kOutside);
    }

    TheGame::GameHandlerGameStrategy& Guide() const { return *m_game->GetStrategyHandler(); }
    std::string Var(const char* name) const { return m_game->GetVariables().GetVar(name); }
    void Set(const char* name, const char* value) { m_game->GetVariables().SetVar(name, value); }

    template <typename Control = GUIWindow>
    Control& Find(const std::string& path) const
    {
        // dynamic_cast to a reference throws std::bad_cast when the control at the path is of
        // another type, so a wrong path fails the test instead of reading the wrong control.
        return dynamic_cast<Control&>(*m_game->GetGameUI()->GetLayerSprite(path).GetControl());
    }
    std::wstring Text(const std::string& path) const { return Find<GUITextLabel>(path).GetText(); }
    std::wstring PageNumber() const { return Text(std::string(kInner) + "pages/text"); }

    // Opened as the guide button does; the script moves the window in.
    void OpenGuide()
    {
        Set("_is_in_strategy_window", "1");
        Frames(2);
    }

    // Pressed and released within one frame, which still counts as a click.
    void Tap(float x, float y)
    {
        const int windowX = static_cast<int>(x);
        // GUI y counts up from the bottom of a 768-high window and SDL's y counts down from the
        // top, so the arrows' y of 136 becomes row 632.
        const int windowY = 768 - static_cast<int>(y);
        TestSupport::PushMotion(WindowId(), windowX, windowY, 0, 0);
        TestSupport::PushButton(WindowId(), SDL_BUTTON_LEFT, true, windowX, windowY);
        TestSupport::PushButton(WindowId(), SDL_BUTTON_LEFT, false, windowX, windowY);
        Frames(1);
    }

    void MoveTo(float x, float y)
    {
        // Motion only, with no button, so a hover can change the cursor without clicking.
        TestSupport::PushMotion(WindowId(), static_cast<int>(x), 768 - static_cast<int>(y), 0, 0);
        Frames(2);
    }

    // The chapter's first page, then the script shows the page view.
    void Choose(std::size_t chapter)
    {
        // chapter must be below 3, the length of kChapterY.
        Tap(kChapterX, kChapterY[chapter]);
        Frames(1);
    }
    void Right() { Tap(kArrowRight[0], kArrowRight[1]); }
    void Left() { Tap(kArrowLeft[0], kArrowLeft[1]); }
    // The page view without a chapter chosen.
    void ShowPages()
    {
        // Clearing sg_is_first_page switches to the page view as a chosen chapter does, but
        // without a click on any chapter.
        Set("sg_is_first_page", "0");
        Frames(1);
    }

    // Over the middle of icon n's thumbnail.
    void OverThumbnail(std::size_t n, bool tap)
    {
        // 85 and 60 reach the middle of a thumbnail from its lower-left corner; icon 0 gives (301,
        // 463).
        const float x = kIconX[n] + 16.0f + 85.0f;
        const float y = kIconY[n] + 13.0f + 60.0f;
        if (tap)
            Tap(x, y);
        else
            MoveTo(x, y);
    }

    std::string CursorName() const { return m_game->GetCursor()->GetCursorName(); }

    // Chapter and page index.
    std::pair<std::size_t, std::size_t> Where() const
    {
        return {Guide().GetChapterIndex(), Guide().GetPageIndex()};
    }
};

using Place = std::pair<std::size_t, std::size_t>;

// Each colour channel may differ by up to tolerance; alpha, byte 3, is not compared.
bool Near(const BYTE* pixel, Rgb colour, int tolerance)
{
    // Screen pixels are BGRA.
    return std::abs(pixel[2] - colour.red) <= tolerance &&
           std::abs(pixel[1] - colour.green) <= tolerance &&
           std::abs(pixel[0] - colour.blue) <= tolerance;
}

TEST_F(StrategyGuideScreenTest, PagesAreNumberedAcrossChaptersAndTheEndsStayPut)
{
    // Two chapters of three pages with no pictures, so chapter index 1 holds pages 4 to 6.
    WriteGuide(TestSupport::GuideXml(TestSupport::NumberedGuide(2, 3, 0)));
    Start();
    Frames(1);
    EXPECT_EQ("1", Var("sg_is_first_page"));
    OpenGuide();
    EXPECT_TRUE(Guide().IsOpen());
    ASSERT_EQ(2u, Guide().GetChapterButtons().size());
    EXPECT_EQ(L"Chapter 2", Text("window_strategy/chapters_menu/button_1/text"));

    Choose(1);
    EXPECT_EQ("0", Var("sg_is_first_page"));
    EXPECT_EQ("show", Var("strategy_pages_state"));
    EXPECT_EQ(L"4", PageNumber());
    EXPECT_EQ(L"Page 4\nLine 4", Text(std::string(kInner) + "common_text_full"));
    Right();
    Right();
    EXPECT_EQ(L"6", PageNumber());
    // A third Right on the last page leaves both the place and the number unchanged.
    Right();
    EXPECT_EQ(Place(1, 2), Where());
    EXPECT_EQ(L"6", PageNumber());
    Left();
    Left();
    Left();
    EXPECT_EQ(Place(0, 2), Where());
    EXPECT_EQ(L"3", PageNumber());
    // From page 3 at (0, 2), three Lefts reach page 1, and further Lefts would stay there.
    Left();
    Left();
    Left();
    EXPECT_EQ(Place(0, 0), Where());
    EXPECT_EQ(L"1", PageNumber());

    Tap(237.0f, 125.0f); // back to the chapter menu
    EXPECT_EQ("1", Var("sg_is_first_page"));
    // Clearing the variable that OpenGuide set closes the guide.
    Set("_is_in_strategy_window", "");
    Frames(1);
    EXPECT_FALSE(Guide().IsOpen());
}

// Both arrows do nothing while no chapter is chosen, and an empty chapter
// never traps them: they go on to the nearest chapter with pages.
TEST_F(StrategyGuideScreenTest, ArrowsSkipChaptersWithoutPagesAndWaitForAChapter)
{
    // Guides with no chapters and with one chapter are each checked with a fresh game.
    for (std::size_t chapters : {0u, 1u})
    {
        SCOPED_TRACE(chapters);
        WriteGuide(TestSupport::GuideXml(TestSupport::NumberedGuide(chapters, 2, 0)));
        Start();
        OpenGuide();
        // A surplus button of the scene keeps the scene's text.
        EXPECT_EQ(L"", Text("window_strategy/chapters_menu/button_1/text"));
        ShowPages();
        Right();
        Left();
        EXPECT_EQ(Place(1, 0), Where());
        // Ending the game lets the next round's Start read the newly written guide.
        m_game.reset();
    }

    // Three chapters of two pages; chapter 1 is emptied and chapter 2 cut to one page, so the
    // pages are numbered 1, 2 and then 3.
    std::vector<GuideChapterXml> guide = TestSupport::NumberedGuide(3, 2, 0);
    guide[1].pages.clear();
    guide[2].pages.pop_back();
    WriteGuide(TestSupport::GuideXml(guide));
    Start();
    OpenGuide();
    Choose(1);
    // Right from the empty chapter 1 skips to chapter 2's only page, and Left from there goes back
    // over it to chapter 0's last page.
    Right();
    EXPECT_EQ(Place(2, 0), Where());
    EXPECT_EQ(L"3", PageNumber());
    Left();
    EXPECT_EQ(Place(0, 1), Where());
    Right();
    EXPECT_EQ(Place(2, 0), Where());

    // Back to the chapter menu through the variable, so that Left is also tried first from the
    // empty chapter.
    Set("sg_is_first_page", "1");
    Frames(1);
    Choose(1);
    Left();
    EXPECT_EQ(Place(0, 1), Where());
    EXPECT_EQ(L"2", PageNumber());
}

// Hostile names are refused where they stand; a missing picture hides its
// own icon and the pictures after it keep theirs.
TEST_F(StrategyGuideScreenTest, ThumbnailsKeepTheirIconsAndRefusedNamesCountAsMissing)
{
    GuideChapterXml chapter;
    chapter.title = "Only";
    chapter.pages.push_back(
        {{"..\\x.png", "missing.png", std::string("b.png"), "a/b.png"}, {"Beside the pictures"}});
    chapter.pages.push_back({{"missing.png", "", "C:x"}, {"No pictures"}});
    WriteGuide(TestSupport::GuideXml({chapter}), {"b.png"});
    // Reached by the refused name, were it joined unchecked.
    TestSupport::WriteGuideScreenshot(OwnInstall() / "extras" / "strategy_guide" / "x.png",
                                      kPicture, kOutside);
    Start();

    OpenGuide();
    Choose(0);
    const std::vector<GUIWindow*>& icons = Guide().GetIcons();
    ASSERT_EQ(4u, icons.size());
    const std::vector<bool> visible = {icons[0]->IsOwnVisible(), icons[1]->IsOwnVisible(),
                                       icons[2]->IsOwnVisible(), icons[3]->IsOwnVisible()};
    EXPECT_EQ((std::vector<bool>{false, false, true, false}), visible);
    GUIWindow* thumbnail = Guide().GetThumbnail(2);
    ASSERT_NE(nullptr, thumbnail);
    EXPECT_EQ(icons[2], thumbnail->GetParent());
    // An icon without a picture has no thumbnail, and GetThumbnail returns nullptr for it.
    EXPECT_EQ(nullptr, Guide().GetThumbnail(0));
    EXPECT_TRUE(Find(std::string(kInner) + "common_text").IsOwnVisible());
    EXPECT_FALSE(Find(std::string(kInner) + "common_text_full").IsOwnVisible());
    EXPECT_EQ(L"Beside the pictures", Text(std::string(kInner) + "common_text"));

    // A click on the hidden first icon's place does nothing.
    OverThumbnail(0, true);
    EXPECT_FALSE(Guide().IsEnlarged());
    OverThumbnail(2, false);
    EXPECT_EQ("loupe", CursorName());
    OverThumbnail(2, true);
    ASSERT_TRUE(Guide().IsEnlarged());
    // The enlarged picture hangs from the guide window itself at layer 20, not from the page's
    // icons.
    EXPECT_EQ(&Find("window_strategy"), Guide().GetEnlargedWindow()->GetParent());
    EXPECT_EQ(20, Guide().GetEnlargedWindow()->GetLayer());

    // The first Right only closes the picture; the second one turns the page.
    Right();
    // The click on the arrow closed the picture; the page stays.
    EXPECT_FALSE(Guide().IsEnlarged());
    EXPECT_EQ(Place(0, 0), Where());
    Right();
    EXPECT_EQ(Place(0, 1), Where());
    for (GUIWindow* icon : icons)
        EXPECT_FALSE(icon->IsOwnVisible());
    EXPECT_FALSE(Find(std::string(kInner) + "common_text").IsOwnVisible());
    EXPECT_TRUE(Find(std::string(kInner) + "common_text_full").IsOwnVisible());
    EXPECT_EQ(L"No pictures", Text(std::string(kInner) + "common_text_full"));
}

TEST_F(StrategyGuideScreenTest, AClickEnlargesAnyKeyClosesAndTheLoupeShowsOverThumbnails)
{
    WriteGuide(TestSupport::GuideXml(TestSupport::NumberedGuide(1, 1, 4)),
               {"shot_1_0.png", "shot_1_1.png", "shot_1_2.png", "shot_1_3.png"});
    Start();
    OpenGuide();
    Choose(0);
    // Far from every icon the cursor is the default one.
    MoveTo(900.0f, 700.0f);
    EXPECT_EQ("default", CursorName());
    OverThumbnail(3, false);
    EXPECT_EQ("loupe", CursorName());
    OverThumbnail(3, true);
    ASSERT_TRUE(Guide().IsEnlarged());
    // One more frame with the mouse unmoved brings back the default cursor while the picture stays
    // open.
    Frames(1);
    EXPECT_EQ("default", CursorName());
    EXPECT_TRUE(Guide().IsEnlarged());
    PressKey(SDL_SCANCODE_SPACE, SDLK_SPACE);
    EXPECT_FALSE(Guide().IsEnlarged());
    EXPECT_EQ(nullptr, Guide().GetEnlargedWindow());

    // Closing the guide closes the picture too.
    OverThumbnail(1, true);
    ASSERT_TRUE(Guide().IsEnlarged());
    Set("_is_in_strategy_window", "");
    Frames(1);
    EXPECT_EQ(nullptr, Guide().GetEnlargedWindow());
}

TEST_F(StrategyGuideScreenTest, TheMenuGetsTheDefaultCursorBackHoweverTheGuideCloses)
{
    WriteGuide(TestSupport::GuideXml(TestSupport::NumberedGuide(1, 1, 4)),
               {"shot_1_0.png", "shot_1_1.png", "shot_1_2.png", "shot_1_3.png"});
    Start();
    for (const bool escape : {true, false})
    {
        SCOPED_TRACE(escape ? "Esc" : "the scripts' Close");
        // The Esc pass comes first and chooses chapter 0, so the second pass reopens on that page
        // without a click.
        OpenGuide();
        // Opened again, the guide shows the page it was left at.
        if (escape)
            Choose(0);
        MoveTo(900.0f, 700.0f);
        OverThumbnail(3, false);
        ASSERT_EQ("loupe", CursorName());
        if (escape)
            TestSupport::PushKey(WindowId(), SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
        else
            Set("_is_in_strategy_window", "");
        // The frame that closed it already shows the menu's cursor.
        Frames(1);
        EXPECT_FALSE(Guide().IsOpen());
        EXPECT_EQ("default", CursorName());
        if (escape)
            TestSupport::PushKey(WindowId(), SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false);
        // The window moves out before it can come back.
        Frames(60);
        EXPECT_EQ("default", CursorName());
    }
}

// Screenshots are 640 x 480 pictures in 1024 x 512 textures: the rest of
// the texture never reaches the screen, thumbnail or enlarged.
TEST_F(StrategyGuideScreenTest, OnlyThePictureAreaOfAScreenshotIsDrawn)
{
    WriteGuide(TestSupport::GuideXml(TestSupport::NumberedGuide(1, 1, 4)),
               {"shot_1_0.png", "shot_1_1.png", "shot_1_2.png", "shot_1_3.png"});
    Start();
    OpenGuide();
    Choose(0);
    const auto outsideShows = [](const std::vector<BYTE>& pixels)
    {
        // Steps of 4 bytes, one BGRA pixel each, over the whole screen.
        for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4)
            if (Near(&pixels[i], kOutside, 40))
                return true;
        return false;
    };
    const auto at = [](const std::vector<BYTE>& pixels, float x, float y)
    {
        // Screen rows run top down in a 1024-wide buffer, so GUI y becomes row 767 minus y; (301,
        // 463) reads row 304 at byte (304 * 1024 + 301) * 4.
        const std::size_t row = 767 - static_cast<std::size_t>(y);
        return &pixels[(row * 1024 + static_cast<std::size_t>(x)) * 4];
    };
    std::vector<BYTE> pixels = Screen();
    EXPECT_FALSE(outsideShows(pixels));
    // The thumbnail of icon 0, middle and just inside its corners.
    const float left = kIconX[0] + 16.0f;
    const float bottom = kIconY[0] + 13.0f;
    // The middle of the thumbnail, then points 2 units in from its lower-left and upper-right
    // corners.
    for (const auto& [x, y] : {std::pair{left + 85.0f, bottom + 60.0f},
                               {left + 2.0f, bottom + 2.0f},
                               {left + 167.0f, bottom + 117.0f}})
        EXPECT_TRUE(Near(at(pixels, x, y), kPicture, 12))
            << x << ", " << y << ": " << int(at(pixels, x, y)[2]) << " " << int(at(pixels, x, y)[1])
            << " " << int(at(pixels, x, y)[0]);

    OverThumbnail(0, true);
    ASSERT_TRUE(Guide().IsEnlarged());
    pixels = Screen();
    EXPECT_FALSE(outsideShows(pixels));
    // The middle and three corners of the enlarged picture, which spans x 202 to 837 and y 172 to
    // 647.
    for (const auto& [x, y] :
         {std::pair{520.0f, 410.0f}, {202.0f, 172.0f}, {837.0f, 647.0f}, {202.0f, 647.0f}})
        EXPECT_TRUE(Near(at(pixels, x, y), kPicture, 12))
            << x << ", " << y << ": " << int(at(pixels, x, y)[2]) << " " << int(at(pixels, x, y)[1])
            << " " << int(at(pixels, x, y)[0]);
}

TEST_F(StrategyGuideScreenTest, PageTurnsLeaveTheGuiPoolsAndTexturesAsTheyWere)
{
    // One chapter of two pages with four pictures each, named shot_1_0.png to shot_2_3.png by the
    // loop below.
    WriteGuide(TestSupport::GuideXml(TestSupport::NumberedGuide(1, 2, 4)));
    // Small pictures: every turn loads its page's textures again.
    TestSupport::Picture tiny;
    tiny.width = 8;
    tiny.height = 4;
    // 8 by 4 pixels of 4 bytes each, every byte 200.
    tiny.rgba.assign(8 * 4 * 4, 200);
    const TestSupport::Bytes png = TestSupport::MakePng(tiny, 6);
    for (int page = 1; page <= 2; ++page)
        for (int k = 0; k < 4; ++k)
            m_folder.WriteFile("install/extras/strategy_guide/screens/shot_" +
                                   std::to_string(page) + "_" + std::to_string(k) + ".png",
                               std::string(png.begin(), png.end()));
    Start();
    OpenGuide();
    Choose(0);
    // One Right and Left before the first count, so the first turn's loads are already in the
    // sizes.
    Right();
    Left();
    GUIManager& gui = *GUIManager::instance;
    TextureManager& textures = ShaderManager::instance->GetTextureManager();
    // Sizes of the window, button, label, check box, edit box and slider pools and of the texture
    // list.
    const auto sizes = [&]
    {
        return std::vector<std::size_t>{
            gui.GetWindows().GetList().size(),    gui.GetButtons().GetList().size(),
            gui.GetTextLabels().GetList().size(), gui.GetCheckBoxes().GetList().size(),
            gui.GetEditBoxes().GetList().size(),  gui.GetSliders().GetList().size(),
            textures.GetTextures().size()};
    };
    // Turned by the screen alone, so nothing else of the game changes the
    // pools meanwhile.
    const auto turn = [this](const char* arrow)
    {
        GUIButton& button = Find<GUIButton>(std::string(kInner) + arrow);
        // The arrow is marked clicked and the guide handler updated directly, so each page turns
        // without running a frame.
        button.SetClicked(true);
        Guide().Update();
        button.SetClicked(false);
    };
    const std::vector<std::size_t> before = sizes();
    // 250 round trips, 500 turns in all, end where they began; any growth per turn would show in
    // the counts.
    for (int i = 0; i < 250; ++i)
    {
        turn("arrow_right");
        turn("arrow_left");
    }
    EXPECT_EQ(Place(0, 0), Where());
    EXPECT_EQ(before, sizes());
}

} // namespace
