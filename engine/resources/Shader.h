#pragma once

// A live material: a description plus, per layer, the texture set of its
// frames, the clock that picks the current frame and the texture transform
// that selects a cell of a net texture.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/LiveCount.h"
#include "engine/resources/ShaderDescriptor.h"

namespace ZephraEngine
{

class AnimationControl;
class ShaderTextures;
class ShaderTexturesManager;
class Texture2D;

struct ShaderLayer
{
    std::unique_ptr<AnimationControl> animation;
    // The frame texture to bind; 0 for a net, whose cell the transform picks.
    std::uint32_t currentFrame = 0;
    // Shared by every shader asking for the same textures; its user count
    // counts them.
    ShaderTextures* textures = nullptr;
    float scaleU = 1.0f;
    float scaleV = 1.0f;
    float offsetU = 0.0f;
    float offsetV = 0.0f;
};

class Shader : public ShaderDescriptor, public LiveCount<Shader>
{
public:
    // New texture sets, one per layer.
    Shader(const ShaderDescriptor& description, ShaderTexturesManager& sets, bool deferred,
           bool wanted);
    // On the texture sets of shared, which asks for the same textures.
    Shader(const ShaderDescriptor& description, ShaderTexturesManager& sets, const Shader& shared);
    // Animation state, frames, transforms and texture sets of other; pooled.
    Shader(const Shader& other);
    ~Shader() override;

    Shader& operator=(const Shader&) = delete;

    // Advances the layer clocks and recomputes each layer's frame and
    // transform.
    void Update();
    // Puts blending, textures, filters, address modes and texture transforms
    // into the render system through its state cache.
    void Apply();
    // Layer 0's texture of a frame, loaded now when its set defers; null
    // without layers.
    Texture2D* GetTexture(std::uint32_t frame);

    std::vector<ShaderLayer>& GetShaderLayers() { return m_layers; }
    const std::vector<ShaderLayer>& GetShaderLayers() const { return m_layers; }
    // Set when the manager does not animate the shader: its owner calls
    // Update.
    bool IsUnpooled() const { return m_unpooled; }
    void SetUnpooled(bool unpooled) { m_unpooled = unpooled; }

private:
    void AddLayerClocks();

    ShaderTexturesManager& m_sets;
    std::vector<ShaderLayer> m_layers;
    bool m_unpooled = false;
};

} // namespace ZephraEngine
