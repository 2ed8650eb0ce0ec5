#pragma once

// A hidden-object location for the search tests, over the sample's location
// shaders: a back, and on a shelf the items of three groups: "cups" (cup_a,
// cup_b, cup_c), "shell" (the inventory's shell, so the search's reward) and
// "bell" (bell, and "ghost", whose layer no scene holds). A variant lists
// the groups in single-group mode.

#include <array>
#include <string>

namespace TestSupport
{

class GameLogicHarness;

struct SearchItem
{
    const char* name;
    const char* group;
    // Top-left corner and size 60 x 60 (GUI units); none for "ghost".
    std::array<float, 2> place;
    const char* shader;
};

inline constexpr float kSearchItemSize = 60.0f;
inline constexpr SearchItem kSearchItems[] = {
    {"cup_a", "cups", {100.0f, 100.0f}, "location/lock"},
    {"cup_b", "cups", {250.0f, 100.0f}, "location/lock"},
    {"cup_c", "cups", {400.0f, 100.0f}, "location/lock"},
    {"shell", "shell", {550.0f, 300.0f}, "location/crate"},
    {"bell", "bell", {700.0f, 300.0f}, "location/door"},
    {"ghost", "bell", {}, nullptr},
};

// Layers "back" (1024 x 768) and "shelf/<item>", and the empty animations
// collect_item_ho_0 and collect_item_ho_1.
std::string SearchSceneXml();
// Items with "layer_full_name" "shelf/<name>", the groups in that order.
std::string SearchItemsXml(bool singleGroup);
std::string SearchHintsXml();
// The stage element of the place, in folder "<place>", listing the
// sample's common pictures.
std::string SearchStage(const std::string& place);
// Scene, items and hints of the place into the harness's copy.
void WriteSearchLocation(GameLogicHarness& harness, const std::string& place,
                         bool singleGroup = false);

} // namespace TestSupport
