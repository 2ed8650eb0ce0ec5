#include "sample/SampleHudContent.h"

#include <cstdint>

#include "sample/SampleButtons.h"
#include "sample/SampleFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/fonts/FontMaker.h"

namespace SampleContent
{
namespace
{

struct Swatch
{
    const char* name;
    std::uint8_t red, green, blue, alpha;
};

// One flat picture per shader; the name is the shader's below "gameplay/ui"
// or "hud".
const Swatch kGameplayPictures[] = {
    {"comment_box", 40, 30, 20, 200},
    {"mini_game_description_back", 230, 215, 170, 255},
};
const Swatch kHintPictures[] = {
    {"arrow_left", 250, 220, 90, 255},       {"arrow_left_up", 250, 200, 90, 255},
    {"arrow_right_down", 250, 180, 90, 255}, {"arrow_back", 250, 160, 90, 255},
    {"arrow_forward", 250, 140, 90, 255},    {"arrow_up", 250, 120, 90, 255},
    {"arrow_down", 250, 100, 90, 255},       {"hint_runes", 120, 220, 250, 255},
};
const Swatch kPanelPictures[] = {
    {"panel", 90, 70, 50, 255},
    {"dialog", 25, 25, 45, 220},
    {"heroine", 220, 170, 150, 255},
    {"keeper", 130, 130, 150, 255},
};
// The panel's buttons, each its own colour in a gold frame.
const Swatch kPanelButtons[] = {
    {"book", 170, 60, 50, 255},
    {"map", 60, 140, 80, 255},
    {"hint", 70, 120, 200, 255},
    {"skip", 200, 120, 60, 255},
};

TestSupport::Picture Flat(const Swatch& swatch)
{
    TestSupport::Picture picture;
    picture.width = 16;
    picture.height = 16;
    picture.rgba.resize(std::size_t(16) * 16 * 4);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
    {
        picture.rgba[i] = swatch.red;
        picture.rgba[i + 1] = swatch.green;
        picture.rgba[i + 2] = swatch.blue;
        picture.rgba[i + 3] = swatch.alpha;
    }
    return picture;
}

std::string Shaders(const std::string& folder, const Swatch* begin, const Swatch* end)
{
    std::string text;
    for (const Swatch* swatch = begin; swatch != end; ++swatch)
        text += std::string("<shader name=\"") + swatch->name + "\" texture_name=\"" + folder +
                swatch->name + "\" alpha_blend=\"1\"/>";
    return text;
}

std::string Button(const std::string& name, const std::string& shader, const std::string& position,
                   const std::string& size)
{
    return "<" + name + " type=\"button\" shader=\"hud/" + shader + "\" position=\"" + position +
           "\" size=\"" + size + "\" color=\"1 1 1 1\"/>";
}

std::string PopupLayers()
{
    std::string text;
    for (int i = 0; i < 5; ++i)
        text += "<bonus_" + std::to_string(i) +
                " position=\"0 0\" size=\"0 0\"><points type=\"text_label\" "
                "font=\"popup_points\" position=\"0 0\" size=\"120 30\" text=\"''\" "
                "color=\"1 1 1 0\" maps=\"bonus\" alignment_h=\"center\" "
                "text_color=\"1 0.9 0.3 1\"/></bonus_" +
                std::to_string(i) + ">";
    return text;
}

void WriteFont(const std::filesystem::path& folder, const std::string& name,
               const std::string& face, std::uint32_t pixels)
{
    TestSupport::FontMakerOptions options;
    options.face = face;
    options.pixels = pixels;
    TestSupport::WriteFontFolder(TestSupport::MakeFont(options), folder / "data" / "fonts" / name,
                                 "data\\fonts\\" + name + "\\font");
}

} // namespace

std::string HudTexts()
{
    return R"(    <ui>
      <mini_game_description_title t="Puzzle"/>
      <popup_item_text t="+#SCORE#"/>
      <give_item_window><you_got_a t="You got the %item_name%"/></give_item_window>
    </ui>
)";
}

std::string HarbourHudTexts()
{
    return R"(    <dialogs>
      <welcome>
        <p1_heroine t="Is anyone here? The harbour looks deserted."/>
        <p2_keeper t="Only the old keeper, miss. The light went out a week ago."/>
        <p3_heroine t="Then I will find out why."/>
      </welcome>
    </dialogs>
    <hud_comments>
      <crate t="Something rattles inside this crate."/>
    </hud_comments>
)";
}

std::string HudSceneXml()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<ingame_ui>
  <layers>
    <left_part_parent shader="hud/panel" position="0 0" size="180 160" color="1 1 1 1">
      <diary_ui_parent position="0 0" size="0 0">
        )" +
           Button("book_selection", "book", "10 10", "100 100") +
           R"(
      </diary_ui_parent>
      )" + Button("map_button", "map", "115 10", "55 55") +
           R"(
    </left_part_parent>
    <right_part_parent shader="hud/panel" position="844 0" size="180 210" color="1 1 1 1">
      <hint_skip_button_parent position="0 0" size="0 0">
        <hint_button_parent position="67 10" size="0 0">
          )" +
           Button("hint_button", "hint", "0 0", "100 100") +
           R"(
        </hint_button_parent>
        <skip_button_parent position="67 2000" size="0 0">
          )" +
           Button("skip_button", "skip", "0 0", "100 100") +
           R"(
        </skip_button_parent>
      </hint_skip_button_parent>
    </right_part_parent>
    <bonus_container position="0 0" size="0 0">)" +
           PopupLayers() + R"(</bonus_container>
    <dialog_text_parent shader="hud/dialog" position="162 610" size="700 150" color="1 1 1 1">
      <portrait_heroine shader="hud/heroine" position="10 25" size="100 100" color="1 1 1 0"/>
      <portrait_keeper shader="hud/keeper" position="10 25" size="100 100" color="1 1 1 0"/>
      <dialog_text_area type="text_label" font="dialog_text" position="120 10" size="570 130"
                        text="''" alignment_v="center" text_color="1 1 1 1"/>
    </dialog_text_parent>
  </layers>
  <animations>
    <show><window position="67 10"/></show>
    <hide><window position="67 2000"/></hide>
    <portrait_in><fade time="0.3" alpha="0 1"/></portrait_in>
    <portrait_out><fade time="0.3" alpha="1 0"/></portrait_out>
    <bonus_rise><fade time="1.5" alpha="1 0"/></bonus_rise>
  </animations>
  <maps>
    <bonus><s event="show_bonus" animation="bonus_rise"/></bonus>
  </maps>
  <scripts><main file_name="ui.lua"/></scripts>
</ingame_ui>
)";
}

std::string HudScript()
{
    return R"(-- The in-game panel: the combined hint/skip button follows
-- "_change_hint_button_mode", the map button asks for the map, and the
-- speaker's portrait follows "_current_dialog_phrase".
local mode = ''
local speaker = ''
local hint_parent = 'right_part_parent/hint_skip_button_parent/hint_button_parent'
local skip_parent = 'right_part_parent/hint_skip_button_parent/skip_button_parent'

local function show_speaker(p, name)
  if speaker ~= '' then
    p:play_animation_on_layer('portrait_out', 'dialog_text_parent/portrait_' .. speaker)
  end
  speaker = name
  if speaker ~= '' then
    p:play_animation_on_layer('portrait_in', 'dialog_text_parent/portrait_' .. speaker)
  end
end

function update(p)
  local wanted = p:get_var('_change_hint_button_mode')
  if wanted ~= mode then
    mode = wanted
    if mode == 'skip' then
      p:play_animation_on_layer('hide', hint_parent)
      p:play_animation_on_layer('show', skip_parent)
    else
      p:play_animation_on_layer('show', hint_parent)
      p:play_animation_on_layer('hide', skip_parent)
    end
  end
  if p:is_button_pushed('left_part_parent/map_button') then
    p:set_var('_click_on_map', '1')
  end
  local phrase = p:get_var('_current_dialog_phrase')
  local name = string.match(phrase, '_(%a+)$') or ''
  if name ~= speaker then
    show_speaker(p, name)
  end
end
)";
}

void WriteHudContent(const std::filesystem::path& folder, const std::string& fontFace)
{
    const std::filesystem::path ui = folder / "data" / "ingame_ui";
    WriteText(ui / "ui.xml", HudSceneXml());
    WriteText(ui / "ui.lua", HudScript());
    for (const Swatch& swatch : kGameplayPictures)
        WriteBytes(ui / "pictures" / (std::string(swatch.name) + ".png"),
                   TestSupport::MakePng(Flat(swatch), 6));
    for (const Swatch& swatch : kHintPictures)
        WriteBytes(ui / "pictures" / "hint" / (std::string(swatch.name) + ".png"),
                   TestSupport::MakePng(Flat(swatch), 6));
    for (const Swatch& swatch : kPanelPictures)
        WriteBytes(ui / "pictures" / "hud" / (std::string(swatch.name) + ".png"),
                   TestSupport::MakePng(Flat(swatch), 6));
    std::string buttons;
    for (const Swatch& swatch : kPanelButtons)
    {
        ButtonFace face = MenuButtonFace();
        face.fill = {swatch.red / 255.0, swatch.green / 255.0, swatch.blue / 255.0};
        WriteBytes(ui / "pictures" / "hud" / (std::string(swatch.name) + ".png"),
                   TestSupport::MakePng(ButtonNet(64, 64, face), 6));
        buttons += ButtonShaderXml(swatch.name, std::string("pictures\\hud\\") + swatch.name);
    }
    WriteText(
        ui / "resources.xml",
        R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <gameplay><ui>)" +
            Shaders("pictures\\", std::begin(kGameplayPictures), std::end(kGameplayPictures)) +
            "<hint>" +
            Shaders("pictures\\hint\\", std::begin(kHintPictures), std::end(kHintPictures)) +
            "</hint></ui></gameplay>\n  <hud>" +
            Shaders("pictures\\hud\\", std::begin(kPanelPictures), std::end(kPanelPictures)) +
            "\n" + buttons + "  </hud>\n</resources>\n");
    // The penalty video comes with the search.
    WriteFont(folder, "comment_box", fontFace, 24);
    // A task's title stands out in bold.
    WriteFont(folder, "mini_game_description", TestSupport::kBoldFontFace, 22);
    WriteFont(folder, "dialog_text", fontFace, 22);
    WriteFont(folder, "popup_points", fontFace, 20);
    if (!std::filesystem::exists(folder / "data" / "fonts" / "items_list_title"))
        WriteFont(folder, "items_list_title", fontFace, 20);
}

} // namespace SampleContent
