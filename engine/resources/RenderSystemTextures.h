/*
 * Declares a TextureFactory that routes texture creation to the running render system; one
 * override makes a texture by name, the other from images already in memory.
 */
#pragma once

#include "engine/resources/TextureFactory.h"

namespace ZephraEngine
{

// Textures from the running render system's two texture creations.
class RenderSystemTextures : public TextureFactory
{
public:
    Texture2D* CreateTexture(const std::string& name, bool useMipLevels, bool skipSizeQuery,
                             bool deferred, bool showMipLevels) override;
    Texture2D* CreateTexture(const std::string& name, std::unique_ptr<Image>&& image,
                             std::unique_ptr<Image>&& alpha, bool useMipLevels, bool deferred,
                             bool showMipLevels) override;
};

} // namespace ZephraEngine
