/*
 * Generates the in-game interface content: the ui scene built from a fixed list of layer paths and
 * optionally damaged by a HudSceneFault. It also produces the Lua script, the dialog and banner
 * texts, and two generated Theora penalty clips with key-frame indexes. HudSceneXml assembles the
 * whole layer list first and filters it afterwards, so a left-out path drops every descendant in
 * one pass.
 */
#include "tests/support/logic/HudFiles.h"

#include "tests/support/video/TheoraVideoWriter.h"

namespace TestSupport
{

namespace
{

// An empty type writes no "type" attribute; this is how the hintNotButton fault turns the hint
// button into a plain picture.
XmlAttributes Flat(const std::string& position, const std::string& size,
                   const std::string& type = {})
{
    XmlAttributes attributes{
        {"shader", "flat"}, {"position", position}, {"size", size}, {"color", "1 1 1 1"}};
    if (!type.empty())
        attributes.emplace_back("type", type);
    return attributes;
}

// A zero-sized layer with no shader, used only to group its children.
XmlAttributes Bare()
{
    return {{"position", "0 0"}, {"size", "0 0"}};
}

// A text label has no shader or colour; callers append a colour when they need one.
XmlAttributes Label(const std::string& position, const std::string& size)
{
    return {{"type", "text_label"}, {"position", position}, {"size", size}, {"text", "''"}};
}

} // namespace

SceneXml HudSceneXml(const HudSceneFault& fault)
{
    std::vector<std::pair<std::string, XmlAttributes>> layers = {
        {"left_part_parent", Flat("0 0", "180 160")},
        {"left_part_parent/diary_ui_parent", Bare()},
        {"left_part_parent/diary_ui_parent/book_selection", Flat("10 10", "100 100", "button")},
        {"right_part_parent", Flat("620 0", "180 210")},
        {"right_part_parent/hint_skip_button_parent", Bare()},
        {"right_part_parent/hint_skip_button_parent/hint_button_parent", Bare()},
        {"right_part_parent/hint_skip_button_parent/hint_button_parent/hint_button",
         Flat("67 10", "100 100", fault.hintNotButton ? "" : "button")},
        {"right_part_parent/hint_skip_button_parent/skip_button_parent", Bare()},
        {"right_part_parent/hint_skip_button_parent/skip_button_parent/skip_button",
         Flat("67 120", "100 80", "button")},
        {"bonus_container", Bare()},
    };
    // Five slots, bonus_0 to bonus_4. Each holds a points label at alpha 0 that uses the map
    // "bonus", so "show_bonus" plays bonus_fade on it.
    for (int i = 0; i < 5; ++i)
    {
        const std::string bonus = "bonus_container/bonus_" + std::to_string(i);
        layers.push_back({bonus, Bare()});
        XmlAttributes points = Label("0 0", "120 30");
        points.emplace_back("color", "1 1 1 0");
        points.emplace_back("maps", "bonus");
        layers.push_back({bonus + "/points", points});
    }
    layers.push_back({"dialog_text_parent", Flat("200 400", "400 100")});
    // Without its parent the area stands alone.
    const std::string areaParent =
        fault.leaveOut == "dialog_text_parent" ? "" : "dialog_text_parent/";
    layers.push_back({areaParent + "dialog_text_area",
                      fault.textAreaNotLabel ? Flat("10 10", "380 80") : Label("10 10", "380 80")});

    SceneXml scene("ingame_ui");
    for (const auto& [path, attributes] : layers)
    {
        // rfind at position 0 is a prefix test. Leaving out "right_part_parent" drops
        // "right_part_parent/hint_skip_button_parent" and everything under it. The required slash
        // spares a sibling such as "right_part_parent_x".
        if (!fault.leaveOut.empty() &&
            (path == fault.leaveOut || path.rfind(fault.leaveOut + "/", 0) == 0))
            continue;
        scene.Layer(path, attributes);
    }
    // The alpha runs from 1 to 0 over a time of 1.
    scene.Animation("bonus_fade", {{"fade", {{"time", "1"}, {"alpha", "1 0"}}}});
    scene.Map("bonus", {{"show_bonus", "bonus_fade"}});
    scene.Script("ui.lua");
    return scene;
}

std::string HudScript()
{
    // Each update appends "x" to probe_updates, so the value grows by one character per update.
    // Once probe_map is '1', every later update writes "map" into _click_on_map.
    return "function update(p)\n"
           "  p:set_var('probe_updates', p:get_var('probe_updates') .. 'x')\n"
           "  if p:get_var('probe_map') == '1' then p:set_var('_click_on_map', 'map') end\n"
           "end\n";
}

std::vector<std::pair<std::string, std::string>> HudTexts()
{
    // p10 sits between p1 and p2, the order a plain string sort gives these keys.
    return {
        {"gameplay/dialogs/talk/p1", "First"},
        {"gameplay/dialogs/talk/p10", "Tenth"},
        {"gameplay/dialogs/talk/p2", "Second"},
        {"gameplay/dialogs/solo/only", "Alone"},
        {"gameplay/ui/mini_game_description_title", "Puzzle"},
        {"gameplay/ui/popup_item_text", "+#SCORE# points"},
        {"gameplay/ui/items_list", "Find"},
    };
}

std::vector<std::pair<std::string, std::string>> HudPenaltyClips()
{
    std::vector<std::pair<std::string, std::string>> files;
    // Each luma fills every pixel of its clip, giving flat grey 180 for the penalty clip and 235
    // for its alpha clip.
    const std::pair<const char*, std::uint8_t> clips[] = {{"rapid_click_penalty", 180},
                                                          {"rapid_click_penalty_alpha", 235}};
    for (const auto& [stem, luma] : clips)
    {
        VideoSpec spec;
        spec.width = 16;
        spec.height = 16;
        spec.frames = 2;
        // A copy: clang before 16 cannot capture a structured binding.
        spec.content = [grey = luma](std::uint32_t, YuvFrame& picture) { picture.Fill(grey); };
        const GeneratedVideo video = MakeTheoraVideo(spec);
        // The generated key frames become the index bytes stored as the .vkf file beside the .ogv.
        const Bytes index = MakeVideoIndex(video.keyFrames);
        const std::string base = std::string("data/ingame_ui/video/") + stem;
        // The binary file bytes travel in a std::string unchanged, one char per byte.
        files.emplace_back(base + ".ogv", std::string(video.file.begin(), video.file.end()));
        files.emplace_back(base + ".vkf", std::string(index.begin(), index.end()));
    }
    return files;
}

} // namespace TestSupport
