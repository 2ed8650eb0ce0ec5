#pragma once

// The gears puzzle's content made in code: its configuration file and the
// scene's layer places, and "Gears_minigame.mgs" written from its byte
// layout.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/minigames/ContentKit.h"

namespace TestSupport::GearsContent
{

inline constexpr const char* kConfigFile = "data\\mini_games\\gears.xml";
inline constexpr int kPins = 11;
inline constexpr int kRadius = 50;
inline constexpr float kDriverSpeed = 90.0f;

struct Entry
{
    int pin = 0;
    // Radius + 3, as the picture's pivot x; y is the same.
    int pivot = kRadius + 3;
};

struct Config
{
    std::vector<ContentKit::Point> pins;
    // Main gears 0 and 1, then loose gears 2 to 6.
    std::vector<Entry> gears;
    float speed = kDriverSpeed;
};

// The solution's chain 0 - 1 - 4 - 5 - 7 - 9 - 10 lies on y = 300 with
// rims touching (centres 100 apart once x is unsqueezed), six meshes, so
// the output turns forward at the driver's speed. Pins 2 and 3 lie 20
// apart at y = 480 and 6 and 8 beside them, out of reach of the chain. The
// main gears stand on pins 0 and 10; the loose gears take pin 2's place.
Config SolvableConfig();
// The file's text; entries after the first leave out what equals the entry
// before, so the inherited values are read too.
std::string ConfigText(const Config& config);

// Where the scene's layers lie: tray slot k (1 to 5) at x = 20 + 130 (k - 1),
// y = 20, 100 x 80, inside the panel along the bottom, 800 x 130.
ContentKit::Point TraySlot(int slot);
inline constexpr float kPanelHeight = 130.0f;
// A point over the panel but off every tray slot.
inline constexpr ContentKit::Point kPanelSpot{700.0f, 110.0f};

// "Gears_minigame.mgs": the gear on each pin, -1 for none.
std::string PinGears(const std::vector<std::int32_t>& pinGears);

} // namespace TestSupport::GearsContent
