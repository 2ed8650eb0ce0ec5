/*
 * Holds one texture pointer per frame name of a layer. Textures come from the registry either at
 * construction or lazily, on the first GetTexture or ApplyLayer call. Each stored pointer is a
 * reference the set owns and releases when it is replaced or the set is destroyed. ApplyLayer
 * leads from a shader to the render system: it fills a deferred entry, binds the texture and
 * chooses the stage's filter.
 */
#include "engine/resources/ShaderTextures.h"

#include "engine/core/RenderSystem.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureManager.h"

namespace ZephraEngine
{
namespace
{

std::vector<std::string> FrameNames(const ShaderDescriptor& description, std::uint32_t layer)
{
    std::vector<std::string> names;
    if (layer >= description.GetLayers().size())
        return names;
    const TextureLayer& record = description.GetLayers()[layer];
    // A numbered-frames layer "fire0" with frameCount 3 gives "fire0", "fire1" and "fire2"; any
    // other layer gives one name, whatever its frameCount.
    const std::uint32_t frames = record.kind == TEXTURE_LAYER_FRAMES ? record.frameCount : 1;
    for (std::uint32_t frame = 0; frame < frames; ++frame)
        names.push_back(description.GetTextureName(layer, frame));
    return names;
}

std::uint8_t LayerMipLevels(const ShaderDescriptor& description, std::uint32_t layer)
{
    return layer < description.GetLayers().size() && description.GetLayers()[layer].mipMaps ? 1 : 0;
}

} // namespace

ShaderTextures::ShaderTextures(bool deferred, bool wanted, TextureManager& textures,
                               std::vector<std::string> frameNames, std::uint8_t useMipLevels)
    : m_textureManager(textures), m_frameNames(std::move(frameNames)), m_deferred(deferred),
      m_wanted(wanted), m_useMipLevels(useMipLevels), m_textures(m_frameNames.size(), nullptr)
{
    // A set that is not wanted never loads textures itself; its entries come only through
    // SetTexture.
    if (!wanted || deferred)
        return;
    for (std::size_t frame = 0; frame < m_frameNames.size(); ++frame)
        m_textures[frame] =
            m_textureManager.GetTexture(m_frameNames[frame], m_useMipLevels != 0, true, false);
}

ShaderTextures::ShaderTextures(bool deferred, bool wanted, TextureManager& textures,
                               const ShaderDescriptor& description, std::uint32_t layer)
    : ShaderTextures(deferred, wanted, textures, FrameNames(description, layer),
                     LayerMipLevels(description, layer))
{
}

ShaderTextures::~ShaderTextures()
{
    for (Texture2D* texture : m_textures)
        m_textureManager.ReleaseTexture(texture);
}

Texture2D* ShaderTextures::GetFrameTexture(bool skipSizeQuery, std::uint32_t frame)
{
    if (frame >= m_frameNames.size())
        return nullptr;
    // Bounded by the names, which match m_textures in size; each call takes another reference.
    return m_textureManager.GetTexture(m_frameNames[frame], m_useMipLevels != 0, skipSizeQuery,
                                       m_deferred);
}

Texture2D* ShaderTextures::GetTexture(std::uint32_t frame)
{
    if (frame >= m_textures.size())
        return nullptr;
    // The fill here asks for the size, while the fill in ApplyLayer skips it.
    if (m_textures[frame] == nullptr && m_wanted && m_deferred)
        m_textures[frame] = GetFrameTexture(false, frame);
    return m_textures[frame];
}

void ShaderTextures::SetTexture(std::uint32_t frame, Texture2D* texture)
{
    if (frame >= m_textures.size())
    {
        // An out-of-range frame cannot hold the texture, so its reference is released here.
        m_textureManager.ReleaseTexture(texture);
        return;
    }
    // Setting the same pointer again keeps its single reference instead of releasing it.
    if (m_textures[frame] != texture)
        m_textureManager.ReleaseTexture(m_textures[frame]);
    m_textures[frame] = texture;
}

bool ShaderTextures::ApplyLayer(std::uint32_t stage, std::uint32_t frame, bool filtered)
{
    Texture2D* texture = nullptr;
    if (frame < m_textures.size())
    {
        if (m_textures[frame] == nullptr && m_wanted && m_deferred)
            m_textures[frame] = GetFrameTexture(true, frame);
        texture = m_textures[frame];
    }
    RenderSystem* render = RenderSystem::instance;
    if (render != nullptr)
        render->SetTexture(stage, texture);
    if (texture == nullptr)
        return false;
    // Resetting the idle count marks the texture as in use for the registry's dropping of idle
    // textures.
    texture->SetIdleFrames(0);
    std::int32_t filter = FILTER_POINT;
    if (filtered)
    {
        const TextureImage& image = texture->GetImage();
        // A filtered texture that uses or shows mip levels gets mip filtering, and other filtered
        // textures get linear filtering; unfiltered layers stay point.
        filter = (image.UseMipLevels() || image.ShowMipLevels()) ? FILTER_MIPMAPS : FILTER_LINEAR;
    }
    if (render != nullptr)
        render->SetTextureFilter(stage, filter);
    return true;
}

} // namespace ZephraEngine
