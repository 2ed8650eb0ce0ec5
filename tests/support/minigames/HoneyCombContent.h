#pragma once

// The honeycomb puzzle's content and state made in code: its texture pack
// (flat-coloured pictures centred on their cell) and "honeycomb.mgs"
// written from its byte layout.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"
#include "tests/support/TexturePackWriter.h"

namespace TestSupport::HoneyCombContent
{

inline constexpr const char* kPackName = "honeycomb_items";
inline constexpr std::uint32_t kFreeColour = 0x80C040;
inline constexpr std::uint32_t kPassedColour = 0xE0A020;
inline constexpr std::uint32_t kObstacleColour = 0x603020;
inline constexpr std::uint32_t kArrowColour = 0x4040FF;
inline constexpr std::uint32_t kArrowOnColour = 0x40FFFF;
inline constexpr std::uint32_t kMarkerColour = 0xFF2020;
inline constexpr std::uint32_t kDeadEndColour = 0x800080;
inline constexpr std::uint32_t kWonColour = 0xFFFF00;
// Cell pictures are 64 x 64, arrows 16 x 16 and markers 32 x 32, each
// centred on the point its window stands at.
inline constexpr std::uint32_t kCellPicture = 64;

std::vector<PackLayerSpec> PackLayers();
Picture PackAtlas();

// The cell position: rows of 3, 4, 5, 4, 3 from row 0 at y = 534 down to
// row 4 at y = 226, columns 73 apart.
struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};
Point CellPosition(int column, int row);

struct CellRecord
{
    std::int32_t state = 2;
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t mode = 1;
    float fadeTime = 0.0f;
    float fadeLength = 1.0f;
};

// The blob's fields in file order.
struct Blob
{
    std::int32_t phase = 3;
    std::int32_t current[2] = {2, 2};
    std::int32_t hovered[2] = {-1, -1};
    // Row 0 to 4, column 0 upwards.
    std::array<CellRecord, 19> cells;
    float clock = 0.0f;
    std::int32_t direction = 0;
    float slideTimer[2] = {0.0f, 1.0f};
    std::int32_t slideTo[2] = {2, 2};
    std::int32_t slideFrom[2] = {2, 2};
    float startTimer[2] = {0.0f, 1.0f};
    std::int32_t replayStep = 0;
};

// The board as laid for the player: obstacles at (1, 0), (1, 3), (2, 4),
// the start cell passed.
Blob StartBlob();
// The 520 bytes.
std::string BlobBytes(const Blob& blob);
// "honeycomb.mgs": the byte count, then the bytes.
std::string StateFile(const std::string& bytes);

} // namespace TestSupport::HoneyCombContent
