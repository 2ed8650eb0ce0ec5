#pragma once

// One texture per frame of a shader's texture layer, shared by every shader
// that uses the layer, bound to texture stages through the render system's
// state cache.

#include <cstdint>
#include <string>
#include <vector>

namespace ZephraEngine
{

class ShaderDescriptor;
class Texture2D;
class TextureManager;

class ShaderTextures
{
public:
    // frameNames: the texture name of each frame of the layer, as the
    // shader description's naming rule gives them (one for a single-texture
    // or net layer); useMipLevels: the layer's mip parameter. Unless deferred
    // or not wanted, every frame's texture is obtained now.
    ShaderTextures(bool deferred, bool wanted, TextureManager& textures,
                   std::vector<std::string> frameNames, std::uint8_t useMipLevels);
    // The set of one layer of a description: a texture per frame of a
    // numbered-frames layer, else one; mip levels as the layer asks. A layer
    // the description lacks gives a set without frames.
    ShaderTextures(bool deferred, bool wanted, TextureManager& textures,
                   const ShaderDescriptor& description, std::uint32_t layer);
    virtual ~ShaderTextures();

    ShaderTextures(const ShaderTextures&) = delete;
    ShaderTextures& operator=(const ShaderTextures&) = delete;

    // The registry's texture for the frame (one more reference).
    Texture2D* GetFrameTexture(bool skipSizeQuery, std::uint32_t frame);
    // The stored texture; a wanted, deferred set fills an empty entry first
    // (with its size). Null for a frame the layer does not have.
    Texture2D* GetTexture(std::uint32_t frame);
    // Binds the frame's texture to the stage and sets the stage's filter:
    // 0 unfiltered, 1 linear, 2 with mip levels. False without a texture.
    bool ApplyLayer(std::uint32_t stage, std::uint32_t frame, bool filtered);
    // Puts in a frame's texture, whose reference the set takes over (as for
    // a set made without textures); the texture it replaces is released.
    void SetTexture(std::uint32_t frame, Texture2D* texture);

    std::uint32_t GetFrameCount() const { return static_cast<std::uint32_t>(m_textures.size()); }
    std::int32_t GetUsers() const { return m_users; }
    void AddUser() { ++m_users; }
    // One user less; returns the users left.
    std::int32_t RemoveUser() { return --m_users; }

private:
    TextureManager& m_textureManager;
    std::vector<std::string> m_frameNames;
    bool m_deferred;
    bool m_wanted;
    std::uint8_t m_useMipLevels;
    std::vector<Texture2D*> m_textures;
    std::int32_t m_users = 0;
};

// Holds the texture registry for the sets it hands to shaders.
class ShaderTexturesManager
{
public:
    explicit ShaderTexturesManager(TextureManager& textures) : m_textureManager(textures) {}

    TextureManager& GetTextureManager() const { return m_textureManager; }

private:
    TextureManager& m_textureManager;
};

} // namespace ZephraEngine
