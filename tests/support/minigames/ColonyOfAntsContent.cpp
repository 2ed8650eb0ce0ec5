/*
 * Builds the colony-of-ants maze's test content: a one-row atlas of four flat colours, thirteen
 * pack layers cut from it, and the state file's bytes. PackLayers places each button's frames from
 * kCorners and kContainerOffsets, so the corners ButtonCorner returns are where those squares
 * land. BlobBytes lays out a Blob field by field and State puts the byte count in front.
 * DamagedStates derives every broken file from the default Blob: truncations, wrong counts and
 * single-field changes.
 */
#include "tests/support/minigames/ColonyOfAntsContent.h"

#include <cstring>
#include <limits>

#include "tests/support/minigames/MiniGameStateWriter.h"

namespace TestSupport::ColonyOfAntsContent
{

namespace
{

// Room for sixteen cells 32 wide; only cells 0 to 3 are painted, and the rest stay transparent.
constexpr std::uint32_t kAtlasWidth = 512;
constexpr std::uint32_t kHoleColour = 0x000000;
// Left, right, up, down; each state a shade of its own.
constexpr const char* kNames[4] = {"left", "right", "up", "down"};
// Suffix of each frame name; state k is cut from atlas cell 1 + k, so "up_over" comes from cell 3.
constexpr const char* kStates[3] = {"_0", "_pressed", "_over"};
// The buttons' containers stand at the ant + (-588, -450) + these.
constexpr Offset kContainerOffsets[4] = {
    {-5.0f, 17.0f}, {5.0f, 17.0f}, {0.0f, 17.0f}, {0.0f, 28.0f}};
// Lower-left corners of the left, right, up and down squares relative to the ant, as ButtonCorner
// returns them: left spans x -64 to -32 beside the ant, and up spans y 32 to 64 above it.
constexpr Offset kCorners[4] = {
    {-64.0f, -16.0f}, {32.0f, -16.0f}, {-16.0f, 32.0f}, {-16.0f, -64.0f}};

// Writes one int32 through the state writer; the header's 54-byte blob holds only while each call
// adds four bytes.
std::string Int(std::int32_t value)
{
    return MiniGameStateWriter::IntArray(value, {});
}

// Copies the float's bit pattern into an int, so NaN and infinity reach the file bit for bit.
std::string Float(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Int(static_cast<std::int32_t>(bits));
}

// Frame cut from strip cell `cell`: cell 2 gives minU = 64 / 512 = 0.125 and maxU = 96 / 512 =
// 0.1875. The offset is where the picture's lower-left corner goes.
PackFrameSpec Cell(int cell, float x, float y)
{
    PackFrameSpec frame;
    frame.minU = static_cast<float>(static_cast<std::uint32_t>(cell) * kFrameSize) / kAtlasWidth;
    frame.maxU =
        static_cast<float>(static_cast<std::uint32_t>(cell + 1) * kFrameSize) / kAtlasWidth;
    frame.offsetX = x;
    frame.offsetY = y;
    frame.width = kFrameSize;
    frame.height = kFrameSize;
    return frame;
}

} // namespace

// Expects button 0 to 3; the index is not checked.
Offset ButtonCorner(int button)
{
    return kCorners[button];
}

std::vector<PackLayerSpec> PackLayers()
{
    std::vector<PackLayerSpec> layers = {{"empty_circle", 0.0f, {Cell(0, 0.0f, 0.0f)}}};
    for (int button = 0; button < 4; ++button)
    {
        // Frame offset = corner - container offset, the container standing
        // at the ant + (-588, -450) + its own offset.
        const float x = kCorners[button].x + 588.0f - kContainerOffsets[button].x;
        // For the left button, x = -64 + 588 + 5 = 529 and y = -16 + 450 - 17 = 417.
        const float y = kCorners[button].y + 450.0f - kContainerOffsets[button].y;
        // The three states share one offset and differ only in colour: green for _0, red for
        // _pressed and blue for _over.
        for (int state = 0; state < 3; ++state)
            layers.push_back(
                {std::string(kNames[button]) + kStates[state], 0.0f, {Cell(1 + state, x, y)}});
    }
    // Thirteen layers: the hole, then four buttons with three states each.
    return layers;
}

Picture PackAtlas()
{
    Picture atlas;
    atlas.width = kAtlasWidth;
    atlas.height = kFrameSize;
    // The buffer is zeroed first, so columns past the fourth cell stay transparent black.
    atlas.rgba.assign(std::size_t(atlas.width) * atlas.height * 4, 0);
    const std::uint32_t colours[4] = {kHoleColour, 0x40A040, 0xA04040, 0x4040A0};
    for (std::uint32_t y = 0; y < atlas.height; ++y)
    {
        for (std::uint32_t x = 0; x < 4 * kFrameSize; ++x)
        {
            // Pixel x picks its cell: x = 70 lies in cell 2, the red pressed frame.
            const std::uint32_t colour = colours[x / kFrameSize];
            std::uint8_t* pixel = atlas.At(x, y);
            // Splits 0xRRGGBB into the R, G and B bytes and makes alpha fully opaque.
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
            pixel[3] = 0xFF;
        }
    }
    return atlas;
}

// Five ints, two single bytes and eight floats, in this order: 5 x 4 + 2 + 8 x 4 = 54 bytes.
std::string BlobBytes(const Blob& blob)
{
    return Int(blob.cellX) + Int(blob.cellY) + Int(blob.phase) +
           std::string(1, static_cast<char>(blob.moving)) +
           std::string(1, static_cast<char>(blob.arrows)) + Float(blob.elapsed) +
           Float(blob.duration) + Float(blob.position[0]) + Float(blob.position[1]) +
           Float(blob.target[0]) + Float(blob.target[1]) + Float(blob.speed[0]) +
           Float(blob.speed[1]) + Int(blob.skipStep) + Int(blob.direction);
}

std::string State(const Blob& blob)
{
    const std::string bytes = BlobBytes(blob);
    // The count covers only the blob, so a default file is 4 + 54 = 58 bytes.
    return Int(static_cast<std::int32_t>(bytes.size())) + bytes;
}

std::vector<NamedFile> DamagedStates()
{
    std::vector<NamedFile> files;
    const std::string whole = State({});
    // Every prefix, from empty up to one byte short of the whole file: 58 cuts.
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        files.push_back({"cut at " + std::to_string(cut), whole.substr(0, cut)});
    const std::string bytes = BlobBytes({});
    // Counts that cannot match the 54 bytes that follow.
    for (const std::int32_t count : {-1, 0x7FFFFFFF})
        files.push_back({"count " + std::to_string(count), Int(count) + bytes});
    // Count and length agree here but fall one byte short of the blob; the next case carries one
    // zero byte too many.
    files.push_back({"53 bytes", Int(53) + bytes.substr(0, 53)});
    files.push_back({"55 bytes", Int(55) + bytes + '\0'});

    // Each case starts from the default Blob and changes one field, so a refusal points at that
    // field alone.
    const auto with = [&files](const char* name, auto change)
    {
        Blob blob;
        change(blob);
        files.push_back({name, State(blob)});
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    with("cell x 15", [](Blob& b) { b.cellX = 15; });
    with("cell x -1", [](Blob& b) { b.cellX = -1; });
    with("cell y 9", [](Blob& b) { b.cellY = 9; });
    with("cell y -1", [](Blob& b) { b.cellY = -1; });
    // Cell (0, 0) is the "+" that starts the bottom line.
    with("cell on a wall",
         [](Blob& b)
         {
             b.cellX = 0;
             b.cellY = 0;
         });
    with("phase 4", [](Blob& b) { b.phase = 4; });
    with("phase -1", [](Blob& b) { b.phase = -1; });
    with("skip step 43", [](Blob& b) { b.skipStep = 43; });
    with("skip step -1", [](Blob& b) { b.skipStep = -1; });
    with("direction 0", [](Blob& b) { b.direction = 0; });
    with("direction 5", [](Blob& b) { b.direction = 5; });
    // NaN and infinity keep their bits through Float.
    with("duration NaN", [nan](Blob& b) { b.duration = nan; });
    with("position infinite", [infinity](Blob& b) { b.position[0] = infinity; });
    with("speed NaN", [nan](Blob& b) { b.speed[1] = nan; });
    return files;
}

} // namespace TestSupport::ColonyOfAntsContent
