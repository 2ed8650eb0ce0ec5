#pragma once

// Where the texture registry gets its textures from: the render system's two
// texture creations (from a name, from images). The registry itself does not
// know which back end draws.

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

    // A new texture with one reference; never null.
    virtual Texture2D* CreateTexture(const std::string& name, bool useMipLevels, bool skipSizeQuery,
                                     bool deferred, bool showMipLevels) = 0;
    // The same from caller-supplied images, owned by the texture from now on.
    virtual Texture2D* CreateTexture(const std::string& name, std::unique_ptr<Image>&& image,
                                     std::unique_ptr<Image>&& alpha, bool useMipLevels,
                                     bool deferred, bool showMipLevels) = 0;
};

} // namespace ZephraEngine
