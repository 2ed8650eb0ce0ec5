#pragma once

// The minigames' state files written from their byte layout (not with the
// game's own writer, so a fault shared by both cannot hide): "base_info.mgs"
// and each game's own file, whole or damaged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport::MiniGameStateWriter
{

using Bytes = std::string;

// completed, active, skipped: one byte each.
Bytes BaseInfo(bool completed, bool active, bool skipped);
// int32 count, then the values; count is the number of values unless given.
Bytes IntArray(const std::vector<std::int32_t>& values);
Bytes IntArray(std::int32_t count, const std::vector<std::int32_t>& values);

// "circles_states.mgs": the chip on each of the 19 places, then the replay
// step.
Bytes CirclesState(const std::vector<std::int32_t>& chipOnPlace, std::int32_t replayStep);

// "RotationPuzzleState.mgs": int32 count, then 16 bytes a piece: placed
// (one byte, three of padding), rotation, x and y (floats).
struct RotationPiece
{
    std::uint8_t placed = 0;
    std::int32_t rotation = 0;
    float x = 0.0f;
    float y = 0.0f;
};
Bytes RotationState(const std::vector<RotationPiece>& pieces);

struct DamagedFile
{
    std::string name;
    Bytes bytes;
};

// Every cut of the file shorter than it (offset 0 included), then counts of
// -1, 0 (the values left behind it), 0x7FFFFFFF and one more than the values
// held.
std::vector<DamagedFile> DamagedIntArrays(const Bytes& whole);
// The same for a count of records of recordSize bytes.
std::vector<DamagedFile> DamagedRecordArrays(const Bytes& whole, std::size_t recordSize);
// Circles files that read whole but hold no valid position: 19 values, 21
// values, a chip twice, chip 19, chip -1, a replay step past a sequence of
// sequenceLength, a negative replay step.
std::vector<DamagedFile> InvalidCirclesStates(std::int32_t sequenceLength);

} // namespace TestSupport::MiniGameStateWriter
