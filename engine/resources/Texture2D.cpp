/*
 * Builds the engine-side texture state from a name or from supplied images, each wrapped in a
 * TextureImage. The size comes from the image: at once for supplied images, from an info read for
 * deferred named textures, and otherwise left zero until the back end loads it.
 */
#include "engine/resources/Texture2D.h"

#include "engine/resources/Image.h"

namespace ZephraEngine
{

Texture2D::Texture2D(const std::string& name, bool useMipLevels, bool skipSizeQuery, bool deferred,
                     bool showMipLevels)
    : m_name(name), m_image(std::make_unique<TextureImage>(name, useMipLevels, showMipLevels)),
      m_deferred(deferred)
{
    if (deferred && !skipSizeQuery)
    {
        m_image->ReadInfo();
        m_width = m_image->GetWidth();
        m_height = m_image->GetHeight();
    }
}

Texture2D::Texture2D(const std::string& name, std::unique_ptr<Image> image,
                     std::unique_ptr<Image> alpha, bool useMipLevels, bool deferred,
                     bool showMipLevels)
    : m_name(name), m_image(std::make_unique<TextureImage>(std::move(image), std::move(alpha),
                                                           useMipLevels, showMipLevels)),
      m_deferred(deferred), m_width(m_image->GetWidth()), m_height(m_image->GetHeight())
{
}

Texture2D::~Texture2D() = default;

} // namespace ZephraEngine
