/*
 * Encodes minigame state files as byte strings, each integer four bytes least significant first,
 * and derives damaged variants from them. IntArray writes a count followed by the values,
 * CirclesState appends the replay step to the chip places, and RotationState writes one padded
 * record per piece. DamagedRecordArrays cuts a whole file at every length and rewrites its count.
 * InvalidCirclesStates builds well-formed files whose values break the circles rules.
 */
#include "tests/support/minigames/MiniGameStateWriter.h"

#include <bit>

namespace TestSupport::MiniGameStateWriter
{

namespace
{

void PutInt(Bytes& bytes, std::int32_t value)
{
    // -1 gives FF FF FF FF, and 258 gives 02 01 00 00.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(bits >> shift & 0xFF));
}

// Places 0 to 18 each hold their own chip, which is 19 values.
std::vector<std::int32_t> Identity()
{
    std::vector<std::int32_t> values;
    for (std::int32_t i = 0; i < 19; ++i)
        values.push_back(i);
    return values;
}

} // namespace

Bytes BaseInfo(bool completed, bool active, bool skipped)
{
    // Three single bytes, each 0 or 1, with no count.
    return {static_cast<char>(completed), static_cast<char>(active), static_cast<char>(skipped)};
}

Bytes IntArray(const std::vector<std::int32_t>& values)
{
    return IntArray(static_cast<std::int32_t>(values.size()), values);
}

// The count is written as given, not checked against values.
Bytes IntArray(std::int32_t count, const std::vector<std::int32_t>& values)
{
    Bytes bytes;
    PutInt(bytes, count);
    for (const std::int32_t value : values)
        PutInt(bytes, value);
    return bytes;
}

Bytes CirclesState(const std::vector<std::int32_t>& chipOnPlace, std::int32_t replayStep)
{
    // 19 chip places plus the replay step give 20 values under a count of 20.
    std::vector<std::int32_t> values = chipOnPlace;
    values.push_back(replayStep);
    return IntArray(values);
}

Bytes RotationState(const std::vector<RotationPiece>& pieces)
{
    // Each piece is 16 bytes: placed as one byte, three zero padding bytes, the rotation, then x
    // and y as the raw bits of their floats.
    Bytes bytes;
    PutInt(bytes, static_cast<std::int32_t>(pieces.size()));
    for (const RotationPiece& piece : pieces)
    {
        bytes += static_cast<char>(piece.placed);
        bytes += std::string(3, '\0');
        PutInt(bytes, piece.rotation);
        PutInt(bytes, std::bit_cast<std::int32_t>(piece.x));
        PutInt(bytes, std::bit_cast<std::int32_t>(piece.y));
    }
    return bytes;
}

std::vector<DamagedFile> DamagedIntArrays(const Bytes& whole)
{
    return DamagedRecordArrays(whole, 4);
}

std::vector<DamagedFile> DamagedRecordArrays(const Bytes& whole, std::size_t recordSize)
{
    // A 3-value int array is 16 bytes. It gives cuts of 0 to 15 bytes, then counts of -1, 0,
    // 0x7FFFFFFF and 4 over the same 12 value bytes. A whole file under 4 bytes keeps no values.
    std::vector<DamagedFile> files;
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        files.push_back({"cut at " + std::to_string(cut), whole.substr(0, cut)});
    const Bytes values = whole.size() >= 4 ? whole.substr(4) : Bytes{};
    const auto held = static_cast<std::int32_t>(values.size() / recordSize);
    for (const std::int32_t count : {-1, 0, 0x7FFFFFFF, held + 1})
    {
        Bytes bytes;
        PutInt(bytes, count);
        files.push_back({"count " + std::to_string(count), bytes + values});
    }
    return files;
}

std::vector<DamagedFile> InvalidCirclesStates(std::int32_t sequenceLength)
{
    std::vector<DamagedFile> files;
    // 19 values leave out the replay step, and 21 values add one too many.
    std::vector<std::int32_t> nineteen = Identity();
    files.push_back({"19 values", IntArray(nineteen)});
    std::vector<std::int32_t> twentyOne = Identity();
    twentyOne.push_back(0);
    twentyOne.push_back(0);
    files.push_back({"21 values", IntArray(twentyOne)});
    std::vector<std::int32_t> twice = Identity();
    // Chip 6 is then on places 5 and 6, and chip 5 is on none.
    twice[5] = 6;
    files.push_back({"a chip twice", CirclesState(twice, 0)});
    std::vector<std::int32_t> beyond = Identity();
    beyond[18] = 19;
    files.push_back({"chip 19", CirclesState(beyond, 0)});
    std::vector<std::int32_t> negative = Identity();
    negative[0] = -1;
    files.push_back({"chip -1", CirclesState(negative, 0)});
    // A replay step of sequenceLength + 1 is one past the end of the sequence.
    files.push_back(
        {"replay step past the sequence", CirclesState(Identity(), sequenceLength + 1)});
    files.push_back({"negative replay step", CirclesState(Identity(), -1)});
    return files;
}

} // namespace TestSupport::MiniGameStateWriter
