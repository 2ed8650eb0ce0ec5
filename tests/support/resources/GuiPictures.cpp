/*
 * Builds flat-coloured strips of square cells from colour lists and registers them as textures
 * that GUI tests address by name. MakeFlatNet draws the image. RegisterFlatNet hands it to the
 * texture manager and returns a shader description that splits the strip into one frame per
 * colour.
 */
#include "tests/support/resources/GuiPictures.h"

#include "engine/resources/Image.h"
#include "engine/resources/TextureManager.h"

using namespace ZephraEngine;

namespace TestSupport
{

const std::vector<std::uint32_t> kButtonColours = {0x2040A0, 0x3070E0, 0x102050, 0x808080};
const std::vector<std::uint32_t> kCheckBoxColours = {0xA02020, 0xE04040, 0x501010, 0x20A020,
                                                     0x40E040, 0x105010, 0x606060, 0x909090};

std::unique_ptr<Image> MakeFlatNet(const std::vector<std::uint32_t>& colours,
                                   std::uint32_t cellSize)
{
    auto image = std::make_unique<Image>();
    const auto count = static_cast<std::uint32_t>(colours.size());
    // For example, the four button colours at the default cell size of 16 make a 64 x 16 image.
    image->Create(cellSize * count, cellSize, 32, true);
    for (std::uint32_t row = 0; row < cellSize; ++row)
    {
        std::uint8_t* pixel = image->GetRow(row);
        for (std::uint32_t column = 0; column < cellSize * count; ++column, pixel += 4)
        {
            // column / cellSize picks the cell. With cellSize 16, column 20 takes colours[1].
            const std::uint32_t colour = colours[column / cellSize];
            // 0xRRGGBB is split into bytes 0, 1 and 2 as red, green and blue. Alpha is always
            // 0xFF.
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
            pixel[3] = 0xFF;
        }
    }
    return image;
}

ShaderDescriptor RegisterFlatNet(TextureManager& textures, const std::string& name,
                                 const std::vector<std::uint32_t>& colours)
{
    // The image uses MakeFlatNet's default 16-pixel cells.
    textures.CreateTexture(MakeFlatNet(colours), name, false, false);
    ShaderDescriptor description;
    const auto count = static_cast<std::uint16_t>(colours.size());
    description.AddNetTexture(count, 1, name, count, 0.0f, false, true);
    // Nearest texels: a cell's edge never blends with its neighbour.
    description.SetFiltered(false);
    return description;
}

} // namespace TestSupport
