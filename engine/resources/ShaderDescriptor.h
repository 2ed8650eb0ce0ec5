#pragma once

// The plain description of a material: blending, filtering and its texture
// layers, one per texture stage, read from a ZESRF file or built in code.

#include <cstdint>
#include <string>
#include <vector>

namespace ZephraEngine
{

class Model;

enum TextureLayerKind : std::uint32_t
{
    TEXTURE_LAYER_SINGLE = 0, // one texture
    TEXTURE_LAYER_NET = 1,    // one texture holding a grid of animation cells
    TEXTURE_LAYER_FRAMES = 2, // one texture file per animation frame
};

struct TextureLayer
{
    bool mipMaps = false;
    std::uint32_t kind = TEXTURE_LAYER_SINGLE;
    // Never 0: a missing dimension counts as one cell.
    std::uint32_t cellsAcross = 1;
    std::uint32_t cellsDown = 1;
    // Never 0 for a numbered-frames layer, which has a texture per frame.
    std::uint16_t frameCount = 1;
    float speed = 0.0f;            // frames per second; 0 is still
    std::uint32_t addressMode = 1; // 1 wrap, 0 clamp
    // Without extension; for numbered frames the name of frame 0.
    std::string name;
};

class ShaderDescriptor
{
public:
    static constexpr std::uint32_t kVersion = 302;
    static constexpr std::uint32_t kCacheLimit = 8388608;

    // Filtering on, no blending, no layers.
    ShaderDescriptor() = default;
    // Reads a ZESRF file; a failure is logged and thrown as Error.
    explicit ShaderDescriptor(const std::string& path);
    virtual ~ShaderDescriptor() = default;

    ShaderDescriptor(const ShaderDescriptor&) = default;
    ShaderDescriptor& operator=(const ShaderDescriptor&) = default;

    // Each returns the new layer's index. Address mode 1 (wrap) unless
    // borderClamp.
    std::uint32_t AddTexture(const std::string& name, bool mipMaps, bool borderClamp);
    std::uint32_t AddNetTexture(std::uint32_t cellsAcross, std::uint32_t cellsDown,
                                const std::string& name, std::uint16_t frameCount, float speed,
                                bool mipMaps, bool borderClamp);
    std::uint32_t AddFrameTextures(const std::string& name, std::uint16_t frameCount, float speed,
                                   bool mipMaps, bool borderClamp);

    // The texture of a layer for one frame: numbered frames write the frame
    // number over the end of the frame-0 name. Empty for a missing layer.
    std::string GetTextureName(std::uint32_t layer, std::uint32_t frame) const;
    // "<frame count>%<name>" for each layer: descriptors with equal keys use
    // the same textures.
    std::string GetKey() const;
    // Gives the model a pooled, preloaded shader of this description and
    // releases its old one.
    void ApplyToModel(Model& model) const;

    // Resource lists and code-built quads set these directly.
    void SetFiltered(bool filtered) { m_filtered = filtered; }
    // Factors in the render system's numbering: 4 and 5 are source alpha and
    // one minus source alpha.
    void SetBlending(bool alphaBlend, std::uint32_t source, std::uint32_t destination)
    {
        m_alphaBlend = alphaBlend;
        m_sourceBlend = source;
        m_destinationBlend = destination;
    }

    bool IsFiltered() const { return m_filtered; }
    bool IsAlphaBlended() const { return m_alphaBlend; }
    std::uint32_t GetSourceBlend() const { return m_sourceBlend; }
    std::uint32_t GetDestinationBlend() const { return m_destinationBlend; }
    const std::vector<TextureLayer>& GetLayers() const { return m_layers; }
    // 1 wrap, 0 clamp; nothing for a missing layer.
    void SetAddressMode(std::uint32_t layer, std::uint32_t mode)
    {
        if (layer < m_layers.size())
            m_layers[layer].addressMode = mode;
    }

private:
    std::uint32_t AddLayer(TextureLayer layer);
    void Read(const std::string& path);

    bool m_filtered = true;
    bool m_alphaBlend = false;
    std::uint32_t m_sourceBlend = 0;
    std::uint32_t m_destinationBlend = 0;
    std::vector<TextureLayer> m_layers;
};

} // namespace ZephraEngine
