/*
 * Tests the options window in the main menu and in the in-game menu. Each fixture test starts the
 * sample game at its menu, writes a command into a scene variable (1 to open, then ok, cancel or
 * default), runs frames, and inspects the slider and check box controls under
 * window_options/controls, the sound catalogue's group volumes and the Config flags. Static
 * helpers of GameHandlerOptionsWindow are checked alone for the volume-to-tick mapping and the
 * wide-screen rule. The menu window holds display and cursor changes until ok, while the in-game
 * window applies each change at once.
 */
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUISlider.h"
#include "engine/platform/Window.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/GameHandlerOptionsWindow.h"
#include "game/shell/GameMainMenu.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/InterfaceSceneXml.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

using TheGame::GameHandlerOptionsWindow;
using ZephraEngine::Config;
using ZephraEngine::GUICheckBox;
using ZephraEngine::GUISlider;

namespace
{

// Scene variables the options windows watch; writing 1 opens a window, and while it is open the
// tests expect the value "track".
constexpr const char* kMenuCommand = "_engine_track_main_menu_options";
constexpr const char* kGameCommand = "_engine_track_game_logic_menu";

// The sample game started straight at its menu (no logos), with a player.
class OptionsFixture : public GameTests::GameFixture
{
protected:
    void StartAtMenu()
    {
        // The skip file must exist before Start so the game starts straight at the menu; the two
        // frames let the menu load.
        std::ofstream(OwnInstall() / "data/ui/skip_menus.txt") << "1";
        Start();
        Frames(2);
    }

    SceneTools::SceneVariableManager& Vars() const { return m_game->GetVariables(); }
    std::string Var(const char* name) const { return Vars().GetVar(name); }
    GameTools::SoundCatalogue& Sounds() const { return *m_game->GetSoundCatalogue(); }
    // The name must be one the catalogue holds, since the found group is dereferenced directly.
    float Group(const std::string& name) const
    {
        return Sounds().GetGroup(Sounds().FindGroup(name))->volume;
    }
    float GuiGroup() const { return Sounds().GetGroup(Sounds().GetGuiGroup())->volume; }

    // A dynamic_cast to a reference throws std::bad_cast when the control at the path is of
    // another type, which fails the test.
    template <typename Control>
    Control& MenuControl(const std::string& name) const
    {
        return dynamic_cast<Control&>(
            *m_game->GetMainMenu()->GetLayerSprite("window_options/controls/" + name).GetControl());
    }
    template <typename Control>
    Control& GameControl(const std::string& name) const
    {
        return dynamic_cast<Control&>(
            *m_game->GetGameUI()->GetLayerSprite("window_options/controls/" + name).GetControl());
    }

    void Command(const char* variable, const char* value, int frames = 1)
    {
        Vars().SetVar(variable, value);
        Frames(frames);
    }

    // A pending video-mode update shows as g_update_video_mode being false, so this reports 1
    // while one waits and 0 otherwise; ClearUpdateRequest sets the flag back to true.
    static std::int32_t UpdateRequests()
    {
        return Config::instance->GetBool("g_update_video_mode") ? 0 : 1;
    }
    static void ClearUpdateRequest()
    {
        Config::instance->SetCommandFlag("g_update_video_mode", true);
    }

    // The settings file lies beside the user folder; it is read whole so tests can search it for
    // saved keys.
    std::string SettingsFile() const
    {
        std::ifstream ini(UserFolder().parent_path() / "Quillmora Vostrand Marnith Edition.ini");
        return std::string((std::istreambuf_iterator<char>(ini)), {});
    }

    // Down on the control's middle (GUI coordinates, origin lower left).
    void Press(const ZephraEngine::GUIWindow& control, bool down)
    {
        const ZephraEngine::Vector2 at = control.GetAbsolutePosition();
        const int x = static_cast<int>(at.x + control.GetSize().x * 0.5f);
        // The flip is taken against a fixed height of 768.
        const int y = 768 - static_cast<int>(at.y + control.GetSize().y * 0.5f);
        // The motion event moves the pointer over the control first, so the button event lands on
        // it.
        TestSupport::PushMotion(WindowId(), x, y, 0, 0);
        TestSupport::PushButton(WindowId(), SDL_BUTTON_LEFT, down, x, y);
        Frames(1);
    }
};

class OptionsTest : public OptionsFixture
{
};

class GameLogicMenuTest : public OptionsFixture
{
};

TEST(OptionsWindowRules, TicksAndWideScreen)
{
    // Volumes map to thousandths by truncation: 0.7f lies just below 0.7 and gives 699, values
    // above 1 clamp to 1000, and negatives, NaN and even infinity give 0.
    const std::pair<float, std::uint32_t> ticks[] = {
        {0.437f, 437},
        {0.7f, 699},
        {1.0f, 1000},
        {1.5f, 1000},
        {0.0f, 0},
        {-0.2f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& [volume, tick] : ticks)
    {
        SCOPED_TRACE(volume);
        EXPECT_EQ(tick, GameHandlerOptionsWindow::VolumeToTick(volume));
    }
    // A mode is width x height x depth; wide screen is offered only for a well-formed mode with
    // positive sizes whose aspect differs from the desktop's, so 1024x768 is refused on a 4:3
    // desktop but offered on 16:10 and 16:9.
    const struct
    {
        const char* mode;
        float desktopAspect;
        bool offered;
    } modes[] = {
        {"1024x768x32", 4.0f / 3.0f, false}, {"1024x768x32", 16.0f / 10.0f, true},
        {"1024x768x32", 16.0f / 9.0f, true}, {"1024x0x32", 16.0f / 10.0f, false},
        {"0x768x32", 16.0f / 10.0f, false},  {"-1024x768x32", 16.0f / 10.0f, false},
        {"abc", 16.0f / 10.0f, false},       {"1024", 16.0f / 10.0f, false},
        {"", 16.0f / 10.0f, false},
    };
    for (const auto& mode : modes)
    {
        SCOPED_TRACE(mode.mode);
        EXPECT_EQ(mode.offered,
                  GameHandlerOptionsWindow::IsWideScreenAvailable(mode.mode, mode.desktopAspect));
    }
}

TEST_F(OptionsTest, OpeningShowsTheVolumesAndTheSlidersSetThemBeyondOneTick)
{
    StartAtMenu();
    Command(kMenuCommand, "1");
    EXPECT_EQ("track", Var(kMenuCommand));
    GUISlider& music = MenuControl<GUISlider>("slider_music");
    // 1001 ticks span 0 to 1000 inclusive, one per thousandth of volume.
    EXPECT_EQ(1001u, music.GetTickCount());
    EXPECT_EQ(30u, music.GetStep());
    // 0.7 as a float lies below 0.7: tick 699, which changes no group.
    EXPECT_EQ(699u, music.GetTick());
    // The extra frames show that the slider sitting at 699 does not pull the groups down to 0.699.
    Frames(2);
    EXPECT_FLOAT_EQ(0.7f, Group("music"));
    EXPECT_FLOAT_EQ(0.7f, Group("voices"));

    // A tick within one of the tick the current volume maps to is ignored: 438 after 437 leaves
    // 0.437, while 439 is two away and applies.
    music.SetTick(437);
    Frames(1);
    EXPECT_FLOAT_EQ(0.437f, Group("music"));
    music.SetTick(438);
    Frames(1);
    EXPECT_FLOAT_EQ(0.437f, Group("music"));
    music.SetTick(439);
    Frames(1);
    EXPECT_FLOAT_EQ(0.439f, Group("music"));

    // The sound slider drives both the sounds group and the GUI group but leaves environment
    // alone.
    MenuControl<GUISlider>("slider_sound").SetTick(250);
    Frames(1);
    EXPECT_FLOAT_EQ(0.25f, Group("sounds"));
    EXPECT_FLOAT_EQ(0.25f, GuiGroup());
    EXPECT_FLOAT_EQ(0.7f, Group("environment"));
}

TEST_F(OptionsTest, AHeldThumbPlaysItsPreviewAndReleaseStopsIt)
{
    StartAtMenu();
    Command(kMenuCommand, "1", 2);
    // GetToddler gives the slider's thumb button, which Press clicks.
    const ZephraEngine::GUIButton* thumb = MenuControl<GUISlider>("slider_voice").GetToddler();
    ASSERT_NE(nullptr, thumb);
    Press(*thumb, true);
    // One more frame lets the preview sound start.
    Frames(1);
    EXPECT_EQ(GameTools::SoundCatalogue::SOUND_PLAYING,
              Sounds().GetSoundState("sounds/voice_volume_slider"));
    EXPECT_NE(GameTools::SoundCatalogue::SOUND_PLAYING,
              Sounds().GetSoundState("sounds/music_volume_slider"));
    // Press already runs one frame, and the release must stop the preview within it.
    Press(*thumb, false);
    EXPECT_EQ(GameTools::SoundCatalogue::SOUND_STOPPED,
              Sounds().GetSoundState("sounds/voice_volume_slider"));
}

TEST_F(OptionsTest, OkAppliesTheDisplayOnceCancelRestoresDefaultReturnsToTrack)
{
    StartAtMenu();
    Config& config = *Config::instance;
    // Starting with no pending update lets UpdateRequests count only what this test causes.
    ClearUpdateRequest();
    ASSERT_FALSE(config.IsFullScreen());

    // Unchanged: ok requests nothing but saves the cursor choice.
    Command(kMenuCommand, "1");
    MenuControl<GUICheckBox>("custom_cursor_check_box").SetChecked(false);
    // With the display unchanged, ok requests no video-mode update but still stores the cursor
    // choice.
    Command(kMenuCommand, "ok");
    EXPECT_EQ("", Var(kMenuCommand));
    EXPECT_EQ(0, UpdateRequests());
    EXPECT_EQ("0", config.GetValue("ui_custom_cursors"));

    // Full screen and a volume changed, then cancelled.
    Command(kMenuCommand, "1");
    MenuControl<GUICheckBox>("fullscreen_check_box").SetChecked(true);
    MenuControl<GUICheckBox>("custom_cursor_check_box").SetChecked(true);
    MenuControl<GUISlider>("slider_music").SetTick(100);
    Frames(1);
    EXPECT_FLOAT_EQ(0.1f, Group("music"));
    // Cancel restores the volumes and drops the check box changes, requesting no update.
    Command(kMenuCommand, "cancel");
    EXPECT_EQ("", Var(kMenuCommand));
    EXPECT_FLOAT_EQ(0.7f, Group("music"));
    EXPECT_FALSE(config.IsFullScreen());
    EXPECT_EQ(0, UpdateRequests());
    EXPECT_EQ("0", config.GetValue("ui_custom_cursors"));

    // Defaults: the volumes at once, the rest waits for ok.
    Command(kMenuCommand, "1");
    MenuControl<GUISlider>("slider_environment").SetTick(50);
    Frames(1);
    // Default resets the volumes at once and ticks full screen and custom cursors in the boxes,
    // but Config keeps its values until ok and the window stays open.
    Command(kMenuCommand, "default");
    EXPECT_EQ("track", Var(kMenuCommand));
    EXPECT_FLOAT_EQ(0.7f, Group("environment"));
    EXPECT_TRUE(MenuControl<GUICheckBox>("fullscreen_check_box").IsChecked());
    EXPECT_TRUE(MenuControl<GUICheckBox>("custom_cursor_check_box").IsChecked());
    EXPECT_FALSE(config.IsFullScreen());
    EXPECT_EQ("0", config.GetValue("ui_custom_cursors"));
    // Wide screen is offered once full screen is ticked; the adapter has no
    // wide full-screen mode to restart in.
    Frames(1);
    EXPECT_TRUE(MenuControl<GUICheckBox>("widescreen_check_box").IsOwnEnabled());
    MenuControl<GUICheckBox>("widescreen_check_box").SetChecked(false);
    Command(kMenuCommand, "ok");
    EXPECT_TRUE(config.IsFullScreen());
    EXPECT_FALSE(config.IsWideScreen());
    // Ok with full screen changed requests exactly one video-mode update.
    EXPECT_EQ(1, UpdateRequests());
    EXPECT_EQ("1", config.GetValue("ui_custom_cursors"));

    // The settings file holds it for the next start (the test adapter has
    // no full-screen mode to start in).
    EXPECT_NE(std::string::npos, SettingsFile().find("v_fullscreen 1"));
    EXPECT_NE(std::string::npos, SettingsFile().find("ui_custom_cursors 1"));
}

TEST_F(OptionsTest, WideScreenIsOfferedOnlyInFullScreenOnAnotherAspect)
{
    // Each desktop is described to both the display and the Direct3D 8 layers before the game
    // starts, so each start sees that desktop.
    const struct
    {
        const char* label;
        int width, height;
        bool fullScreen;
        bool offered;
    } desktops[] = {
        {"4:3 desktop", 1024, 768, true, false},
        {"16:10 desktop", 1920, 1200, true, true},
        {"16:10 desktop, windowed", 1920, 1200, false, false},
    };
    for (const auto& desktop : desktops)
    {
        SCOPED_TRACE(desktop.label);
        m_desktop.width = desktop.width;
        m_desktop.height = desktop.height;
        m_adapter.desktop = {static_cast<UINT>(desktop.width), static_cast<UINT>(desktop.height),
                             60, D3DFMT_X8R8G8B8};
        compat::SetDisplayDescription(&m_desktop);
        compat::SetD3D8DisplayDescription(&m_adapter);
        StartAtMenu();
        Command(kMenuCommand, "1");
        MenuControl<GUICheckBox>("fullscreen_check_box").SetChecked(desktop.fullScreen);
        MenuControl<GUICheckBox>("widescreen_check_box").SetChecked(true);
        Frames(1);
        GUICheckBox& wide = MenuControl<GUICheckBox>("widescreen_check_box");
        EXPECT_EQ(desktop.offered, wide.IsOwnEnabled());
        // A box that is not offered must also end unchecked, even though it was set.
        if (!desktop.offered)
        {
            EXPECT_FALSE(wide.IsChecked());
        }
        // Dropping the game lets the next iteration start a new one on the next desktop.
        m_game.reset();
    }
}

TEST_F(OptionsTest, AWindowChangeOfItsOwnSyncsTheBoxes)
{
    StartAtMenu();
    Command(kMenuCommand, "1");
    MenuControl<GUICheckBox>("fullscreen_check_box").SetChecked(true);
    Frames(1);
    // The test expects that after v_window_change_mode is set false, the next frame brings both
    // boxes back to the windowed state.
    Config::instance->SetCommandFlag("v_window_change_mode", false);
    Frames(1);
    EXPECT_FALSE(MenuControl<GUICheckBox>("fullscreen_check_box").IsChecked());
    EXPECT_FALSE(MenuControl<GUICheckBox>("widescreen_check_box").IsChecked());
}

TEST_F(OptionsTest, TheMenuWindowRebindsAfterTheMenuReloads)
{
    StartAtMenu();
    // While the menu is destroyed the command stays at "1", unhandled.
    Command("_engine_destroy_main_menu", "1");
    // Nothing to act on while the menu is gone.
    Command(kMenuCommand, "1");
    EXPECT_EQ("1", Var(kMenuCommand));
    // Two frames rebuild the menu and open the window on its new controls, which the slider then
    // drives.
    Command("_engine_create_main_menu", "1", 2);
    EXPECT_EQ("track", Var(kMenuCommand));
    MenuControl<GUISlider>("slider_music").SetTick(200);
    Frames(1);
    EXPECT_FLOAT_EQ(0.2f, Group("music"));
}

TEST_F(OptionsTest, AMissingControlAbortsWithItsPath)
{
    OwnInstall();
    const std::filesystem::path scene = OwnInstall() / "data/ui/main_menu_loaded_mn.xml";
    std::string text;
    {
        std::ifstream in(scene);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Renaming the button_2 element removes the control the window looks up; 10 and 11 are the
    // lengths of "<button_2 " and "</button_2>".
    const std::string::size_type at = text.find("<button_2 ");
    ASSERT_NE(std::string::npos, at);
    text.replace(at, 10, "<button_9 ");
    text.replace(text.find("</button_2>"), 11, "</button_9>");
    std::ofstream(scene, std::ios::trunc) << text;
    Start();
    // The failed lookup must surface as a FatalError on the first frame, naming the full layer
    // path.
    try
    {
        Frames(1);
        ADD_FAILURE() << "no abort";
    }
    catch (const ZephraEngine::FatalError& error)
    {
        EXPECT_EQ(L"GUI: Cannot find layer 'window_options/controls/button_2'!",
                  error.GetMessageText());
    }
}

TEST_F(GameLogicMenuTest, AMissingControlAbortsWithItsPath)
{
    // The replacement interface scene must lack the wide-screen box, as the error checked below
    // names it.
    std::ofstream(OwnInstall() / "data/ui/gui_loaded.xml", std::ios::trunc)
        << TestSupport::InterfaceSceneXml("widescreen_check_box").Text();
    Start();
    try
    {
        Frames(1);
        ADD_FAILURE() << "no abort";
    }
    catch (const ZephraEngine::FatalError& error)
    {
        EXPECT_EQ(L"GUI: Cannot find layer 'window_options/controls/widescreen_check_box'!",
                  error.GetMessageText());
    }
}

TEST_F(GameLogicMenuTest, BindsOnceTheInterfaceIsReadyAndAppliesEveryChangeAtOnce)
{
    StartAtMenu();
    Config& config = *Config::instance;
    ClearUpdateRequest();
    Command(kGameCommand, "1");
    EXPECT_EQ("track", Var(kGameCommand));

    // A click on the full-screen box requests the change and saves it.
    Press(GameControl<GUICheckBox>("fullscreen_check_box"), true);
    Press(GameControl<GUICheckBox>("fullscreen_check_box"), false);
    EXPECT_TRUE(GameControl<GUICheckBox>("fullscreen_check_box").IsChecked());
    EXPECT_TRUE(config.IsFullScreen());
    EXPECT_EQ(1, UpdateRequests());
    ClearUpdateRequest();
    GameControl<GUISlider>("slider_music").SetTick(300);
    Frames(1);
    EXPECT_FLOAT_EQ(0.3f, Group("music"));

    // Cancel asks for the display back and restores the volumes.
    Command(kGameCommand, "cancel");
    EXPECT_EQ("", Var(kGameCommand));
    EXPECT_FALSE(config.IsFullScreen());
    EXPECT_EQ(1, UpdateRequests());
    EXPECT_FLOAT_EQ(0.7f, Group("music"));

    // Ok only closes.
    ClearUpdateRequest();
    Command(kGameCommand, "1");
    Command(kGameCommand, "ok");
    EXPECT_EQ("", Var(kGameCommand));
    EXPECT_EQ(0, UpdateRequests());

    // After a restart full screen stays off, so the restored state from cancel was saved.
    Restart();
    EXPECT_FALSE(Config::instance->IsFullScreen());
}

TEST_F(GameLogicMenuTest, DefaultSetsEverythingAndSavesAtOnce)
{
    StartAtMenu();
    Config& config = *Config::instance;
    ClearUpdateRequest();
    // Custom cursors are turned off first so that default's effect on them shows.
    config.SetValue("ui_custom_cursors", "0");
    Command(kGameCommand, "1");
    GameControl<GUISlider>("slider_voice").SetTick(10);
    Frames(1);
    // In game, default applies volumes, full screen and cursors to Config and the settings file at
    // once; the voice volume of 0.7 reads back as tick 699.
    Command(kGameCommand, "default");
    EXPECT_EQ("track", Var(kGameCommand));
    EXPECT_FLOAT_EQ(0.7f, Group("voices"));
    EXPECT_EQ(699u, GameControl<GUISlider>("slider_voice").GetTick());
    EXPECT_TRUE(config.IsFullScreen());
    EXPECT_EQ(1, UpdateRequests());
    EXPECT_EQ("1", config.GetValue("ui_custom_cursors"));
    EXPECT_NE(std::string::npos, SettingsFile().find("v_fullscreen 1"));
    EXPECT_NE(std::string::npos, SettingsFile().find("ui_custom_cursors 1"));
}

} // namespace
