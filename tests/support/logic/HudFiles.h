#pragma once

// Content of the in-game interface panel for tests: the interface scene
// "data\ingame_ui\ui.xml" (and its broken variants), its script, the
// texts of a dialog, the banner and the score pop-up, and the penalty clips.

#include <string>
#include <utility>
#include <vector>

#include "tests/support/SceneXml.h"

namespace TestSupport
{

struct HudSceneFault
{
    // A layer path left out (its children go with it, except that without
    // "dialog_text_parent" the text area stands at the root).
    std::string leaveOut;
    // The hint button a plain picture.
    bool hintNotButton = false;
    // The dialog's text area a plain picture.
    bool textAreaNotLabel = false;
};

// Layers, each of the flat shader "flat": left_part_parent at (0, 0) 180 x
// 160 with diary_ui_parent/book_selection (button at (10, 10), 100 x 100);
// right_part_parent at (620, 0) 180 x 210 with the hint button (at 67, 10)
// and the skip button under hint_skip_button_parent; bonus_container/
// bonus_<k>/points (text labels, alpha 0, map "bonus": "show_bonus" plays
// "bonus_fade", alpha 1 to 0 over 1 s); dialog_text_parent at (200, 400) 400
// x 100 with dialog_text_area (text label). Script "ui.lua".
SceneXml HudSceneXml(const HudSceneFault& fault = {});
// Writes "_click_on_map" while "probe_map" is "1"; counts updates in
// "probe_updates".
std::string HudScript();
// Dialog "talk": p1, p10, p2; "solo": one phrase; the banner title; the
// pop-up text "+#SCORE# points".
std::vector<std::pair<std::string, std::string>> HudTexts();
// The rapid-click penalty clip and its alpha clip, 16 x 16 and two frames of
// grey 180 and 235, each with its key-frame index: paths below the data root
// ("/" separators) and bytes.
std::vector<std::pair<std::string, std::string>> HudPenaltyClips();

} // namespace TestSupport
