#pragma once

// The engine-side texture: a name, the texture image with its rules, the
// size, the video memory it takes, a reference count and the frames since it
// was last bound. The render back end derives the card side from it.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/resources/TextureImage.h"

namespace ZephraEngine
{

class Image;

class Texture2D
{
public:
    // From a texture name. A deferred texture that may query its size reads
    // the size now, without pixels.
    Texture2D(const std::string& name, bool useMipLevels, bool skipSizeQuery, bool deferred,
              bool showMipLevels);
    // From caller-supplied images (owned from now on; alpha may be null).
    Texture2D(const std::string& name, std::unique_ptr<Image> image, std::unique_ptr<Image> alpha,
              bool useMipLevels, bool deferred, bool showMipLevels);
    virtual ~Texture2D();

    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // Drops the card copy.
    virtual void Release() = 0;
    // Copies the image's levels to the card.
    virtual void Upload() = 0;

    const std::string& GetName() const { return m_name; }
    TextureImage& GetImage() { return *m_image; }
    const TextureImage& GetImage() const { return *m_image; }
    bool IsDeferred() const { return m_deferred; }
    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    std::uint32_t GetMemorySize() const { return m_memorySize; }
    std::int32_t GetReferences() const { return m_references; }
    std::int32_t GetIdleFrames() const { return m_idleFrames; }

    void AddReference() { ++m_references; }
    // One reference less; returns the references left.
    std::int32_t RemoveReference() { return --m_references; }
    void SetIdleFrames(std::int32_t frames) { m_idleFrames = frames; }

protected:
    std::string m_name;
    std::unique_ptr<TextureImage> m_image;
    bool m_deferred = false;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_memorySize = 0;
    std::int32_t m_references = 1;
    std::int32_t m_idleFrames = 0;
};

} // namespace ZephraEngine
