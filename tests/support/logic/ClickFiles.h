#pragma once

// Places for clicks over the sample content:
// - "yard": pick-ups along the top (rope by its name, "sack" giving a shell,
//   "barrel" giving a lantern and going to the pier, "ghost" naming an item
//   nobody knows), "sign" with a comment, "shed_door" opening the close-up
//   "loft", "gate" going to the pier with a sound, "a/b", the always-allow
//   "bell" and the keep-item "bench"; below them the drop zones of
//   kDropZones, in that order. Its script and the loft's count calls of
//   "ON_CLICK_a___b", "ON_CLICK_bell" and "ON_USE_key_ON_lock_b" in the
//   variables "clicks_a_b", "clicks_bell", "used_key_yard" and
//   "used_key_loft" (one "x" per call).
// - "shop": a search of three groups ("g0" of three items, "g1", "g2"), its
//   items where kShopItems places them, "frame/vorlenik",
//   "close_button/selection", the no-rapid-click "shelf" and "hand" with
//   its own cursor; single-group mode on request.
// - "pier": an empty place to go to.
// The catalogue adds "key": own sound "sounds/ui/book_open"; zone "lock_b"
// (sound "sounds/key_turn", animated) and "shed" (only while "shed_open" is
// "1"). Misuse comments exist for the key on "shed", "pump" and "trough";
// "gameplay/comments/scenes/yard/sign" reads kSignText.

#include <string>

namespace TestSupport
{

class GameLogicHarness;

struct ClickSpot
{
    const char* name;
    int x, y;
};

// Middles of the top row of the yard and of the shop's layers (GUI units).
inline constexpr ClickSpot kYardSpots[] = {
    {"rope", 50, 560},  {"sack", 130, 560},      {"barrel", 210, 560}, {"ghost", 290, 560},
    {"sign", 370, 560}, {"shed_door", 450, 560}, {"gate", 530, 560},   {"a/b", 610, 560},
    {"bell", 690, 560}, {"bench", 770, 560},
};
inline constexpr ClickSpot kShopSpots[] = {
    {"g0_0", 130, 130},
    {"g0_1", 230, 130},
    {"g1_0", 330, 130},
    {"frame/vorlenik", 430, 130},
    {"close_button/selection", 530, 130},
    {"shelf", 630, 130},
    {"hand", 730, 130},
};

inline constexpr const char* kSignText = "An old sign";

// Writes the three places, the catalogue and the texts; before Start.
void WriteClickPlaces(const GameLogicHarness& harness, bool singleGroup = false);

// The point of a named spot of either table.
ClickSpot Spot(const std::string& name);

} // namespace TestSupport
