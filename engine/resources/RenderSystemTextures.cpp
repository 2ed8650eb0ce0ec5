/*
 * Both texture creations pass every argument unchanged to the current RenderSystem::instance and
 * return its texture; this class keeps no state of its own.
 */
#include "engine/resources/RenderSystemTextures.h"

#include "engine/core/RenderSystem.h"
#include "engine/resources/Image.h"

namespace ZephraEngine
{

Texture2D* RenderSystemTextures::CreateTexture(const std::string& name, bool useMipLevels,
                                               bool skipSizeQuery, bool deferred,
                                               bool showMipLevels)
{
    // RenderSystem::instance is used without a null check, so a render system must already exist
    // when either creation is called.
    return RenderSystem::instance->CreateTexture(name, useMipLevels, skipSizeQuery, deferred,
                                                 showMipLevels);
}

Texture2D* RenderSystemTextures::CreateTexture(const std::string& name,
                                               std::unique_ptr<Image>&& image,
                                               std::unique_ptr<Image>&& alpha, bool useMipLevels,
                                               bool deferred, bool showMipLevels)
{
    return RenderSystem::instance->CreateTexture(name, std::move(image), std::move(alpha),
                                                 useMipLevels, deferred, showMipLevels);
}

} // namespace ZephraEngine
