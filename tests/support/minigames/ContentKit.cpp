/*
 * Builds the circles puzzle's content: board place coordinates, chip colours, a one-row atlas with
 * its point and chip frames, and the XML configuration. CirclesPlace supplies the pack layers'
 * offsets. CirclesAfterTurns simulates ring turns, so SolvableCirclesConfig can give each chip its
 * end place as dst_index. WithStrayWords rewrites any XML text by inserting a word after tags.
 */
#include "tests/support/minigames/ContentKit.h"

#include <string>

namespace TestSupport::ContentKit
{

namespace
{

// Nineteen places in all, row 0 first.
constexpr int kRowLengths[5] = {3, 4, 5, 4, 3};
// Thirty-two cells of 32 pixels: chips use cells 0 to 18 and the point uses cell 19, while the
// rest stay transparent.
constexpr std::uint32_t kAtlasWidth = 1024;
// Cell 19 of the atlas: the points' grey.
constexpr int kPointCell = 19;
constexpr std::uint32_t kPointColour = 0x404040;

// Cell 19 gives minU = 608 / 1024 = 0.59375 and maxU = 640 / 1024 = 0.625.
PackFrameSpec Cell(int cell, float x, float y)
{
    PackFrameSpec frame;
    frame.minU = static_cast<float>(cell * kCirclesChipSize) / kAtlasWidth;
    frame.maxU = static_cast<float>((cell + 1) * kCirclesChipSize) / kAtlasWidth;
    frame.offsetX = x;
    frame.offsetY = y;
    frame.width = kCirclesChipSize;
    frame.height = kCirclesChipSize;
    return frame;
}

// Pads to two digits: 7 gives "chip_07" and 12 gives "chip_12".
std::string TwoDigits(const char* prefix, int number)
{
    const std::string digits = std::to_string(number);
    return prefix + (digits.size() < 2 ? "0" + digits : digits);
}

} // namespace

// Expects place 0 to 18. For place 7, 7 - 3 - 4 = 0 puts it first in row 2, so x = 400 + (0 - 2) x
// 80 = 240 and y = 300.
Point CirclesPlace(int place)
{
    int row = 0;
    while (place >= kRowLengths[row])
        place -= kRowLengths[row++];
    // Each row is centred on x = 400. The factor 0.866 sets the row gap, so row 0 sits at y = 300
    // + 2 x 80 x 0.866 = 438.56.
    const float x =
        400.0f + (static_cast<float>(place) - (kRowLengths[row] - 1) / 2.0f) * kCirclesSpacing;
    // Row 0 on top: y grows upwards.
    const float y = 300.0f + static_cast<float>(2 - row) * kCirclesSpacing * 0.866f;
    return {x, y};
}

std::uint32_t CirclesChipColour(int chip)
{
    // Three channels from the chip's number in base 3, each 0x50, 0xA8 or
    // 0xFF: 27 colours, none dark.
    const std::uint32_t levels[3] = {0x50, 0xA8, 0xFF};
    // Counting from 1 keeps out 0x505050, the darkest all-0x50 mix; chip 0 is value 1, giving
    // 0xA85050. Values 1 to 19 stay below 27, so no two chips share a colour.
    const int value = chip + 1;
    return levels[value % 3] << 16 | levels[value / 3 % 3] << 8 | levels[value / 9 % 3];
}

// Tracks place -> chip while turning, then inverts the map. Each ring index must be 0 to 6.
std::array<int, kCirclesPlaces> CirclesAfterTurns(const std::vector<int>& rings)
{
    std::array<int, kCirclesPlaces> chipOnPlace{};
    for (int i = 0; i < kCirclesPlaces; ++i)
        chipOnPlace[i] = i;
    for (const int ring : rings)
    {
        const int* places = &kCirclesRings[ring][1];
        // A turn moves the chip on places[k - 1] to places[k], and the chip on the last place
        // wraps to the first. For ring 0, the chip on place 0 goes to 3 and the one on 1 goes to
        // 0.
        const int last = chipOnPlace[places[5]];
        for (int k = 5; k > 0; --k)
            chipOnPlace[places[k]] = chipOnPlace[places[k - 1]];
        chipOnPlace[places[0]] = last;
    }
    std::array<int, kCirclesPlaces> placeOfChip{};
    // Inverts to chip -> place, the form dst_index wants.
    for (int place = 0; place < kCirclesPlaces; ++place)
        placeOfChip[chipOnPlace[place]] = place;
    return placeOfChip;
}

std::vector<PackLayerSpec> CirclesPackLayers()
{
    std::vector<PackLayerSpec> layers;
    const float half = kCirclesChipSize / 2.0f;
    for (int i = 0; i < kCirclesPlaces; ++i)
    {
        const Point place = CirclesPlace(i);
        // Point names count from 01 and put their lower-left corner on the place. Chip names count
        // from 00 and are shifted by half their size to centre on it.
        layers.push_back({TwoDigits("point_", i + 1), 0.0f, {Cell(kPointCell, place.x, place.y)}});
        layers.push_back({TwoDigits("chip_", i), 0.0f, {Cell(i, place.x - half, place.y - half)}});
    }
    return layers;
}

Picture CirclesPackAtlas()
{
    Picture atlas;
    atlas.width = kAtlasWidth;
    atlas.height = kCirclesChipSize;
    atlas.rgba.assign(std::size_t(atlas.width) * atlas.height * 4, 0);
    for (std::uint32_t y = 0; y < atlas.height; ++y)
    {
        for (std::uint32_t x = 0; x < atlas.width; ++x)
        {
            const int cell = static_cast<int>(x / kCirclesChipSize);
            // Columns past cell 19 are left zero, so they stay transparent.
            if (cell > kPointCell)
                continue;
            const std::uint32_t colour =
                cell == kPointCell ? kPointColour : CirclesChipColour(cell);
            std::uint8_t* pixel = atlas.At(x, y);
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
            pixel[3] = 0xFF;
        }
    }
    return atlas;
}

std::string CirclesConfig(const char* sequence, const std::array<int, kCirclesPlaces>& destinations,
                          int chipCount)
{
    std::string text = "<circles";
    if (sequence != nullptr)
        text += std::string(" skip_sequence=\"") + sequence + "\"";
    text += ">\n";
    for (int i = 0; i < chipCount; ++i)
    {
        text += "  <chip texture=\"" + TwoDigits("chip_", i) + "\"";
        // Chips past the nineteenth have no destination entry to read, and a negative destination
        // leaves the attribute out.
        if (i < kCirclesPlaces && destinations[i] >= 0)
            text += " dst_index=\"" + std::to_string(destinations[i]) + "\"";
        text += "/>\n";
    }
    return text + "</circles>\n";
}

std::string SolvableCirclesConfig(const std::vector<int>& sequence)
{
    std::array<int, kCirclesPlaces> destinations = CirclesAfterTurns(sequence);
    // Chip 18 gets no dst_index.
    destinations[18] = -1;
    std::string text;
    for (const int ring : sequence)
        text += (text.empty() ? "" : " ") + std::to_string(ring);
    return CirclesConfig(text.c_str(), destinations);
}

std::string WithStrayWords(const std::string& xml)
{
    std::string text;
    for (std::size_t i = 0; i < xml.size(); ++i)
    {
        text += xml[i];
        // Not after a declaration or a comment, nor after the root's end.
        if (xml[i] == '>' && i > 0 && i + 1 < xml.size() && xml[i - 1] != '?' && xml[i - 1] != '-')
            text += " stray ";
    }
    return text;
}

} // namespace TestSupport::ContentKit
