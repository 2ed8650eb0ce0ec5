/*
 * Makes picture-backed shaders for layer-effect tests and registers them in a data keeper. Each
 * one fills a solid-colour image, gives it to the global shader manager's texture manager under
 * "<name>_picture", then creates an unfiltered shader on that texture. FlatPng instead encodes a
 * solid picture as PNG bytes for files on disk. ShaderManager::instance must exist before either
 * Add function runs.
 */
#include "tests/support/logic/LayerEffectFiles.h"

#include <memory>

#include "engine/core/Color.h"
#include "engine/resources/Image.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureManager.h"
#include "tools/DataKeeper.h"

using namespace ZephraEngine;

namespace TestSupport
{
namespace
{

// Unpacks 0xRRGGBB into channels from 0 to 1 with alpha 1. For example, 0xFF8000 gives (1, about
// 0.502, 0, 1).
Color Opaque(std::uint32_t colour)
{
    return {float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
            float(colour & 0xFF) / 255.0f, 1.0f};
}

void Register(GameTools::DataKeeper& keeper, const std::string& shaderName,
              std::unique_ptr<Image> image, ShaderDescriptor& description)
{
    ShaderManager& shaders = *ShaderManager::instance;
    // The texture is created before the shader whose descriptor names it.
    shaders.GetTextureManager().CreateTexture(std::move(image), shaderName + "_picture", false,
                                              false);
    // Nearest texels: a cell's edge never blends with its neighbour.
    description.SetFiltered(false);
    keeper.AddShader(shaderName, shaders.CreateShader(description, 0, true, false));
}

} // namespace

void AddEffectStrip(GameTools::DataKeeper& keeper, const std::string& shaderName,
                    std::uint32_t cellWidth, std::uint32_t height, std::uint32_t colour)
{
    auto image = std::make_unique<Image>();
    // The strip is five cells wide, so cellWidth 32 gives a 160-pixel image; every cell has the
    // same colour.
    image->Create(cellWidth * 5, height, 32, true);
    image->Fill(Opaque(colour));
    ShaderDescriptor description;
    description.AddTexture(shaderName + "_picture", false, true);
    Register(keeper, shaderName, std::move(image), description);
}

void AddSplashShader(GameTools::DataKeeper& keeper, const std::string& shaderName,
                     std::uint32_t frames)
{
    auto image = std::make_unique<Image>();
    image->Create(32 * frames, 32, 32, true);
    image->Fill(Opaque(0xFFFFFF));
    ShaderDescriptor description;
    // The net cuts the image into one row of frames cells, each 32 x 32 and one frame.
    description.AddNetTexture(frames, 1, shaderName + "_picture",
                              static_cast<std::uint16_t>(frames), 0.0f, false, true);
    Register(keeper, shaderName, std::move(image), description);
}

Bytes FlatPng(std::uint32_t width, std::uint32_t height, std::uint32_t colour)
{
    Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
        {
            std::uint8_t* pixel = picture.At(x, y);
            // Stores R, G, B in order. Each cast keeps only the low eight bits of its shifted
            // value.
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
            pixel[3] = 255;
        }
    return MakePng(picture, 6);
}

} // namespace TestSupport
