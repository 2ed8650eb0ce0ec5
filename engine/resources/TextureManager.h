#pragma once

// The texture registry: textures by name with reference counts, deferred
// textures dropped from the card after a frame without use, and the video
// memory they take.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZephraEngine
{

class Image;
class Texture2D;
class TextureFactory;

class TextureManager
{
public:
    explicit TextureManager(TextureFactory& factory);
    virtual ~TextureManager();

    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // The texture of that name with one more reference, or a new one.
    Texture2D* GetTexture(const std::string& name, bool useMipLevels, bool skipSizeQuery,
                          bool deferred);
    // A new texture from image; when the name exists, image is dropped and
    // the existing texture gets one more reference.
    Texture2D* CreateTexture(std::unique_ptr<Image> image, const std::string& name,
                             bool useMipLevels, bool deferred);
    // One reference less; at none the texture is deleted. Null is ignored.
    void ReleaseTexture(Texture2D* texture);
    // Once per frame: deferred textures not bound since the last update lose
    // their card copy.
    void Update();

    std::uint32_t GetUsedVideoMemory() const;
    std::vector<Texture2D*> GetTextures() const;

private:
    TextureFactory& m_factory;
    std::map<std::string, std::unique_ptr<Texture2D>> m_textures;
};

} // namespace ZephraEngine
