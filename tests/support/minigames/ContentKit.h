#pragma once

// The minigames' own content made in code, per game: the scene that hosts
// it, a texture pack whose named frames sit at chosen positions with
// flat-coloured pictures, and its configuration as XML text. Shared by the
// minigame suites, the fuzz seeds and the demo.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"
#include "tests/support/TexturePackWriter.h"

namespace TestSupport::ContentKit
{

// The board as the circles puzzle numbers it: rows of 3, 4, 5, 4 and 3
// places, 80 units apart, the middle row at y = 300.
inline constexpr int kCirclesPlaces = 19;
inline constexpr float kCirclesSpacing = 80.0f;
// Centre, then the six places around it in turning order, rings 0 to 6.
inline constexpr int kCirclesRings[7][7] = {
    {4, 0, 3, 8, 9, 5, 1},       {8, 3, 7, 12, 13, 9, 4},   {13, 8, 12, 16, 17, 14, 9},
    {14, 9, 13, 17, 18, 15, 10}, {10, 5, 9, 14, 15, 11, 6}, {5, 1, 4, 9, 10, 6, 2},
    {9, 4, 8, 13, 14, 10, 5},
};
// Side of a chip's picture; the picture's lower-left corner is its frame's
// offset, so a chip lying on a place is centred on it.
inline constexpr std::uint32_t kCirclesChipSize = 32;

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

Point CirclesPlace(int place);
// Chip i's colour (0xRRGGBB), all different and far from black.
std::uint32_t CirclesChipColour(int chip);
// Where each chip lies (chip -> place) after the turns from the start,
// where chip i lies on place i.
std::array<int, kCirclesPlaces> CirclesAfterTurns(const std::vector<int>& rings);

// "point_01" ... "point_19" at the places and "chip_00" ... "chip_18", one
// 32 x 32 flat-coloured frame each, all cut from the one atlas below.
std::vector<PackLayerSpec> CirclesPackLayers();
Picture CirclesPackAtlas();
// The configuration's text: skip_sequence as given, chips "chip_NN" with
// dst_index from destinations (chip -> place; -1 leaves it out). chipCount
// elements (19 unless a test wants fewer); sequence null leaves out the
// attribute.
std::string CirclesConfig(const char* sequence, const std::array<int, kCirclesPlaces>& destinations,
                          int chipCount = kCirclesPlaces);
// A configuration the sequence solves: each chip's destination is where the
// sequence's turns take it, and chip 18 has none.
std::string SolvableCirclesConfig(const std::vector<int>& sequence);

// The same XML with a stray word after every tag but the last: the parser
// keeps each such text run as a nameless child of the element around it.
std::string WithStrayWords(const std::string& xml);

} // namespace TestSupport::ContentKit
