#pragma once

// Places for clicks over the sample content:
// - "court": pick-ups along the top (rope by its name, "sack" giving a shell,
//   "barrel" giving a lantern and going to the pier, "ghost" naming an item
//   nobody knows), "sign" with a comment, "shed_door" opening the close-up
//   "loft", "gate" going to the pier with a sound, "a/b", the always-allow
//   "bell" and the keep-item "bench"; below them the drop zones of
//   kDropZones, in that order. Its script and the loft's count calls of
//   "ON_CLICK_a___b", "ON_CLICK_bell" and "ON_USE_key_ON_lock_b" in the
//   variables "clicks_a_b", "clicks_bell", "used_key_yard" and
//   "used_key_loft" (one "x" per call).
// - "stall": a search of three groups ("g0" of three items, "g1", "g2"), its
//   items where kShopItems places them, "frame/vorlenik",
//   "close_button/selection", the no-rapid-click "shelf" and "hand" with
//   its own cursor; single-group mode on request.
// - "pier": an empty place to go to.
// The court and the stall list the sample's common pictures ("location/...").
// The catalogue adds "key": own sound "sounds/ui/book_open"; zone "lock_b"
// (sound "sounds/key_turn", animated) and "shed" (only while "shed_open" is
// "1"). Misuse comments exist for the key on "shed", "pump" and "trough";
// "gameplay/comments/scenes/court/sign" reads kSignText.

#include <string>

namespace TestSupport
{

class GameLogicHarness;

struct ClickSpot
{
    const char* name;
    int x, y;
};

// Middles of the top row of the court and of the stall's layers (GUI units).
inline constexpr ClickSpot kYardSpots[] = {
    {"rope", 50, 600},  {"sack", 130, 600},      {"barrel", 210, 600}, {"ghost", 290, 600},
    {"sign", 370, 600}, {"shed_door", 450, 600}, {"gate", 530, 600},   {"a/b", 610, 600},
    {"bell", 690, 600}, {"bench", 770, 600},
};
inline constexpr ClickSpot kShopSpots[] = {
    {"g0_0", 400, 450},
    {"g0_1", 500, 450},
    {"g1_0", 600, 450},
    {"frame/vorlenik", 400, 300},
    {"close_button/selection", 500, 300},
    {"shelf", 600, 300},
    {"hand", 700, 300},
};

inline constexpr const char* kSignText = "An old sign";

// Writes the three places, the catalogue and the texts; before Start.
void WriteClickPlaces(const GameLogicHarness& harness, bool singleGroup = false);

// The point of a named spot of either table.
ClickSpot Spot(const std::string& name);

} // namespace TestSupport
