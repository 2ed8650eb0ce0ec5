#pragma once

// Places for the frame's hint and skip step, laid over the harness's copy of
// the sample before the game starts:
// - "porch": a plain location holding the layers of kPorchLayers, the
//   close-up "nook" (layer "box") behind "nook_spot", and "lever", the
//   minigame "crank" (a script stub solved by the variable "crank_done"),
//   which starts once a test enables the layer. Each click quest of
//   kPorchQuests highlights a layer (and maybe an item); "hint_box" in the
//   nook highlights "box". With no porch quest open the navigation leads to
//   the harbour through "bench", a hint that costs nothing.
// - "attic": the search of SearchFiles whose hints file offers kAtticPoints
//   while "attic_hint" is "1", and nothing otherwise.
// The texts "gameplay/ui/hint_unavailable" and "skip_unavailable" read
// kHintUnavailable and kSkipUnavailable.

#include <string>

namespace TestSupport
{

class GameLogicHarness;

struct HintLayer
{
    const char* name;
    float x, y, width, height;
    // The layer's "cursor" attribute; null for none.
    const char* cursor;
};

inline constexpr HintLayer kPorchLayers[] = {
    {"bench", 200.0f, 100.0f, 300.0f, 160.0f, nullptr},
    {"gate", 600.0f, 100.0f, 120.0f, 160.0f, "arrow_back"},
    {"path", 600.0f, 400.0f, 300.0f, 200.0f, "arrow_left"},
    {"well", 100.0f, 400.0f, 300.0f, 160.0f, "finger"},
};
inline constexpr HintLayer kNookBox = {"box", 400.0f, 300.0f, 120.0f, 90.0f, nullptr};

struct HintQuest
{
    const char* name;
    const char* layer;
    // "highlight_inventory_item"; null for none.
    const char* item;
};

// "ghost" is a layer the porch lacks.
inline constexpr HintQuest kPorchQuests[] = {
    {"hint_bench", "bench", nullptr}, {"hint_gate", "gate", nullptr},
    {"hint_path", "path", nullptr},   {"hint_well", "well", nullptr},
    {"hint_ghost", "ghost", nullptr}, {"hint_rope", "bench", "rope"},
};

struct HintCircle
{
    float x, y, radius;
};
inline constexpr HintCircle kAtticPoints[] = {{100.0f, 200.0f, 90.0f}, {400.0f, 300.0f, 120.0f}};

inline constexpr const char* kHintUnavailable = "No hint for now";
inline constexpr const char* kSkipUnavailable = "This puzzle cannot be skipped";

// Writes both places, the quests, the navigation and the texts; before
// Start.
void WriteHintPlaces(GameLogicHarness& harness);

// Adds elements (place elements holding quests) to the sample's quests file.
void AddQuests(const GameLogicHarness& harness, const std::string& elements);

} // namespace TestSupport
