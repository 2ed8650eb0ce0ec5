#pragma once

// Content of the game's inventory bar and hidden-object list for tests: the
// bar's interface scene (and its broken variants), its Lua pop-up script, a
// catalogue of twelve items, the motion-curve models, and a location scene
// whose item layers carry both collect animations.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ModelFiles.h"
#include "tests/support/SceneXml.h"

namespace TestSupport
{

struct InventorySceneFault
{
    // A layer path left out (its children go with it).
    std::string leaveOut;
    // A layer name given the wrong control: "lock" becomes a button, the
    // arrows check boxes, the label a plain window.
    std::string wrongType;
};

// Layers: inventory/slots_parent (at (100, 0))/slots_slide_parent/
// slots_scroll_parent, inventory/lock (check box), inventory/scroll_left_button and
// inventory/scroll_right_button (buttons), give_item_pop_up/window/
// background/item_place (a 64 x 64 picture at (40, 30)) and .../you_got_label
// (text label), each of the flat shader "flat"; script "inventory.lua".
SceneXml InventorySceneXml(const InventorySceneFault& fault = {});
// ON_OPEN_GIVE_ITEM_POPUP and ON_CLOSE_GIVE_ITEM_POPUP count their calls in
// "probe_open" and "probe_close".
std::string InventoryPopUpScript();

// Twelve items: item0 ... item9 single (shader "item<n>"), amulet of parts
// amulet_a, amulet_b, amulet_c (shader "amulet") with zone altar, and key
// (shader "key") with zones lock and chest.
std::string BarInventoryXml();
std::vector<std::string> BarItemShaders();

// The bar's motion curves under the names the data keeper gives them:
// "gameplay/ui/inventory/scroll_left" and "scroll_right" (pages of 536 units
// over 5 frames) and "slide" (11 frames rising from -100 to 0).
std::vector<std::pair<std::string, ZemlfModel>> BarCurveModels();

// A location scene with item layers "room/<name>" (40 x 40, shader "flat",
// at the given places) and the animations collect_item_ho_0 and
// collect_item_ho_1.
SceneXml HoLocationXml(const std::vector<std::pair<std::string, std::array<float, 2>>>& items);

} // namespace TestSupport
