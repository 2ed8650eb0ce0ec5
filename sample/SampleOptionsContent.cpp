#include "sample/SampleOptionsContent.h"

#include <cstdint>

#include "sample/SampleButtons.h"
#include "sample/SampleCanvas.h"
#include "sample/SampleFiles.h"

namespace SampleContent
{
namespace
{

std::string Control(const std::string& name, const std::string& type, const std::string& shader,
                    const std::string& position, const std::string& size,
                    const std::string& inner = {}, const std::string& extra = {})
{
    std::string text = "        <" + name + " type=\"" + type + "\" shader=\"" + shader +
                       "\" position=\"" + position + "\" size=\"" + size + "\" color=\"1 1 1 1\"" +
                       extra;
    if (inner.empty())
        return text + "/>\n";
    return text + ">\n" + inner + "        </" + name + ">\n";
}

std::string Caption(const std::string& text, const std::string& size)
{
    return R"(          <text type="text_label" font="menu_text" position="0 0" size=")" + size +
           R"(" text="')" + text +
           R"('" alignment_h="center" alignment_v="center" text_color="1 1 1 1"/>
)";
}

} // namespace

std::string OptionsWindowLayers(const std::string& group, bool hasTrack)
{
    const std::string track = group + (hasTrack ? "/track" : "/button");
    const std::string button = group + "/button";
    std::string sliders;
    const char* names[] = {"slider_music", "slider_environment", "slider_sound", "slider_voice"};
    const char* captions[] = {"Music", "Ambience", "Sounds", "Voices"};
    for (int i = 0; i < 4; ++i)
    {
        const std::string y = std::to_string(560 - i * 60);
        sliders += "        <label_" + std::to_string(i) +
                   R"( type="text_label" font="menu_text" position="262 )" + y +
                   R"(" size="160 30" text="')" + captions[i] +
                   R"('" alignment_h="left" alignment_v="center" text_color="1 1 1 1"/>
)";
        sliders += Control(names[i], "slider", track, "432 " + y, "300 30",
                           "  " + Control("thumb", "button", button, "0 -5", "24 40"),
                           R"( toddler="./thumb" toddler_min_position="0 -5")"
                           R"( toddler_max_position="276 -5")");
    }
    std::string boxes;
    const char* boxNames[] = {"fullscreen_check_box", "widescreen_check_box",
                              "custom_cursor_check_box"};
    const char* boxCaptions[] = {"Full screen", "Wide screen", "Game cursors"};
    for (int i = 0; i < 3; ++i)
    {
        const std::string y = std::to_string(320 - i * 50);
        boxes += Control(boxNames[i], "check_box", group + "/check_box", "312 " + y, "400 40",
                         Caption(boxCaptions[i], "400 40"));
    }
    std::string buttons;
    const char* buttonCaptions[] = {"OK", "Default", "Cancel"};
    for (int i = 0; i < 3; ++i)
        buttons += Control("button_" + std::to_string(i), "button", button,
                           std::to_string(282 + i * 160) + " 110", "140 44",
                           Caption(buttonCaptions[i], "140 44"));
    return R"(    <window_options position="0 2000" size="1024 768" enabled="0">
      <panel shader=")" +
           group + R"(/panel" position="232 84" size="560 560" color="1 1 1 1"/>
      <controls>
)" + sliders +
           boxes + buttons + R"(      </controls>
    </window_options>
)";
}

std::string MenuOptionsScriptEntry()
{
    return "<options file_name=\"main_menu_options.lua\"/>\n";
}

std::string GameOptionsScriptEntry()
{
    return "<options file_name=\"gui_options.lua\"/>\n";
}

namespace
{

// The window protocol both scripts share: the code answers "1" with
// "track" and closes the window by emptying the command.
std::string OptionsProtocol(const std::string& command)
{
    return R"(local command = ')" + command + R"('
local shown = false

local function place(p, on)
  if on ~= shown then
    shown = on
    if on then
      p:play_animation_on_layer('show', 'window_options')
    else
      p:play_animation_on_layer('hide', 'window_options')
    end
  end
end

local function answer(p)
  local state = p:get_var(command)
  place(p, state ~= '')
  if state ~= 'track' then
    return
  end
  if p:is_button_pushed('window_options/controls/button_0') then
    p:set_var(command, 'ok')
  elseif p:is_button_pushed('window_options/controls/button_1') then
    p:set_var(command, 'default')
  elseif p:is_button_pushed('window_options/controls/button_2')
      or p:is_key_pressed_once('ESCAPE') then
    p:set_var(command, 'cancel')
  end
end
)";
}

} // namespace

std::string MenuOptionsScript()
{
    return "-- The main menu's options window.\n" +
           OptionsProtocol("_engine_track_main_menu_options") + R"(
function update(p)
  if p:get_var('_engine_track_main_menu_options') == ''
      and p:is_button_pushed('window_main_menu/controls/button_options') then
    p:set_var('_engine_track_main_menu_options', '1')
  elseif p:is_button_pushed('window_main_menu/controls/button_more_games') then
    p:set_var('_open_game_site', 'moregames')
  end
  answer(p)
end
)";
}

std::string GameOptionsScript()
{
    return "-- The in-game options window: Escape during play opens it and pauses\n"
           "-- the game until it closes.\n" +
           OptionsProtocol("_engine_track_game_logic_menu") + R"(
local paused = false

function update(p)
  if p:get_var('_gl_is_escape_pressed') == '1' then
    p:set_var('_gl_is_escape_pressed', '')
    if p:get_var('_engine_track_game_logic_menu') == '' then
      p:set_var('_engine_track_game_logic_menu', '1')
      p:set_var('_engine_game_logic_state', 'pause')
      paused = true
    end
  end
  answer(p)
  if paused and p:get_var('_engine_track_game_logic_menu') == '' then
    paused = false
    if p:get_var('_engine_game_logic_state') == 'pause' then
      p:set_var('_engine_game_logic_state', 'game')
    end
  end
end
)";
}

namespace
{

constexpr std::uint32_t kBoxCellWidth = 128;
constexpr std::uint32_t kBoxCellHeight = 32;

// A button of the menu's face in the same look with a box at its left,
// ticked when checked.
TestSupport::Picture CheckBoxNet()
{
    SampleCanvas canvas(kBoxCellWidth * 4, kBoxCellHeight * 2);
    ButtonFace face = MenuButtonFace();
    face.edgeWidth = 2.0;
    const Colour gold = face.edge;
    const Colour grey{0.55, 0.52, 0.48};
    cairo_t* context = canvas.Context();
    for (std::uint32_t frame = 0; frame < 8; ++frame)
    {
        const bool disabled = frame >= 6;
        const bool checked = disabled ? frame == 7 : frame >= 3;
        const double x = (frame % 4) * kBoxCellWidth;
        const double y = (frame / 4) * kBoxCellHeight;
        const Colour edge = disabled ? grey : gold;
        DrawButtonFace(canvas, x, y, kBoxCellWidth, kBoxCellHeight, face,
                       disabled ? ButtonLook::Disabled : static_cast<ButtonLook>(frame % 3));
        canvas.FillRectangle(x + 7, y + 7, 18, 18, {0.06, 0.06, 0.08});
        canvas.StrokeRectangle(x + 7, y + 7, 18, 18, 2, edge);
        if (!checked)
            continue;
        canvas.SetColour(edge);
        cairo_set_line_width(context, 3);
        cairo_move_to(context, x + 10, y + 16);
        cairo_line_to(context, x + 15, y + 21);
        cairo_line_to(context, x + 23, y + 10);
        cairo_stroke(context);
    }
    return canvas.Picture();
}

} // namespace

std::string CheckBoxShaderXml()
{
    return R"(    <shader name="check_box" texture_name="pictures\check_box" net_size="4 2" frame_count="8"
            alpha_blend="1"/>
)";
}

std::string MoreGamesShortcut()
{
    return "[InternetShortcut]\r\nURL=https://example.org/ternwick-games\r\n";
}

void WriteOptionsContent(const std::filesystem::path& folder)
{
    const std::filesystem::path ui = folder / "data" / "ui";
    WriteText(ui / "main_menu_options.lua", MenuOptionsScript());
    WriteText(ui / "gui_options.lua", GameOptionsScript());
    WriteBytes(ui / "pictures" / "check_box.png", TestSupport::MakePng(CheckBoxNet(), 6));
    WriteText(folder / "moregames.url", MoreGamesShortcut());
}

} // namespace SampleContent
