#include "sample/SampleMenuContent.h"

#include <cstdint>

#include "sample/SampleButtons.h"
#include "sample/SampleExtrasContent.h"
#include "sample/SampleFiles.h"
#include "sample/SampleOptionsContent.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/fonts/FontMaker.h"

namespace SampleContent
{
namespace
{

struct Rgba
{
    std::uint8_t red, green, blue, alpha;
};

// A filled box with a border of another colour, the border rounded off at
// the corners.
TestSupport::Picture FramedBox(std::uint32_t width, std::uint32_t height, Rgba fill, Rgba border,
                               std::uint32_t borderWidth)
{
    TestSupport::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(std::size_t(width) * height * 4, 0);
    for (std::uint32_t y = 0; y < height; ++y)
    {
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const std::uint32_t edge =
                std::min(std::min(x, width - 1 - x), std::min(y, height - 1 - y));
            const bool corner = (x < borderWidth || x >= width - borderWidth) &&
                                (y < borderWidth || y >= height - borderWidth);
            Rgba colour = edge < borderWidth ? border : fill;
            if (corner && edge == 0)
                colour.alpha = 0;
            std::uint8_t* pixel = picture.At(x, y);
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
            pixel[3] = colour.alpha;
        }
    }
    return picture;
}

// A player's line in the list of profiles, darker and thinner than a button.
constexpr ButtonFace kEntryFace{ButtonShape::Box, {0.24, 0.16, 0.16, 0.8}, {0.59, 0.43, 0.24}, 2.0};

// Every button of the menu's windows takes one of these.
std::string MenuButtonShaders()
{
    std::string text;
    for (const char* name : {"button", "entry", "arrow_up", "arrow_down"})
        text += ButtonShaderXml(name, std::string("pictures\\") + name);
    return text;
}

// A small gold emblem for the corner of the menu.
TestSupport::Picture SmallLogo()
{
    return FramedBox(128, 64, {90, 40, 30, 255}, {230, 190, 90, 255}, 6);
}

std::string Entries()
{
    std::string entries;
    for (int i = 0; i < 5; ++i)
    {
        const std::string name = "name_0" + std::to_string(i);
        const std::string y = std::to_string(360 - i * 56);
        entries += "          <" + name + R"( type="button" shader="menu/entry" position="0 )" + y +
                   R"(" size="400 48" color="1 1 1 1">
            <title type="text_label" font="menu_text" position="0 0" size="400 48"
                   text="''" alignment_h="center" alignment_v="center" text_color="1 1 1 1"/>
          </)" + name +
                   ">\n";
    }
    return entries;
}

std::string Button(const std::string& name, const std::string& position, const std::string& size,
                   const std::string& textKey)
{
    return "        <" + name + R"( type="button" shader="menu/button" position=")" + position +
           R"(" size=")" + size + R"(" color="1 1 1 1">
          <text type="text_label" font="menu_text" position="0 0" size=")" +
           size + R"(" text=")" + textKey + R"(" alignment_h="center" alignment_v="center"
                text_color="1 1 1 1"/>
        </)" +
           name + ">\n";
}

std::string Panel(const std::string& title)
{
    return R"(        <panel shader="menu/panel" position="262 234" size="500 300" color="1 1 1 1"/>
        <text type="text_label" font="menu_text" position="262 440" size="500 60"
              text=")" +
           title +
           R"(" alignment_h="center" alignment_v="center" text_color="1 1 1 1"/>
)";
}

std::string NameField(const std::string& y)
{
    return R"(        <field shader="menu/field" position="337 )" + y +
           R"(" size="350 44" color="1 1 1 1"/>
        <edit_box>
          <text type="edit_box" font="menu_text" position="347 )" +
           y + R"(" size="330 44" alignment_v="center" text_color="1 1 1 1"/>
        </edit_box>
)";
}

} // namespace

// The list's slider runs inverted (tick 0 at the top), which swaps what its
// two buttons do: "increase" is the upper arrow.
std::string MainMenuSceneXml()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<main_menu_loaded_mn>
  <layers>
    <background shader="menu/background" position="0 0" size="1024 768" color="1 1 1 1"/>
    <snow effect="snow" position="0 0" size="1024 768" snow_density="2"/>
    <window_main_menu position="0 2000" size="1024 768" enabled="0">
      <controls>
        <title type="text_label" font="menu_title" position="112 560" size="800 80"
               text="game_title/mn_full" alignment_h="center" alignment_v="center"
               text_color="1 0.85 0.5 1"/>
)" + Button("button_play", "387 420", "250 60", "main_menu/play") +
           R"(        <button_profile type="button" shader="menu/button" position="387 340" size="250 60"
                        color="1 1 1 1">
          <profile_name_text type="text_label" font="menu_text" position="0 0" size="250 60"
                             text="''" alignment_h="center" alignment_v="center"
                             text_color="1 1 1 1"/>
        </button_profile>
)" + Button("button_quit", "387 260", "250 60", "main_menu/quit") +
           Button("button_options", "87 100", "250 60", "'Options'") +
           Button("button_extras", "387 100", "250 60", "main_menu/extras") +
           Button("button_more_games", "687 100", "250 60", "'More games'") +
           R"(        <started type="text_label" font="menu_text" position="212 180" size="600 40"
                 text="''" alignment_h="center" alignment_v="center" text_color="1 1 1 1"/>
      </controls>
    </window_main_menu>
    <window_welcome position="0 2000" size="1024 768" enabled="0">
      <controls>
)" + Panel("main_menu/welcome/text") +
           NameField("355") + Button("button_ok", "412 260", "200 60", "main_menu/ok") +
           R"(      </controls>
    </window_welcome>
    <window_create_profile position="0 2000" size="1024 768" enabled="0">
      <controls>
)" + Panel("main_menu/create_profile/text") +
           R"(        <conflict type="text_label" font="menu_text" position="262 400" size="500 40"
                  text="''" alignment_h="center" alignment_v="center"
                  text_color="1 0.5 0.4 1"/>
)" + NameField("345") +
           Button("button_0", "292 260", "200 60", "main_menu/ok") +
           Button("button_1", "532 260", "200 60", "main_menu/cancel") +
           R"(      </controls>
    </window_create_profile>
    <window_delete_profile position="0 2000" size="1024 768" enabled="0">
      <controls>
        <panel shader="menu/panel" position="262 234" size="500 300" color="1 1 1 1"/>
        <text type="text_label" font="menu_text" position="282 360" size="460 140"
              text="''" multilined="1" alignment_h="center" alignment_v="center"
              text_color="1 1 1 1"/>
)" + Button("button_0", "292 260", "200 60", "main_menu/yes") +
           Button("button_1", "532 260", "200 60", "main_menu/no") +
           R"(      </controls>
    </window_delete_profile>
    <window_profiles position="0 2000" size="1024 768" enabled="0">
      <controls>
        <panel shader="menu/panel" position="162 84" size="700 600" color="1 1 1 1"/>
        <text type="text_label" font="menu_title" position="162 600" size="700 60"
              text="main_menu/profiles/title" alignment_h="center" alignment_v="center"
              text_color="1 0.85 0.5 1"/>
        <window_users position="202 180" size="400 410">
)" + Entries() +
           R"(        </window_users>
        <scroll_names type="slider" shader="menu/track" position="622 250" size="24 240"
                      color="1 1 1 1" increase_button="./up" decrease_button="./down">
          <up type="button" shader="menu/arrow_up" position="-4 244" size="32 32"
              color="1 1 1 1"/>
          <down type="button" shader="menu/arrow_down" position="-4 -36" size="32 32"
                color="1 1 1 1"/>
        </scroll_names>
)" + Button("button_new", "652 400", "180 50", "main_menu/profiles/new") +
           Button("button_delete", "652 330", "180 50", "main_menu/profiles/delete") +
           Button("button_0", "422 110", "180 50", "main_menu/ok") +
           R"(      </controls>
    </window_profiles>
)" + OptionsWindowLayers("menu", true) +
           ExtrasWindowLayers() +
           R"(  </layers>
  <animations>
    <show><window position="0 0" enabled="1"/></show>
    <hide><window position="0 2000" enabled="0"/></hide>
    <conflict_on><text_label text="main_menu/create_profile/conflict"/></conflict_on>
    <conflict_off><text_label text="''"/></conflict_off>
    <started><text_label text="main_menu/started"/></started>
  </animations>
  <maps/>
  <scripts><main file_name="main_menu.lua"/>)" +
           MenuOptionsScriptEntry() + R"(</scripts>
</main_menu_loaded_mn>
)";
}

std::string MainMenuScript()
{
    return R"(-- The window protocol of the menu: a window opens with its command at '1'
-- and closes with it empty; the code answers through the variables.
local open = nil
local credits_shown = false
local adding = false
local deleting = false
-- Set from Play until the location's resources are loaded.
local starting = false

local function show(p, window)
  p:play_animation_on_layer('show', window)
end

local function hide(p, window)
  p:play_animation_on_layer('hide', window)
end

local function open_window(p, window, command)
  if open ~= nil then
    hide(p, open.window)
    p:set_var(open.command, '')
  end
  open = {window = window, command = command}
  show(p, window)
  p:set_var(command, '1')
end

local function close_window(p)
  if open ~= nil then
    hide(p, open.window)
    p:set_var(open.command, '')
    open = nil
  end
end

local function is_open(window)
  return open ~= nil and open.window == window
end

local function pushed(p, path)
  return p:is_button_pushed(path)
end

local function confirmed(p, path)
  return pushed(p, path) or p:is_key_pressed_once('ENTER')
end

local function show_menu(p)
  show(p, 'window_main_menu')
  p:set_var('_menu_shown', '1')
  if p:get_var('_engine_is_any_profile') ~= '1' then
    open_window(p, 'window_welcome', '_engine_track_welcome')
  end
end

function init(p)
  -- A menu loaded again comes back as it was left.
  if p:get_var('_menu_shown') == '1' then
    show_menu(p)
  end
end

local function update_welcome(p)
  -- The code closes the welcome window once the player exists.
  if p:get_var('_engine_track_welcome') == '' then
    hide(p, 'window_welcome')
    open = nil
  elseif confirmed(p, 'window_welcome/controls/button_ok') then
    p:set_var('_engine_add_profile', '1')
  end
end

local function update_create(p)
  if adding then
    if p:get_var('_engine_add_profile') == '' then
      adding = false
      if p:get_var('_engine_is_profile_name_conflict') == '1' then
        p:set_var('_engine_is_profile_name_conflict', '')
        p:play_animation_on_layer('conflict_on', 'window_create_profile/controls/conflict')
      else
        open_window(p, 'window_profiles', '_engine_track_profiles')
      end
    end
  elseif confirmed(p, 'window_create_profile/controls/button_0') then
    p:play_animation_on_layer('conflict_off', 'window_create_profile/controls/conflict')
    p:set_var('_engine_add_profile', '1')
    adding = true
  elseif pushed(p, 'window_create_profile/controls/button_1') then
    open_window(p, 'window_profiles', '_engine_track_profiles')
  end
end

local function update_delete(p)
  if deleting then
    if p:get_var('_engine_delete_profile') == '' then
      deleting = false
      if p:get_var('_engine_is_any_profile') == '1' then
        open_window(p, 'window_profiles', '_engine_track_profiles')
      else
        open_window(p, 'window_welcome', '_engine_track_welcome')
      end
    end
  elseif pushed(p, 'window_delete_profile/controls/button_0') then
    p:set_var('_engine_delete_profile', '1')
    deleting = true
  elseif pushed(p, 'window_delete_profile/controls/button_1') then
    open_window(p, 'window_profiles', '_engine_track_profiles')
  end
end

local function update_profiles(p)
  if pushed(p, 'window_profiles/controls/button_new') then
    open_window(p, 'window_create_profile', '_engine_track_new_profile')
  elseif pushed(p, 'window_profiles/controls/button_delete') then
    open_window(p, 'window_delete_profile', '_engine_track_delete_profile')
  elseif pushed(p, 'window_profiles/controls/button_0') then
    close_window(p)
  end
end

local function update_menu(p)
  if pushed(p, 'window_main_menu/controls/button_play') then
    -- Play goes on where the player left; only a finished story starts anew.
    if p:get_var('_is_game_completed_se') == '1' then
      p:set_var('_engine_set_start_location_se', '1')
    end
    p:set_var('_gameplay_type', 'se')
    -- No difficulty window here: a player who never chose one plays with
    -- quick hints and skips and the miss penalty on.
    if p:get_var('_engine_difficulty_level') == '-1' then
      p:set_var('_difficulty_level_mode', 'casual')
      p:set_var('_difficulty_level_hint', 'quick')
      p:set_var('_difficulty_level_skip', 'quick')
      p:set_var('_difficulty_level_hos_penatly', 'on')
      p:set_var('_difficulty_level_sparkles_scenes', '1')
      p:set_var('_difficulty_level_sparkles_hidden_object', '1')
      p:set_var('_difficulty_level_save_state_pls', '1')
    end
    p:play_animation_on_layer('started', 'window_main_menu/controls/started')
    -- The location's resources first; the game logic once they are in.
    p:set_var('_engine_loading_game_logic_data_state', 'can_load')
    starting = true
  elseif pushed(p, 'window_main_menu/controls/button_profile') then
    open_window(p, 'window_profiles', '_engine_track_profiles')
  elseif pushed(p, 'window_main_menu/controls/button_quit') then
    p:set_var('_engine_game_exit', '1')
  elseif pushed(p, 'window_main_menu/controls/button_extras') then
    open_window(p, 'window_extras', '_is_in_extras_window')
  end
end
)" + ExtrasScript() +
           R"(

local function update_start(p)
  if starting and p:get_var('_engine_loading_game_logic_data_state') == 'loaded' then
    starting = false
    p:set_var('_engine_create_game_logic', '1')
  end
end

-- The request stays set: the music follows it too.
local activated = false

function update(p)
  if p:get_var('_activate_main_menu') == '1' then
    if not activated then
      activated = true
      show_menu(p)
    end
  else
    activated = false
  end
  -- The final credits take the screen while they run.
  local in_credits = p:get_var('_is_in_credits_wnd') ~= ''
  if in_credits ~= credits_shown and p:get_var('_menu_shown') == '1' then
    credits_shown = in_credits
    if in_credits then hide(p, 'window_main_menu') else show(p, 'window_main_menu') end
  end
  update_start(p)
  if is_open('window_welcome') then
    update_welcome(p)
  elseif is_open('window_create_profile') then
    update_create(p)
  elseif is_open('window_delete_profile') then
    update_delete(p)
  elseif is_open('window_profiles') then
    update_profiles(p)
  elseif is_open('window_extras') then
    update_extras(p, pushed, close_window)
  elseif p:get_var('_menu_shown') == '1' then
    update_menu(p)
  end
end
)";
}

std::string MenuResourcesXml()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <menu>
    <shader name="background" texture_name="pictures\background" alpha_blend="0"/>
    <shader name="panel" texture_name="pictures\panel" alpha_blend="1"/>
    <shader name="field" texture_name="pictures\field" alpha_blend="1"/>
    <shader name="track" texture_name="pictures\track" alpha_blend="1"/>
)" + MenuButtonShaders() +
           CheckBoxShaderXml() +
           R"(  </menu>
</resources>
)";
}

void WriteMainMenuContent(const std::filesystem::path& folder, const std::string& fontFace,
                          bool skipMenus)
{
    const std::filesystem::path ui = folder / "data" / "ui";
    WriteText(ui / "main_menu_loaded_mn.xml", MainMenuSceneXml());
    WriteText(ui / "main_menu.lua", MainMenuScript());
    WriteText(ui / "main_menu_resources_loaded.xml", MenuResourcesXml());
    const std::string empty = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources/>\n";
    WriteText(ui / "main_menu_resources_loaded_mn.xml", empty);
    // The lists every start loads, empty where no screen's content wrote one.
    const auto writeEmptyList = [&](const std::filesystem::path& path)
    {
        if (!std::filesystem::exists(path))
            WriteText(path, empty);
    };
    writeEmptyList(ui / "game_ui_resources_loaded.xml");
    for (const char* list :
         {"cursors", "ingame_ui", "inventory", "diary", "map", "ho_card_pairs", "extras_puzzle"})
        writeEmptyList(folder / "data" / list / "resources.xml");
    for (const char* list : {"resources.xml", "resources_subscreens.xml", "resources_snow.xml"})
        writeEmptyList(folder / "data" / "scenes" / "common" / list);
    WriteText(folder / "data" / "inventory" / "inventory.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<inventory/>\n");
    WriteText(folder / "data" / "levels" / "cross_gameplay_vars.xml",
              R"(<?xml version="1.0" encoding="utf-8"?>
<variables>
  <variable name="imp_found"/>
</variables>
)");
    // One quest per gameplay where the location content wrote none, so a
    // profile's progress has something to count.
    for (const char* gameplay : {"se", "mn"})
    {
        const std::string name = gameplay;
        const std::filesystem::path quests =
            folder / "data" / "hint_system" / ("quest_" + name + ".xml");
        if (std::filesystem::exists(quests))
            continue;
        WriteText(quests, R"(<quests final_quest="arrive"><harbour><arrive type="click" )"
                          R"(click_layer="gate" highlight_layer="gate"/></harbour></quests>
)");
        WriteText(folder / "data" / "hint_system" / ("navigation_" + name + ".xml"),
                  "<navigation><harbour/></navigation>\n");
    }

    const std::filesystem::path pictures = ui / "pictures";
    WriteBytes(pictures / "background.png",
               TestSupport::MakePng(FramedBox(64, 64, {24, 30, 52, 255}, {24, 30, 52, 255}, 1), 6));
    WriteBytes(
        pictures / "panel.png",
        TestSupport::MakePng(FramedBox(256, 256, {40, 28, 36, 235}, {200, 160, 80, 255}, 4), 6));
    WriteBytes(pictures / "button.png",
               TestSupport::MakePng(ButtonNet(256, 64, MenuButtonFace()), 6));
    WriteBytes(pictures / "entry.png", TestSupport::MakePng(ButtonNet(256, 64, kEntryFace), 6));
    WriteBytes(
        pictures / "field.png",
        TestSupport::MakePng(FramedBox(256, 32, {15, 15, 20, 255}, {200, 160, 80, 255}, 2), 6));
    WriteBytes(
        pictures / "track.png",
        TestSupport::MakePng(FramedBox(16, 128, {20, 20, 28, 255}, {150, 110, 60, 255}, 2), 6));
    WriteBytes(pictures / "arrow_up.png",
               TestSupport::MakePng(ButtonNet(32, 32, ArrowButtonFace(ButtonShape::ArrowUp)), 6));
    WriteBytes(pictures / "arrow_down.png",
               TestSupport::MakePng(ButtonNet(32, 32, ArrowButtonFace(ButtonShape::ArrowDown)), 6));
    WriteBytes(folder / "logos" / "0_logo_small.png", TestSupport::MakePng(SmallLogo(), 6));
    WriteText(folder / "logos" / "0_logo_small.xml",
              R"(<?xml version="1.0" encoding="utf-8"?>
<small_logo><logo min_point="880 16" max_point="1008 80" link="moregames"/></small_logo>
)");

    for (const auto& [name, pixels] :
         {std::pair<const char*, std::uint32_t>{"menu_text", 22}, {"menu_title", 34}})
    {
        TestSupport::FontMakerOptions options;
        options.face = fontFace;
        options.pixels = pixels;
        TestSupport::WriteFontFolder(TestSupport::MakeFont(options),
                                     folder / "data" / "fonts" / name,
                                     std::string("data\\fonts\\") + name + "\\font");
    }

    const std::filesystem::path skip = ui / "skip_menus.txt";
    if (skipMenus)
        WriteText(skip, "skip\n");
    else
        std::filesystem::remove(skip);
}

} // namespace SampleContent
