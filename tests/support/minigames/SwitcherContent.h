#pragma once

// The platform switcher's content made in code: a field whose solution
// passes cell (0, 0), the layers of its scene and the configuration text.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/SceneXml.h"

namespace TestSupport::SwitcherContent
{

// Rows 0 to 6 of 8 cells; the start (0, 3) is red, (3, 5) and (4, 5) have
// no colour.
inline constexpr const char* kField = "rgbrgbrg"
                                      "brgbrgbb"
                                      "ggbrgbrr"
                                      "rbgrbgrg"
                                      "gbrgbrgb"
                                      "brg..rgb"
                                      "rgbrgbrg";
// The solution after the start: up to (0, 0), along row 0, down to (7, 3);
// it spends 5 red (the start's too), 5 green and 4 blue.
inline const std::vector<std::pair<int, int>> kSolution = {{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0},
                                                           {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0},
                                                           {7, 1}, {7, 2}, {7, 3}};
inline constexpr int kRed = 5;
inline constexpr int kGreen = 5;
inline constexpr int kBlue = 4;
// "0,2,0,1,..." with the steps above.
std::string SolutionPath();

// The "mini_game" layer: 440 x 400 at (100, 100).
inline constexpr float kFieldX = 100.0f;
inline constexpr float kFieldY = 100.0f;
inline constexpr float kFieldWidth = 440.0f;
inline constexpr float kFieldHeight = 400.0f;
// Flat colours of the cells' looks and of the lines.
inline constexpr std::uint32_t kBaseColour = 0x8080C0;
inline constexpr std::uint32_t kHoverColour = 0x80C080;
inline constexpr std::uint32_t kPressedColour = 0xC08080;
inline constexpr std::uint32_t kLineColour = 0xE0E020;
inline constexpr std::uint32_t kLightColour = 0xFFFFFF;
inline constexpr const char* kLightShader = "switcher_light";

// Path and attributes of the scene's layers: the field, the three counter
// labels, the back zone, the reset button and the two lights.
std::vector<std::pair<std::string, XmlAttributes>> Layers(float fieldWidth = kFieldWidth);
// The root's attributes; counters and path left out when empty.
std::string Config(const std::string& field = kField, const std::string& red = "5",
                   const std::string& green = "5", const std::string& blue = "4",
                   const std::string& path = SolutionPath());

} // namespace TestSupport::SwitcherContent
