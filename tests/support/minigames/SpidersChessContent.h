#pragma once

// The spiders chess game's content made in code: a pack with the chips'
// frames at small offsets from each other and the selection frame, and
// configurations written from a picture of the field.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ImageFixtures.h"
#include "tests/support/TexturePackWriter.h"

namespace TestSupport::SpidersChessContent
{

inline constexpr float kCellSide = 64.0f;
inline constexpr float kChipOffset = 16.0f;
inline constexpr std::uint32_t kGoldColour = 0xE0C020;
inline constexpr std::uint32_t kSilverColour = 0xA0A0B0;
inline constexpr std::uint32_t kSelectionColour = 0x20E040;

using Directions = std::vector<std::pair<int, int>>;
inline const Directions kRook = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
inline const Directions kDiagonal = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// "gold", "silver" (32 x 32), their "_push" and "_light" frames 2 and 4
// units off, and "selection" (64 x 64).
std::vector<PackLayerSpec> PackLayers();
Picture PackAtlas();

// Rows of cells separated by blanks; a cell's letters: '#' locked, 'G' or
// 'S' a gold or silver chip shown from the start, 'g' or 's' one hidden,
// '1' or '2' a gold or silver slot, '.' nothing.
std::string Config(const std::vector<std::string>& rows, const Directions& directions);

} // namespace TestSupport::SpidersChessContent
