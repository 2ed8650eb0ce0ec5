#include "sample/SampleInterfaceContent.h"

#include <cstdint>

#include "sample/SampleButtons.h"
#include "sample/SampleFiles.h"
#include "sample/SampleGuideContent.h"
#include "sample/SampleOptionsContent.h"
#include "tests/support/ImageFixtures.h"

namespace SampleContent
{
namespace
{

struct Rgba
{
    std::uint8_t red, green, blue, alpha;
};

void Put(TestSupport::Picture& picture, std::uint32_t x, std::uint32_t y, Rgba colour)
{
    std::uint8_t* pixel = picture.At(x, y);
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
    pixel[3] = colour.alpha;
}

TestSupport::Picture Empty(std::uint32_t size)
{
    TestSupport::Picture picture;
    picture.width = size;
    picture.height = size;
    picture.rgba.assign(std::size_t(size) * size * 4, 0);
    return picture;
}

// An arrow with its tip at the top-left corner, in the fill colour with a
// dark edge.
TestSupport::Picture ArrowCursor(Rgba fill)
{
    TestSupport::Picture picture = Empty(32);
    for (std::uint32_t y = 0; y < 24; ++y)
    {
        const std::uint32_t width = y / 2 + 1;
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const bool edge = x == 0 || x + 1 == width || y == 23;
            Put(picture, x, y, edge ? Rgba{20, 20, 20, 255} : fill);
        }
    }
    return picture;
}

// A magnifier: a ring with a handle to the lower right, the lens at the top
// left.
TestSupport::Picture LoupeCursor()
{
    TestSupport::Picture picture = Empty(32);
    for (std::uint32_t y = 0; y < 32; ++y)
    {
        for (std::uint32_t x = 0; x < 32; ++x)
        {
            const int dx = static_cast<int>(x) - 12;
            const int dy = static_cast<int>(y) - 12;
            const int distance = dx * dx + dy * dy;
            if (distance >= 64 && distance <= 121)
                Put(picture, x, y, {230, 200, 120, 255});
            else if (distance < 64)
                Put(picture, x, y, {200, 230, 255, 90});
            else if (x >= 19 && y >= 19 && x - y + 2 <= 4 && y - x + 2 <= 4)
                Put(picture, x, y, {120, 80, 40, 255});
        }
    }
    return picture;
}

// A pointing hand, drawn as a finger above a palm.
TestSupport::Picture FingerCursor()
{
    TestSupport::Picture picture = Empty(32);
    for (std::uint32_t y = 0; y < 30; ++y)
    {
        const std::uint32_t left = y < 14 ? 10 : 6;
        const std::uint32_t right = y < 14 ? 16 : 26;
        for (std::uint32_t x = left; x < right; ++x)
        {
            const bool edge = x == left || x + 1 == right || y == 0 || y == 29;
            Put(picture, x, y, edge ? Rgba{40, 30, 20, 255} : Rgba{250, 220, 190, 255});
        }
    }
    return picture;
}

std::string CornerButton(const std::string& name, const std::string& x, const std::string& key)
{
    return "    <" + name + R"( type="button" shader="game_ui/button" position=")" + x +
           R"( 12" size="140 44" color="1 1 1 1">
      <text type="text_label" font="menu_text" position="0 0" size="140 44" text=")" +
           key + R"(" alignment_h="center" alignment_v="center" text_color="1 1 1 1"/>
    </)" + name +
           ">\n";
}

} // namespace

// The containers of the game logic and the main menu come first, so every
// window of the interface lies above them; the cursor's comes last. The game
// logic's upper container leaves room in depth for the location's layers
// below it, so its windows (the diary's veil) lie over them; the room stays
// short of the logos' depth, which lie over the whole interface.
std::string InterfaceSceneXml(const std::vector<std::string>& windows)
{
    std::string text = R"(<?xml version="1.0" encoding="utf-8"?>
<gui_loaded>
  <layers>
    <window_game_logic_bottom position="0 0" size="0 0"/>
    <window_main_menu_bottom position="0 0" size="0 0"/>
    <window_game_logic_upper position="0 0" size="0 0" extra_height="60"/>
    <menu_button position="0 0" size="0 0" maps="menu_button"/>
    <window_credits position="0 2000" size="1024 768" enabled="0">
      <panel shader="game_ui/panel" position="312 20" size="400 600" color="1 1 1 1"/>
      <congrats type="text_label" font="menu_text" position="332 560" size="360 44" text="''"
                alignment_h="center" alignment_v="center" text_color="1 0.85 0.5 1"/>
      <button_close type="button" shader="game_ui/button" position="442 640" size="140 44"
                    color="1 1 1 1">
        <text type="text_label" font="menu_text" position="0 0" size="140 44"
              text="game_ui/close" alignment_h="center" alignment_v="center"
              text_color="1 1 1 1"/>
      </button_close>
    </window_credits>
)" + CornerButton("button_credits", "716", "game_ui/credits") +
                       CornerButton("button_quit", "872", "game_ui/quit");
    for (const std::string& window : windows)
        text += window;
    text += R"(    <window_cursor position="0 0" size="0 0"/>
  </layers>
  <animations>
    <show><window position="0 0" enabled="1"/></show>
    <hide><window position="0 2000" enabled="0"/></hide>
    <move_out><window position="0 -200"/></move_out>
    <move_back><window position="0 0"/></move_back>
    <congrats_se><text_label text="game_ui/congrats_se"/></congrats_se>
    <congrats_mn><text_label text="game_ui/congrats_mn"/></congrats_mn>
    <congrats_off><text_label text="''"/></congrats_off>
  </animations>
  <maps>
    <menu_button>
      <s event="game_ui_WindowBase/move_out_menu_button" animation="move_out"/>
      <s event="game_ui_WindowBase/return_menu_button" animation="move_back"/>
    </menu_button>
  </maps>
  <scripts><main file_name="gui_loaded.lua"/>)" +
            GuideScriptEntry() + GameOptionsScriptEntry() + R"(</scripts>
</gui_loaded>
)";
    return text;
}

std::string InterfaceScript()
{
    return R"(-- The interface's own windows: the final credits open from their button
-- and close from theirs, by Esc, or when the code says they have run out;
-- Quit ends the game.
local credits_open = false

local function close_credits(p)
  credits_open = false
  p:set_var('_is_in_credits_wnd', '')
  p:set_var('_need_to_close_credits', '')
  p:play_animation_on_layer('hide', 'window_credits')
  -- After the end of the game the finished location goes, and the menu
  -- comes back.
  if p:get_var('_show_congrats_window') ~= '' then
    p:set_var('_show_congrats_window', '')
    p:play_animation_on_layer('congrats_off', 'window_credits/congrats')
    p:set_var('_engine_destroy_game_logic', '1')
  end
end

local function open_credits(p)
  credits_open = true
  p:set_var('_need_to_close_credits', '')
  p:set_var('_is_in_credits_wnd', 'final')
  p:play_animation_on_layer('show', 'window_credits')
end

-- The end of the game opens the credits with the congratulation of the
-- gameplay finished.
local function update_congratulation(p)
  if p:get_var('main_menu_credits_window_state') ~= 'show' then
    return
  end
  p:set_var('main_menu_credits_window_state', '')
  local gameplay = p:get_var('_show_congrats_window')
  if gameplay == 'se' or gameplay == 'mn' then
    p:play_animation_on_layer('congrats_' .. gameplay, 'window_credits/congrats')
  end
  if not credits_open then
    open_credits(p)
  end
end

-- Travel: the finished location's resources go, the next place's load,
-- and its game logic is made once they are in.
local recreating = false

local function update_travel(p)
  if p:get_var('_engine_recreate_game_logic') == '1' then
    p:set_var('_engine_recreate_game_logic', '')
    p:set_var('_engine_loading_game_logic_data_state', 'can_load')
    recreating = true
  elseif recreating and p:get_var('_engine_loading_game_logic_data_state') == 'loaded' then
    recreating = false
    p:set_var('_engine_create_game_logic', '1')
  end
end

function update(p)
  update_travel(p)
  update_congratulation(p)
  if p:is_button_pushed('button_quit') then
    p:set_var('_engine_game_exit', '1')
  end
  if not credits_open then
    if p:is_button_pushed('button_credits') then
      open_credits(p)
    end
  elseif p:get_var('_need_to_close_credits') == '1'
      or p:is_button_pushed('window_credits/button_close')
      or p:is_key_pressed_once('ESCAPE') then
    close_credits(p)
  end
end
)";
}

// "default" first; the click cursor has its tip a little lower.
std::string CursorsXml()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<cursors>
  <default resource_id="107" size="32 32" offset="0 0"/>
  <click resource_id="108" size="32 32" offset="-1 1"/>
  <loupe resource_id="110" size="32 32" offset="-12 12"/>
  <finger resource_id="111" size="32 32" offset="-12 0"/>
</cursors>
)";
}

void WriteInterfaceContent(const std::filesystem::path& folder,
                           const std::vector<std::string>& windows)
{
    const std::filesystem::path ui = folder / "data" / "ui";
    WriteText(ui / "gui_loaded.xml", InterfaceSceneXml(windows));
    WriteText(ui / "gui_loaded.lua", InterfaceScript());
    // The pictures are the menu's.
    WriteText(ui / "game_ui_resources_loaded.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <game_ui>
    <shader name="panel" texture_name="pictures\panel" alpha_blend="1"/>
)" + ButtonShaderXml("button", "pictures\\button") + CheckBoxShaderXml() +
                                                       R"(  </game_ui>
)" + GuideResourceGroup() + R"(</resources>
)");

    const std::filesystem::path cursors = folder / "data" / "cursors";
    WriteText(cursors / "cursors.xml", CursorsXml());
    WriteText(cursors / "resources.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <ui>
    <cursors>
      <shader name="default" texture_name="default" alpha_blend="1"/>
      <shader name="click" texture_name="click" alpha_blend="1"/>
      <shader name="loupe" texture_name="loupe" alpha_blend="1"/>
      <shader name="finger" texture_name="finger" alpha_blend="1"/>
    </cursors>
  </ui>
</resources>
)");
    const TestSupport::Picture pictures[] = {ArrowCursor({250, 250, 250, 255}),
                                             ArrowCursor({250, 210, 90, 255}), LoupeCursor(),
                                             FingerCursor()};
    const char* names[] = {"default", "click", "loupe", "finger"};
    const char* resources[] = {"107", "108", "110", "111"};
    for (int i = 0; i < 4; ++i)
    {
        WriteBytes(cursors / (std::string(names[i]) + ".png"),
                   TestSupport::MakePng(pictures[i], 6));
        // The system cursor of the same picture, for custom cursors off.
        TestSupport::BmpOptions bmp;
        bmp.bits = 32;
        WriteBytes(cursors / "system" / (std::string(resources[i]) + ".bmp"),
                   TestSupport::MakeBmp(pictures[i], bmp));
    }
}

} // namespace SampleContent
