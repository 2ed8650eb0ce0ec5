#pragma once

// The texture half of the render back end's factories: all the texture
// registry needs, so it does not know which back end draws.

#include <memory>
#include <string>

namespace ZephraEngine
{

class Image;
class Texture2D;

class TextureFactory
{
public:
    virtual ~TextureFactory() = default;

    // A new texture with one reference; never null. The caller owns it.
    virtual Texture2D* CreateTexture(const std::string& name, bool useMipLevels, bool skipSizeQuery,
                                     bool deferred, bool showMipLevels) = 0;
    // The same from caller-supplied images, owned by the texture from now on
    // (alpha may be null).
    virtual Texture2D* CreateTexture(const std::string& name, std::unique_ptr<Image>&& image,
                                     std::unique_ptr<Image>&& alpha, bool useMipLevels,
                                     bool deferred, bool showMipLevels) = 0;
};

} // namespace ZephraEngine
