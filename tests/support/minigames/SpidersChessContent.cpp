/*
 * Builds the spiders chess game's texture pack, a four-cell flat-coloured atlas, and an XML
 * configuration from rows of text. PackLayers frames the chips and selection from cells of the
 * atlas that PackAtlas paints. Config turns each whitespace-separated token of a row into one cell
 * element, with attributes taken from its letters, and then appends the allowed move directions.
 */
#include "tests/support/minigames/SpidersChessContent.h"

#include <sstream>

namespace TestSupport::SpidersChessContent
{

namespace
{

constexpr std::uint32_t kChipSide = 32;
constexpr std::uint32_t kAtlasSide = 64;
// Gold, silver and the selection, and a clear fourth cell: the engine reads
// texture coordinates in a picture padded to powers of two.
constexpr std::uint32_t kAtlasCells = 4;

PackFrameSpec Frame(int cell, float at, std::uint32_t side)
{
    PackFrameSpec frame;
    // minU is cell / 4; maxU adds side over the 256-pixel width; maxV is side / 64. E.g. cell 1
    // with side 32 spans U 0.25 to 0.375, and maxV is 0.5.
    frame.minU = static_cast<float>(cell) / kAtlasCells;
    frame.maxU = frame.minU + static_cast<float>(side) / (kAtlasCells * kAtlasSide);
    frame.maxV = static_cast<float>(side) / kAtlasSide;
    frame.offsetX = at;
    frame.offsetY = at;
    frame.width = side;
    frame.height = side;
    return frame;
}

} // namespace

std::vector<PackLayerSpec> PackLayers()
{
    std::vector<PackLayerSpec> layers;
    // Each chip's frames sit at offsets 100, 98 and 96, so push and light are 2 and 4 units up and
    // left of the chip.
    for (const auto& [name, cell] : {std::pair{"gold", 0}, std::pair{"silver", 1}})
    {
        layers.push_back({name, 0.0f, {Frame(cell, 100.0f, kChipSide)}});
        layers.push_back({std::string(name) + "_push", 0.0f, {Frame(cell, 98.0f, kChipSide)}});
        layers.push_back({std::string(name) + "_light", 0.0f, {Frame(cell, 96.0f, kChipSide)}});
    }
    // The selection frame takes the whole 64 x 64 of cell 2 at the origin.
    layers.push_back({"selection", 0.0f, {Frame(2, 0.0f, kAtlasSide)}});
    return layers;
}

Picture PackAtlas()
{
    Picture atlas;
    atlas.width = kAtlasSide * kAtlasCells;
    atlas.height = kAtlasSide;
    atlas.rgba.assign(std::size_t(atlas.width) * atlas.height * 4, 0xFF);
    const std::uint32_t colours[kAtlasCells] = {kGoldColour, kSilverColour, kSelectionColour,
                                                0x000000};
    for (std::uint32_t y = 0; y < atlas.height; ++y)
        for (std::uint32_t x = 0; x < atlas.width; ++x)
        {
            // x / 64 picks the cell's colour; the fourth cell's RGB is black, and alpha stays
            // 0xFF.
            const std::uint32_t colour = colours[x / kAtlasSide];
            std::uint8_t* pixel = atlas.At(x, y);
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
        }
    return atlas;
}

std::string Config(const std::vector<std::string>& rows, const Directions& directions)
{
    // kCellSide is a float, so it prints as "64.000000".
    const std::string side = std::to_string(kCellSide);
    const std::string offset = std::to_string(kChipOffset);
    std::string text = "<chess><window position=\"0 0\"/><field cell_size=\"" + side + " " + side +
                       "\" chip_offset=\"" + offset + " " + offset + "\">";
    for (const std::string& row : rows)
    {
        text += "<row>";
        std::istringstream cells(row);
        std::string cell;
        while (cells >> cell)
        {
            text += "<cell";
            // Each letter adds its attributes and letters combine, e.g. "#1" gives lock and slot.
            // "s" gives chip 2 hidden, and '.' adds nothing, leaving a bare cell.
            for (const char c : cell)
            {
                if (c == '#')
                    text += " lock=\"1\"";
                else if (c == 'G' || c == 'g')
                    text += std::string(" chip=\"1\" show=\"") + (c == 'G' ? "1" : "0") + "\"";
                else if (c == 'S' || c == 's')
                    text += std::string(" chip=\"2\" show=\"") + (c == 'S' ? "1" : "0") + "\"";
                else if (c == '1' || c == '2')
                    text += std::string(" slot=\"") + c + "\"";
            }
            text += "/>";
        }
        text += "</row>";
    }
    text += "</field><directions>";
    // Each pair is written as "dx dy"; e.g. kRook gives four d elements.
    for (const auto& [dx, dy] : directions)
        text += "<d dir=\"" + std::to_string(dx) + " " + std::to_string(dy) + "\"/>";
    return text + "</directions></chess>";
}

} // namespace TestSupport::SpidersChessContent
