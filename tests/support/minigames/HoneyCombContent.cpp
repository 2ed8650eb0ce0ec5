/*
 * Builds the honeycomb puzzle's pack, atlas and state bytes. PackLayers cuts every frame from
 * PackAtlas's 64-wide cells, with kColours giving each cell's colour by index. CellPosition gives
 * the board's centres, StartBlob lays them into the nineteen cell records, and BlobBytes writes a
 * Blob field by field for StateFile to prefix with its count.
 */
#include "tests/support/minigames/HoneyCombContent.h"

#include <cstring>

#include "tests/support/minigames/MiniGameStateWriter.h"

namespace TestSupport::HoneyCombContent
{

namespace
{

constexpr int kRowLengths[5] = {3, 4, 5, 4, 3};
// Sixteen 64-pixel cells fit in the 1024 width; only the first nine are painted.
constexpr std::uint32_t kAtlasCell = 64;
constexpr std::uint32_t kAtlasWidth = 1024;
// The index is the atlas cell: 0 free, 1 passed, 2 obstacle, 3 and 4 the arrows, 5 to 8 the
// markers.
constexpr std::uint32_t kColours[] = {kFreeColour,    kPassedColour,  kObstacleColour,
                                      kArrowColour,   kArrowOnColour, kMarkerColour,
                                      kDeadEndColour, 0x808080,       kWonColour};

// A size x size corner of the colour's atlas cell, centred on the window.
PackFrameSpec Frame(int cell, std::uint32_t size)
{
    PackFrameSpec frame;
    // Cell 3 at size 16 gives minU = 192 / 1024 = 0.1875, maxU = 208 / 1024 = 0.203125, maxV = 16
    // / 64 = 0.25 and offset (-8, -8).
    frame.minU = static_cast<float>(static_cast<std::uint32_t>(cell) * kAtlasCell) / kAtlasWidth;
    frame.maxU =
        static_cast<float>(static_cast<std::uint32_t>(cell) * kAtlasCell + size) / kAtlasWidth;
    frame.maxV = static_cast<float>(size) / kAtlasCell;
    frame.offsetX = -static_cast<float>(size) / 2.0f;
    frame.offsetY = -static_cast<float>(size) / 2.0f;
    frame.width = size;
    frame.height = size;
    return frame;
}

void PutInt(std::string& bytes, std::int32_t value)
{
    bytes += MiniGameStateWriter::IntArray(value, {});
}

void PutFloat(std::string& bytes, float value)
{
    // Copies the bits into an int so the float goes into the file unchanged.
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutInt(bytes, bits);
}

} // namespace

std::vector<PackLayerSpec> PackLayers()
{
    std::vector<PackLayerSpec> layers;
    // Variants 1 to 4 share one picture per kind.
    for (int v = 1; v <= 4; ++v)
    {
        layers.push_back({"neproydennaya_" + std::to_string(v), 0.0f, {Frame(0, kCellPicture)}});
        layers.push_back({"proydennaya_" + std::to_string(v), 0.0f, {Frame(1, kCellPicture)}});
    }
    layers.push_back({"prepyatstvie", 0.0f, {Frame(2, kCellPicture)}});
    for (int d = 1; d <= 6; ++d)
    {
        layers.push_back({"strelka_" + std::to_string(d) + "_0", 0.0f, {Frame(3, 16)}});
        layers.push_back({"strelka_" + std::to_string(d) + "_1", 0.0f, {Frame(4, 16)}});
    }
    const char* markers[] = {"tekuschaya", "tekuschaya_nedostup", "mesto_pod_fishku",
                             "tekuschaya_vyigrysh"};
    // Markers take cells 5 to 8 in order, so "tekuschaya_nedostup" gets the dead-end colour and
    // "mesto_pod_fishku" the grey 0x808080.
    for (int i = 0; i < 4; ++i)
        layers.push_back({markers[i], 0.0f, {Frame(5 + i, 32)}});
    // Twenty-five layers: eight cells, the obstacle, twelve arrows and four markers.
    return layers;
}

Picture PackAtlas()
{
    Picture atlas;
    atlas.width = kAtlasWidth;
    atlas.height = kAtlasCell;
    atlas.rgba.assign(std::size_t(atlas.width) * atlas.height * 4, 0);
    for (std::uint32_t y = 0; y < atlas.height; ++y)
    {
        for (std::uint32_t x = 0; x < atlas.width; ++x)
        {
            const std::uint32_t cell = x / kAtlasCell;
            // Cells 9 to 15 stay transparent.
            if (cell >= std::size(kColours))
                continue;
            std::uint8_t* pixel = atlas.At(x, y);
            pixel[0] = static_cast<std::uint8_t>(kColours[cell] >> 16);
            pixel[1] = static_cast<std::uint8_t>(kColours[cell] >> 8);
            pixel[2] = static_cast<std::uint8_t>(kColours[cell]);
            pixel[3] = 0xFF;
        }
    }
    return atlas;
}

Point CellPosition(int column, int row)
{
    // Rows 1 and 3 start 37 left of rows 0 and 4, and row 2 starts 74 left, which staggers the
    // rows. Row 2, column 0 gives (330, 534 - 154) = (330, 380).
    const float originX[5] = {404.0f, 367.0f, 330.0f, 367.0f, 404.0f};
    return {originX[row] + 73.0f * static_cast<float>(column),
            534.0f - 77.0f * static_cast<float>(row)};
}

Blob StartBlob()
{
    Blob blob;
    std::size_t i = 0;
    // Records fill row by row from row 0, nineteen in all; row stays within the 0 to 4 that
    // CellPosition's table covers.
    for (int row = 0; row < 5; ++row)
    {
        for (int column = 0; column < kRowLengths[row]; ++column)
        {
            CellRecord& cell = blob.cells[i++];
            const Point at = CellPosition(column, row);
            cell.x = at.x;
            cell.y = at.y;
            // Obstacles (state 4) sit at column 1 of rows 0 and 3 and column 2 of row 4. The
            // centre cell, column 2 of row 2, is the one current names by default and gets 3;
            // every other cell gets 2.
            const bool obstacle =
                (row == 0 && column == 1) || (row == 3 && column == 1) || (row == 4 && column == 2);
            cell.state = obstacle ? 4 : row == 2 && column == 2 ? 3 : 2;
        }
    }
    return blob;
}

std::string BlobBytes(const Blob& blob)
{
    // Five ints, 19 records of 6 values, then 11 more values: 130 four-byte values, the header's
    // 520 bytes.
    std::string bytes;
    PutInt(bytes, blob.phase);
    for (const std::int32_t value :
         {blob.current[0], blob.current[1], blob.hovered[0], blob.hovered[1]})
        PutInt(bytes, value);
    for (const CellRecord& cell : blob.cells)
    {
        PutInt(bytes, cell.state);
        PutFloat(bytes, cell.x);
        PutFloat(bytes, cell.y);
        PutInt(bytes, cell.mode);
        PutFloat(bytes, cell.fadeTime);
        PutFloat(bytes, cell.fadeLength);
    }
    PutFloat(bytes, blob.clock);
    PutInt(bytes, blob.direction);
    PutFloat(bytes, blob.slideTimer[0]);
    PutFloat(bytes, blob.slideTimer[1]);
    for (const std::int32_t value :
         {blob.slideTo[0], blob.slideTo[1], blob.slideFrom[0], blob.slideFrom[1]})
        PutInt(bytes, value);
    PutFloat(bytes, blob.startTimer[0]);
    PutFloat(bytes, blob.startTimer[1]);
    PutInt(bytes, blob.replayStep);
    return bytes;
}

std::string StateFile(const std::string& bytes)
{
    // Counts whatever bytes it is given, so the prefix always matches what follows.
    return MiniGameStateWriter::IntArray(static_cast<std::int32_t>(bytes.size()), {}) + bytes;
}

} // namespace TestSupport::HoneyCombContent
