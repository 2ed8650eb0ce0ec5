/*
 * Turns a kit bitmap into an engine texture, in a power-of-two image registered under a name
 * unique for the run. It pairs that texture with a private shader that samples it with
 * source-alpha blending; PyroDevice overrides that blend at each draw.
 */
#include "game/logic/effects/PyroTexture.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "engine/core/RenderSystem.h"
#include "engine/resources/Image.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/ShaderTextures.h"
#include "engine/resources/TextureManager.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

// Program-wide, so names stay unique across effects and shows.
std::uint64_t g_textureCounter = 0;

} // namespace

std::uint32_t PyroTexture::PaddedSide(std::uint32_t side)
{
    // Rounds a side up to the next power of two: 100 gives 128, while 128 and 1 stay as they are.
    // Sides at or above kMaxImageDimension give kMaxImageDimension.
    return side >= kMaxImageDimension ? kMaxImageDimension : std::bit_ceil(side);
}

PyroTexture::PyroTexture(const PyroParticles::PyroGraphics::CBitmap& bitmap)
{
    const std::uint32_t width = bitmap.GetWidth();
    const std::uint32_t height = bitmap.GetHeight();
    auto image = std::make_unique<Image>();
    image->Create(PaddedSide(width), PaddedSide(height), 32, true);
    // The zero fill makes every padding pixel transparent black.
    std::memset(image->GetData(), 0, image->GetByteSize());
    // Image row 0 is sampled at v = 0, the top of the kit's quad, so the
    // kit's top row goes there.
    const std::size_t rowBytes = std::size_t(std::min(width, image->GetWidth())) * 4;
    // The source is read in tight rows of width * 4 bytes. Any part of the source beyond the
    // padded image is dropped.
    const std::uint32_t rows = std::min(height, image->GetHeight());
    for (std::uint32_t row = 0; row < rows; ++row)
        std::memcpy(image->GetRow(row), bitmap.GetPixels() + std::size_t(row) * width * 4,
                    rowBytes);

    // The pre-increment makes the first texture's name end in 1.
    m_name = kNamePrefix + std::to_string(++g_textureCounter);
    ShaderManager& shaders = *ShaderManager::instance;
    m_texture = shaders.GetTextureManager().CreateTexture(std::move(image), m_name, false, false);
    ShaderDescriptor description;
    description.AddTexture(m_name, false, false);
    description.SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    m_shader = shaders.CreateShader(description, ShaderManager::kPrivate, false, true);
    // The shader's texture set takes over the registry's reference.
    ShaderTextures* set = m_shader->GetShaderLayers()[0].textures;
    // If the shader has no texture set, the texture is released at once and GetTexture returns
    // null.
    if (set != nullptr)
        set->SetTexture(0, m_texture);
    else
    {
        shaders.GetTextureManager().ReleaseTexture(m_texture);
        m_texture = nullptr;
    }
}

PyroTexture::~PyroTexture()
{
    if (ShaderManager::instance != nullptr)
        ShaderManager::instance->ReleaseShader(m_shader);
}

} // namespace TheGame
