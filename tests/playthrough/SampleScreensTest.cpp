// What the player must answer in the sample, read back whole over the
// drawer's close-up: the give-item pop-up and the options lie on top, and
// nothing the game draws covers their buttons. And the pause a lost focus
// makes: the options come up as the pause screen, and closing them plays on.
// The diary and the map clear of the interface. And the whole playthrough at full
// screen, letterboxed and wide.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Window.h"
#include "framework/GameLogicBase.h"
#include "game/logic/GameLogic.h"
#include "game/logic/Inventory.h"
#include "game/logic/MiniGameDescription.h"
#include "game/logic/UI.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/Game.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/playthrough/PlayScript.h"
#include "tests/support/playthrough/PlaythroughDriver.h"
#include "tools/Sprite2D.h"

using TestSupport::Picture;
using TestSupport::PlaythroughDriver;

namespace
{

const std::filesystem::path kFolder = QM_PLAYTHROUGH_FOLDER;

// The recorded playthrough after the first line that starts with after
// (from its start when empty) up to and with the next line that starts with
// last: the player's own way to that point of the sample.
TestSupport::PlayScript PlayBetween(const std::string& after, const std::string& last)
{
    std::ifstream file(kFolder / "lantern_yard.play");
    std::ostringstream text;
    std::string line;
    bool started = after.empty();
    while (std::getline(file, line))
    {
        if (!started)
        {
            // Kept as blank lines, so a fault names the file's own line.
            started = line.rfind(after, 0) == 0;
            text << '\n';
            continue;
        }
        text << line << '\n';
        if (line.rfind(last, 0) == 0)
            return TestSupport::PlayScript::Parse(text.str(), "lantern_yard.play");
    }
    throw std::runtime_error("lantern_yard.play has no line \"" + last + "\" after \"" + after +
                             "\"");
}

TestSupport::PlayScript PlayUpTo(const std::string& last)
{
    return PlayBetween("", last);
}

// The sample started anew and played up to that line of the recorded
// playthrough: the fault of a step, or empty.
std::string StartAndPlayUpTo(PlaythroughDriver& driver, const std::string& last)
{
    driver.Install(std::filesystem::path(QM_SAMPLE_FOLDER));
    driver.Start();
    try
    {
        driver.Play(PlayUpTo(last), [](const std::string&, const Picture&) {});
    }
    catch (const TestSupport::PlayScriptError& error)
    {
        return error.what();
    }
    return {};
}

struct Box
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A control's rectangle in window pixels (rows from the top), a pixel in
// from each edge so that a shade on the edge does not count.
Box BoxOf(const PlaythroughDriver& driver, const ZephraEngine::GUIWindow& control)
{
    const ZephraEngine::Vector2 corner = control.GetAbsolutePosition();
    const ZephraEngine::Vector2 size = control.GetSize();
    Box box;
    driver.ToWindow(corner.x, corner.y + size.y, box.left, box.top);
    driver.ToWindow(corner.x + size.x, corner.y, box.right, box.bottom);
    return {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
}

// The share of the box's pixels that differ by more than a shade.
double DifferentShare(const Picture& a, const Picture& b, const Box& box)
{
    std::size_t different = 0;
    std::size_t all = 0;
    for (int y = box.top; y < box.bottom; ++y)
    {
        for (int x = box.left; x < box.right; ++x)
        {
            const std::uint8_t* first =
                a.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            const std::uint8_t* second =
                b.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            ++all;
            for (int channel = 0; channel < 3; ++channel)
            {
                if (std::abs(int(first[channel]) - int(second[channel])) > 8)
                {
                    ++different;
                    break;
                }
            }
        }
    }
    return all == 0 ? 1.0 : double(different) / double(all);
}

// The screen drawn again with windows hidden for the moment.
Picture ScreenWithout(PlaythroughDriver& driver,
                      const std::vector<ZephraEngine::GUIWindow*>& hidden)
{
    std::vector<bool> visible;
    for (ZephraEngine::GUIWindow* window : hidden)
    {
        visible.push_back(window->IsOwnVisible());
        window->SetVisible(false);
    }
    Picture picture = driver.Screenshot();
    for (std::size_t i = 0; i < hidden.size(); ++i)
        hidden[i]->SetVisible(visible[i]);
    return picture;
}

// The window that draws a layer: its GUI control, or its picture's.
ZephraEngine::GUIWindow& Window(const PlaythroughDriver& driver, const std::string& scene,
                                const std::string& path)
{
    const SceneTools::ScenePlayer* player = driver.FindScene(scene);
    const SceneTools::SceneLayer* layer = player != nullptr ? player->GetLayer(path) : nullptr;
    ZephraEngine::GUIWindow* window = nullptr;
    if (layer != nullptr)
        window = layer->GetControl() != nullptr  ? layer->GetControl()
                 : layer->GetSprite() != nullptr ? layer->GetSprite()->GetControl()
                                                 : nullptr;
    if (window == nullptr)
        throw std::runtime_error("no window of \"" + path + "\" in scene \"" + scene + "\"");
    return *window;
}

PlaythroughDriver::Options FullSize()
{
    PlaythroughDriver::Options options;
    options.width = 1024;
    options.height = 768;
    return options;
}

// Why a click on the layer could not be made (the layer under the mouse
// there), or empty when it was.
std::string ClickFault(PlaythroughDriver& driver, const std::string& scene, const std::string& path)
{
    try
    {
        driver.ClickLayer(scene, path);
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return {};
}

void Settle(PlaythroughDriver& driver, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
        driver.Tick();
}

void WriteOnFailure(const std::string& name, const Picture& picture)
{
    if (!::testing::Test::HasFailure())
        return;
    const TestSupport::Bytes png = TestSupport::MakePng(picture, 6);
    std::ofstream(std::filesystem::current_path() / ("screens_" + name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

} // namespace

TEST(SampleScreens, ThePopUpAndTheOptionsLieOverTheCloseUpWithTheirButtonsWhole)
{
    PlaythroughDriver driver(FullSize());
    ASSERT_EQ("", StartAndPlayUpTo(driver, "WaitVar _is_give_item_popup_window_show 1"));
    ASSERT_EQ("drawer_closeup", driver.Var("_current_scene"));
    TheGame::GUIGameUI& ui = *driver.Game().GetGameUI();
    // The pop-up has come in and rests; the cursor is out of the way.
    driver.Move(1000.0f, 380.0f);
    for (int frame = 0; frame < 60; ++frame)
        driver.Tick();

    {
        SCOPED_TRACE("the give-item pop-up");
        const Picture shown = driver.Screenshot();
        const Box button = BoxOf(
            driver, Window(driver, "inventory", "give_item_pop_up/window/background/close_button"));
        // All of play hidden but the inventory (its bar and pop-up): the
        // button's pixels stay as they were, so nothing of play lay over it.
        const SceneTools::ScenePlayer& inventory = *driver.FindScene("inventory");
        const ZephraEngine::GUIWindow* kept = inventory.GetSceneWindow();
        while (kept->GetParent() != ui.GetGameLogicUpper())
            kept = kept->GetParent();
        std::vector<ZephraEngine::GUIWindow*> play{ui.GetGameLogicBottom()};
        for (ZephraEngine::GUIWindow* child : ui.GetGameLogicUpper()->GetChildren())
            if (child != kept)
                play.push_back(child);
        EXPECT_GE(0.005, DifferentShare(shown, ScreenWithout(driver, play), button));
        // Without the pop-up the box shows something else: the button was seen.
        ZephraEngine::GUIWindow* popUp = &Window(driver, "inventory", "give_item_pop_up");
        EXPECT_LE(0.5, DifferentShare(shown, ScreenWithout(driver, {popUp}), button));
        WriteOnFailure("pop_up", shown);
    }

    {
        SCOPED_TRACE("the map waits while the pop-up is up");
        // Its button shows it waits; the intro's dialog before it disabled
        // it too, and the playthrough's map opened after that.
        ZephraEngine::GUIWindow& map = Window(driver, "ingame_ui", "left_part_parent/map_button");
        EXPECT_FALSE(map.IsEnabled());
        // A click on it all the same.
        const ZephraEngine::Vector2 centre = map.GetAbsolutePosition() + map.GetSize() * 0.5f;
        driver.Move(centre.x, centre.y);
        driver.Tick();
        driver.Down();
        driver.Tick();
        driver.Up();
        for (int frame = 0; frame < 30; ++frame)
            driver.Tick();
        EXPECT_NE("opened", driver.Var("_map_state"));
        EXPECT_EQ("1", driver.Var("_is_give_item_popup_window_show"));
        driver.Move(1000.0f, 380.0f);
        for (int frame = 0; frame < 30; ++frame)
            driver.Tick();
    }

    {
        SCOPED_TRACE("the options");
        driver.ClickLayer("gui_loaded", "menu_button/play/button_menu");
        driver.WaitVar("_engine_track_game_logic_menu", "track", 60);
        driver.Move(1000.0f, 380.0f);
        for (int frame = 0; frame < 60; ++frame)
            driver.Tick();
        const Picture shown = driver.Screenshot();
        const Box ok =
            BoxOf(driver, Window(driver, "gui_loaded", "window_options/controls/button_0"));
        EXPECT_GE(0.005, DifferentShare(shown,
                                        ScreenWithout(driver, {ui.GetGameLogicBottom(),
                                                               ui.GetGameLogicUpper()}),
                                        ok));
        ZephraEngine::GUIWindow* options = &Window(driver, "gui_loaded", "window_options");
        EXPECT_LE(0.5, DifferentShare(shown, ScreenWithout(driver, {options}), ok));
        WriteOnFailure("options", shown);
    }

    {
        SCOPED_TRACE("the map after the main menu");
        // Left while the pop-up held the map back: back in play, with the
        // pop-up gone, its button takes a click again.
        driver.ClickLayer("gui_loaded", "window_options/controls/button_3");
        driver.WaitVar("_engine_game_logic_state", "loading", 60);
        Settle(driver, 30);
        driver.ClickLayer("main_menu_loaded_mn", "window_main_menu/controls/button_play");
        driver.WaitVar("_engine_game_logic_state", "game", 1200);
        Settle(driver, 30);
        ASSERT_EQ("", driver.Var("_is_give_item_popup_window_show"));
        EXPECT_TRUE(Window(driver, "ingame_ui", "left_part_parent/map_button").IsEnabled());
        driver.ClickLayer("ingame_ui", "left_part_parent/map_button");
        driver.WaitVar("_map_state", "opened", 60);
    }
    driver.Stop();
}

// The open diary and the open map lie clear of the interface's panels and
// the bar: a frame over their corners cuts the buttons and captions the
// player needs.
TEST(SampleScreens, TheOpenDiaryAndMapLeaveTheInterfacesControlsWhole)
{
    const auto rect = [](const ZephraEngine::GUIWindow& window)
    {
        const ZephraEngine::Vector2 corner = window.GetAbsolutePosition();
        const ZephraEngine::Vector2 size = window.GetSize();
        return std::array<float, 4>{corner.x, corner.y, corner.x + size.x, corner.y + size.y};
    };
    const struct
    {
        const char* screen;
        const char* scene;
        const char* frame;
    } windows[] = {
        {"Screenshot diary", "diary", "book/cover"},
        {"Screenshot map", "map", "root_container/paper"},
    };
    const struct
    {
        const char* scene;
        const char* path;
    } controls[] = {
        {"ingame_ui", "left_part_parent"},
        {"ingame_ui", "right_part_parent"},
        {"inventory", "inventory/slots_parent/slots_slide_parent/strip"},
    };
    for (const auto& window : windows)
    {
        SCOPED_TRACE(window.scene);
        PlaythroughDriver driver({});
        ASSERT_EQ("", StartAndPlayUpTo(driver, window.screen));
        const std::array<float, 4> frame = rect(Window(driver, window.scene, window.frame));
        for (const auto& control : controls)
        {
            const std::array<float, 4> other = rect(Window(driver, control.scene, control.path));
            const bool apart = frame[2] <= other[0] || other[2] <= frame[0] ||
                               frame[3] <= other[1] || other[3] <= frame[1];
            EXPECT_TRUE(apart) << control.path << " lies under the " << window.scene << ": ("
                               << other[0] << ", " << other[1] << ")-(" << other[2] << ", "
                               << other[3] << ") vs (" << frame[0] << ", " << frame[1] << ")-("
                               << frame[2] << ", " << frame[3] << ")";
        }
        driver.Stop();
    }
}

TEST(SampleScreens, BackdropsTakeTheClicksAndTheBottomStripLeavesThePanelSeen)
{
    PlaythroughDriver driver(FullSize());
    // The welcome window's backdrop lies over the interface's own buttons:
    // without them the screen looks the same.
    ASSERT_EQ("", StartAndPlayUpTo(driver, "Screenshot welcome"));
    Settle(driver, 60);
    {
        const Picture shown = driver.Screenshot();
        for (const char* button : {"menu_screen/button_guide", "menu_screen/button_credits"})
        {
            ZephraEngine::GUIWindow& window = Window(driver, "gui_loaded", button);
            EXPECT_GE(0.005, DifferentShare(shown, ScreenWithout(driver, {&window}),
                                            BoxOf(driver, window)))
                << button;
        }
        WriteOnFailure("welcome", shown);
    }

    // The panel's buttons beside the bottom strip: hiding the strip leaves
    // their pixels as they were, so it lay over none of them.
    const char* const kLeftButtons[] = {"left_part_parent/map_button",
                                        "left_part_parent/diary_ui_parent/book_selection"};
    const auto expectPanelSeen =
        [&driver](ZephraEngine::GUIWindow& strip, const std::vector<std::string>& buttons)
    {
        const Picture shown = driver.Screenshot();
        const Picture without = ScreenWithout(driver, {&strip});
        for (const std::string& button : buttons)
            EXPECT_GE(0.005, DifferentShare(shown, without,
                                            BoxOf(driver, Window(driver, "ingame_ui", button))))
                << button;
        WriteOnFailure("bottom_strip", shown);
    };

    const char* const kHint =
        "right_part_parent/hint_skip_button_parent/hint_button_parent/hint_button";
    {
        SCOPED_TRACE("the diary");
        driver.Play(PlayBetween("Screenshot welcome", "Screenshot yard"),
                    [](const std::string&, const Picture&) {});
        driver.ClickLayer("ingame_ui", kLeftButtons[1]);
        driver.WaitVar("_diary_state-diary", "opened", 60);
        Settle(driver, 30);
        expectPanelSeen(Window(driver, "diary", "book/cover"),
                        {kLeftButtons[0], kLeftButtons[1], kHint});
        driver.ClickLayer("diary", "book/close_button");
        driver.WaitVar("_diary_state-diary", "closed", 60);
    }

    {
        SCOPED_TRACE("the lamps' banner and the inventory bar");
        driver.Play(PlayBetween("Screenshot yard", "WaitVar _current_scene bench_closeup"),
                    [](const std::string&, const Picture&) {});
        const auto& logic =
            dynamic_cast<const TheGame::GameLogic&>(*driver.Game().GetCurrentGameLogic());
        const TheGame::Inventory& bar = *logic.GetInventory();
        TheGame::MiniGameDescription& banner = logic.GetUI()->GetDescription();
        // One goes before the other comes: never both out at once.
        int both = 0;
        for (int frame = 0; frame < 90; ++frame)
        {
            driver.Tick();
            if (bar.GetShowing() > 0.0f && banner.GetContainer().IsVisible())
                ++both;
        }
        EXPECT_EQ(0, both);
        ASSERT_TRUE(banner.GetContainer().IsVisible());
        // The description starts inside the frame, with the panel's fill
        // left of it.
        const ZephraEngine::GUITextLabel& text = banner.GetDescriptionLabel();
        const ZephraEngine::Vector2 corner = text.GetAbsolutePosition();
        int x = 0;
        int y = 0;
        driver.ToWindow(corner.x - 4.0f, corner.y + text.GetSize().y * 0.5f, x, y);
        const Picture seen = driver.Screenshot();
        const std::uint8_t* fill =
            seen.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        EXPECT_EQ((std::array<int, 3>{230, 215, 170}),
                  (std::array<int, 3>{fill[0], fill[1], fill[2]}));
        expectPanelSeen(
            banner.GetContainer(),
            {kLeftButtons[0], kLeftButtons[1],
             "right_part_parent/hint_skip_button_parent/skip_button_parent/skip_button"});
    }

    {
        SCOPED_TRACE("the options in play");
        driver.Play(PlayBetween("WaitVar _current_scene bench_closeup",
                                "WaitVar _engine_game_logic_state pause"),
                    [](const std::string&, const Picture&) {});
        Settle(driver, 30);
        // Their backdrop takes the mouse over the menu button and the panel.
        EXPECT_THAT(ClickFault(driver, "gui_loaded", "menu_button/play/button_menu"),
                    ::testing::HasSubstr("window_options/shade"));
        EXPECT_THAT(ClickFault(driver, "ingame_ui", kLeftButtons[0]),
                    ::testing::HasSubstr("window_options/shade"));
    }

    {
        SCOPED_TRACE("the shop's search list");
        driver.Play(
            PlayBetween("WaitVar _engine_game_logic_state pause", "WaitVar _current_scene shop"),
            [](const std::string&, const Picture&) {});
        Settle(driver, 60);
        const auto& logic =
            dynamic_cast<const TheGame::GameLogic&>(*driver.Game().GetCurrentGameLogic());
        expectPanelSeen(*logic.GetUI()->GetListContainer(),
                        {kLeftButtons[0], kLeftButtons[1], kHint});
    }

    {
        SCOPED_TRACE("the final credits");
        driver.Play(PlayBetween("WaitVar _current_scene shop", "WaitVar _is_in_credits_wnd final"),
                    [](const std::string&, const Picture&) {});
        Settle(driver, 30);
        // Their veil lies over the finished location's panel in the lower
        // left corner.
        ZephraEngine::GUIWindow& veil = Window(driver, "gui_loaded", "window_credits/shade");
        Box corner;
        driver.ToWindow(10.0f, 150.0f, corner.left, corner.top);
        driver.ToWindow(170.0f, 10.0f, corner.right, corner.bottom);
        const Picture shown = driver.Screenshot();
        EXPECT_LE(0.5, DifferentShare(shown, ScreenWithout(driver, {&veil}), corner));
        WriteOnFailure("credits", shown);
    }
    driver.Stop();
}

TEST(SampleScreens, ATravelShowsOnlyPlaysOwnButtonsAndTakesNoneOfThem)
{
    PlaythroughDriver driver(FullSize());
    ASSERT_EQ("", StartAndPlayUpTo(driver, "WaitVar _fullscreen_video_state stopped"));
    driver.ClickLayer("yard", "door");
    ZephraEngine::GUIWindow& credits = Window(driver, "gui_loaded", "menu_screen/button_credits");
    ZephraEngine::GUIWindow& guide = Window(driver, "gui_loaded", "menu_screen/button_guide");
    ZephraEngine::GUIWindow& menu = Window(driver, "gui_loaded", "menu_button/play/button_menu");
    int loading = 0;
    int open = 0;
    for (int frame = 0; frame < 1200; ++frame)
    {
        driver.Tick();
        if (driver.Var("_engine_game_logic_state") == "loading")
        {
            ++loading;
            if (credits.IsEnabled() || guide.IsEnabled() || menu.IsEnabled())
                ++open;
        }
        else if (driver.Var("_current_scene") == "shop" &&
                 driver.Var("_engine_game_logic_state") == "game")
            break;
    }
    ASSERT_EQ("shop", driver.Var("_current_scene"));
    EXPECT_LT(0, loading) << "the travel was not seen";
    EXPECT_EQ(0, open);
    // Play's own button comes back with the new place.
    Settle(driver, 10);
    EXPECT_TRUE(menu.IsEnabled());
    EXPECT_FALSE(credits.IsVisible() && credits.IsEnabled());
    driver.Stop();
}

// The options window in play as it stands: on screen or not, the volume
// sliders' ticks and the check boxes.
struct OptionsSeen
{
    bool up = false;
    std::array<std::uint32_t, 4> ticks{};
    std::array<bool, 3> boxes{};
};

OptionsSeen SeeOptions(const PlaythroughDriver& driver)
{
    const auto control = [&driver](const char* name)
    { return &Window(driver, "gui_loaded", std::string("window_options/controls/") + name); };
    OptionsSeen seen;
    const char* sliders[] = {"slider_music", "slider_environment", "slider_sound", "slider_voice"};
    for (std::size_t i = 0; i < seen.ticks.size(); ++i)
        seen.ticks[i] = dynamic_cast<ZephraEngine::GUISlider&>(*control(sliders[i])).GetTick();
    const char* boxes[] = {"fullscreen_check_box", "widescreen_check_box",
                           "custom_cursor_check_box"};
    for (std::size_t i = 0; i < seen.boxes.size(); ++i)
        seen.boxes[i] = dynamic_cast<ZephraEngine::GUICheckBox&>(*control(boxes[i])).IsChecked();
    // Hidden, the window lies far above the screen.
    seen.up = control(sliders[0])->GetAbsolutePosition().y < 768.0f;
    return seen;
}

TEST(SamplePause, ALostFocusShowsTheOptionsAsThePauseAndClosingThemPlaysOn)
{
    PlaythroughDriver driver({});
    ASSERT_EQ("", StartAndPlayUpTo(driver, "WaitVar _current_dialog_phrase \"\""));
    const GameFramework::GameLogicBase& logic = *driver.Game().GetCurrentGameLogic();
    ASSERT_EQ(GameFramework::GameLogicBase::kRunning, logic.GetStatus());

    // Another program takes the focus for a while, then gives it back. The
    // game waits in the background with the last frame it drew.
    driver.QueueFocus(false);
    std::optional<OptionsSeen> firstDrawn;
    for (int frame = 0; frame < 3; ++frame)
    {
        driver.Tick();
        const OptionsSeen seen = SeeOptions(driver);
        if (!firstDrawn && seen.up && driver.Game().WasFrameDrawn())
            firstDrawn = seen;
    }
    EXPECT_EQ(GameFramework::GameLogicBase::kPaused, logic.GetStatus());
    ASSERT_TRUE(firstDrawn.has_value()) << "no pause drawn in the background";
    driver.QueueFocus(true);
    driver.WaitVar("_engine_track_game_logic_menu", "track", 60);
    EXPECT_EQ("pause", driver.Var("_engine_game_logic_state"));
    EXPECT_EQ(GameFramework::GameLogicBase::kPaused, logic.GetStatus());
    // It showed the settings in force from its first frame.
    const OptionsSeen settings = SeeOptions(driver);
    EXPECT_NE(0u, settings.ticks[0]);
    EXPECT_EQ(settings.ticks, firstDrawn->ticks);
    EXPECT_EQ(settings.boxes, firstDrawn->boxes);

    driver.ClickLayer("gui_loaded", "window_options/controls/button_0");
    driver.WaitVar("_engine_game_logic_state", "game", 60);
    driver.Tick();
    EXPECT_EQ(GameFramework::GameLogicBase::kRunning, logic.GetStatus());
    EXPECT_EQ("", driver.Var("_engine_track_game_logic_menu"));
    driver.Stop();
}

// The whole recorded playthrough at a full screen of another shape than the
// picture: every click goes through the letterbox (4:3) or the stretch (wide
// screen) and must still land on what is seen on top.
struct FullScreen
{
    const char* name;
    bool wideScreen;
};

void PrintTo(const FullScreen& screen, std::ostream* out)
{
    *out << screen.name;
}

class SampleScreensFullScreen : public ::testing::TestWithParam<FullScreen>
{
};

TEST_P(SampleScreensFullScreen, ThePlaythroughClicksWhatItSeesAt1280x800)
{
    PlaythroughDriver::Options options;
    options.width = 1280;
    options.height = 800;
    options.desktopWidth = 1280;
    options.desktopHeight = 800;
    options.fullScreen = true;
    options.wideScreen = GetParam().wideScreen;
    PlaythroughDriver driver(options);
    ASSERT_EQ("", StartAndPlayUpTo(driver, "WaitVar _engine_game_exit 1"));
    const ZephraEngine::Window& window = *ZephraEngine::Window::instance;
    EXPECT_TRUE(window.IsFullScreen());
    EXPECT_EQ(GetParam().wideScreen, window.IsWideScreen());
    EXPECT_TRUE(window.IsDesktopWider());
}

INSTANTIATE_TEST_SUITE_P(SampleScreens, SampleScreensFullScreen,
                         ::testing::Values(FullScreen{"letterboxed", false},
                                           FullScreen{"wide", true}),
                         [](const ::testing::TestParamInfo<FullScreen>& info)
                         { return std::string(info.param.name); });

// Once the key has opened the chest, its lock is gone from the picture and
// from the clicks: the open chest shows no keyhole over its light.
TEST(SampleScreens, TheOpenedChestKeepsNoLock)
{
    PlaythroughDriver driver(FullSize());
    ASSERT_EQ("", StartAndPlayUpTo(driver, "WaitVar _fullscreen_video_state stopped"));
    Settle(driver, 60);
    ZephraEngine::GUIWindow& lock = Window(driver, "yard", "chest_lock");
    EXPECT_FALSE(lock.IsEnabled());
    const Picture shown = driver.Screenshot();
    EXPECT_GE(0.005, DifferentShare(shown, ScreenWithout(driver, {&lock}), BoxOf(driver, lock)));
    WriteOnFailure("opened_chest", shown);
    driver.Stop();
}
