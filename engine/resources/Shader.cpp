/*
 * A Shader is a ShaderDescriptor plus runtime state for each layer: an animation clock, the frame
 * it has reached, a texture set and an atlas-cell transform. Texture sets are counted through
 * AddUser and RemoveUser and may be shared between shaders; the last user deletes a set. Update
 * advances the clocks and picks each layer's cell. Apply then pushes blend state, textures and
 * transforms to the render system and unbinds the stages beyond the last layer.
 */
#include "engine/resources/Shader.h"

#include <algorithm>

#include "engine/core/RenderSystem.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/ShaderTextures.h"
#include "engine/resources/Texture2D.h"

namespace ZephraEngine
{

// Builds a texture set of its own for each layer and takes the first user reference on it.
Shader::Shader(const ShaderDescriptor& description, ShaderTexturesManager& sets, bool deferred,
               bool wanted)
    : ShaderDescriptor(description), m_sets(sets)
{
    AddLayerClocks();
    for (std::uint32_t layer = 0; layer < m_layers.size(); ++layer)
    {
        m_layers[layer].textures =
            new ShaderTextures(deferred, wanted, m_sets.GetTextureManager(), *this, layer);
        m_layers[layer].textures->AddUser();
    }
}

// Reuses another shader's sets layer by layer instead of building new ones; each reused set gains
// a user.
Shader::Shader(const ShaderDescriptor& description, ShaderTexturesManager& sets,
               const Shader& shared)
    : ShaderDescriptor(description), m_sets(sets)
{
    AddLayerClocks();
    for (std::size_t layer = 0; layer < m_layers.size(); ++layer)
    {
        // Equal keys mean equal layer counts; a layer beyond the other's gets
        // no set rather than someone else's.
        if (layer < shared.m_layers.size())
        {
            m_layers[layer].textures = shared.m_layers[layer].textures;
            m_layers[layer].textures->AddUser();
        }
    }
}

// Each animation clock is cloned so the copies advance separately, while texture sets are shared
// and gain a user; every constructor gives each layer a clock, which this copy requires.
Shader::Shader(const Shader& other)
    : ShaderDescriptor(other), LiveCount<Shader>(other), m_sets(other.m_sets)
{
    m_layers.resize(other.m_layers.size());
    for (std::size_t layer = 0; layer < m_layers.size(); ++layer)
    {
        const ShaderLayer& source = other.m_layers[layer];
        ShaderLayer& target = m_layers[layer];
        target.animation = std::make_unique<AnimationControl>(*source.animation);
        target.currentFrame = source.currentFrame;
        target.textures = source.textures;
        if (target.textures != nullptr)
            target.textures->AddUser();
        target.scaleU = source.scaleU;
        target.scaleV = source.scaleV;
        target.offsetU = source.offsetU;
        target.offsetV = source.offsetV;
    }
}

Shader::~Shader()
{
    for (ShaderLayer& layer : m_layers)
    {
        // A set is deleted only when this shader was its last user.
        if (layer.textures != nullptr && layer.textures->RemoveUser() <= 0)
            delete layer.textures;
        layer.textures = nullptr;
    }
}

void Shader::AddLayerClocks()
{
    // One clock per descriptor layer, looping at the layer's speed and playing from time 0; a
    // frameCount of 0 counts as 1 frame.
    m_layers.resize(GetLayers().size());
    for (std::size_t layer = 0; layer < m_layers.size(); ++layer)
    {
        const TextureLayer& record = GetLayers()[layer];
        auto animation = std::make_unique<AnimationControl>(
            std::max<std::uint32_t>(record.frameCount, 1), AnimationControl::kClosed);
        animation->loop = true;
        animation->speed = record.speed;
        animation->time = 0.0f;
        animation->playing = true;
        animation->finished = false;
        m_layers[layer].animation = std::move(animation);
    }
}

void Shader::Update()
{
    for (std::size_t index = 0; index < m_layers.size(); ++index)
    {
        ShaderLayer& layer = m_layers[index];
        const TextureLayer& record = GetLayers()[index];
        layer.animation->Update();
        // Atlas layers keep texture frame 0, because their animation picks a cell through the
        // transform rather than a texture.
        layer.currentFrame = 0;
        const std::uint32_t across = std::max<std::uint32_t>(record.cellsAcross, 1);
        const std::uint32_t down = std::max<std::uint32_t>(record.cellsDown, 1);
        const std::uint64_t cells = std::uint64_t{across} * down;
        // With a single cell or a single frame, the clock's frame picks the texture and the
        // transform keeps its last values.
        if (cells == 1 || layer.animation->GetFrameCount() <= 1)
        {
            layer.currentFrame = layer.animation->currentFrame;
            continue;
        }
        // More frames than cells would climb above the top row: the last
        // cell holds instead.
        const std::uint64_t frame =
            std::min<std::uint64_t>(layer.animation->currentFrame, cells - 1);
        // Cells are counted row by row from the top while V counts from the bottom: with 4 across
        // and 2 down, frame 5 gives row 1, column 1 and rowFromBottom 0, so the offset is
        // (0.250125, 0.00025).
        const std::uint64_t row = frame / across;
        const std::uint64_t column = frame % across;
        const std::uint64_t rowFromBottom = down - row - 1;
        // The window covers 99.9 % of a cell, inset by 0.05 % on each side, so samples stay off
        // the cell borders.
        layer.scaleU = 0.999f / static_cast<float>(across);
        layer.scaleV = 0.999f / static_cast<float>(down);
        layer.offsetU = (static_cast<float>(column) + 0.0005f) / static_cast<float>(across);
        layer.offsetV = (static_cast<float>(rowFromBottom) + 0.0005f) / static_cast<float>(down);
    }
}

void Shader::Apply()
{
    RenderSystem* render = RenderSystem::instance;
    if (render == nullptr)
        return;
    if (IsAlphaBlended())
    {
        render->SetAlphaBlend(true);
        render->SetBlend(static_cast<std::int32_t>(GetSourceBlend()),
                         static_cast<std::int32_t>(GetDestinationBlend()));
    }
    else
    {
        render->SetAlphaBlend(false);
    }
    // The stage index is the layer index; a layer with no set, or whose set does not apply, gets
    // no address mode or transform from this loop.
    for (std::uint32_t stage = 0; stage < m_layers.size(); ++stage)
    {
        ShaderLayer& layer = m_layers[stage];
        if (layer.textures == nullptr ||
            !layer.textures->ApplyLayer(stage, layer.currentFrame, IsFiltered()))
            continue;
        const auto address = static_cast<std::int32_t>(GetLayers()[stage].addressMode);
        render->SetTextureAdressU(stage, address);
        render->SetTextureAdressV(stage, address);
        float offsetU = layer.offsetU;
        float offsetV = layer.offsetV;
        // Half a texel moves sampling onto texel centres, as the device's
        // rasteriser expects.
        const Texture2D* texture = layer.textures->GetTexture(layer.currentFrame);
        if (texture != nullptr && texture->GetWidth() > 0 && texture->GetHeight() > 0)
        {
            // U moves forward and V backward by half a texel: a 256 x 128 texture adds 0.5/256 to
            // U and takes 0.5/128 from V.
            offsetU += 0.5f / static_cast<float>(texture->GetWidth());
            offsetV -= 0.5f / static_cast<float>(texture->GetHeight());
        }
        render->SetTextureTransform(stage, layer.scaleU, layer.scaleV, offsetU, offsetV);
    }
    // Stages from the layer count up to the device's texture units are unbound, so no earlier
    // shader's texture remains on them.
    for (std::uint32_t stage = static_cast<std::uint32_t>(m_layers.size());
         stage < render->GetTextureUnits(); ++stage)
        render->SetTexture(stage, nullptr);
}

Texture2D* Shader::GetTexture(std::uint32_t frame)
{
    if (m_layers.empty() || m_layers[0].textures == nullptr)
        return nullptr;
    return m_layers[0].textures->GetTexture(frame);
}

} // namespace ZephraEngine
