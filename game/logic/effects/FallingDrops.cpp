/*
 * Shared base of rain and snow. The constructor reads the prefixed attributes and counts the
 * drops; the derived class spawns m_drops and then calls BuildModel. BuildModel creates one pooled
 * model with four vertices and six indices per drop, and gives each drop its own cell of the
 * texture strip. Each frame a derived class locks the vertices, writes each quad with WriteQuad,
 * collects Centres, and calls FinishVertices. FinishVertices sets the bounds and moves the model
 * to the window's position.
 */
#include "game/logic/effects/FallingDrops.h"

#include <cstring>

#include "engine/core/Matrix4.h"
#include "engine/core/MessageManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/Shader.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/VertexBuffer.h"
#include "game/logic/effects/EffectAttributes.h"
#include "scenes/SceneLayer.h"
#include "tools/DataKeeper.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

constexpr float kMinSize = 0.0001f;

// The Vertex layout of nine 4-byte values must match the engine's coloured stride.
static_assert(sizeof(float) * 9 == VertexBuffer::kColoredStride);

} // namespace

FallingDrops::FallingDrops(SceneTools::SceneLayer& layer, const char* kind,
                           const std::string& prefix)
    : m_window(layer.GetControl()), m_layerPath(layer.GetPath())
{
    const Vector2& size = m_window->GetSize();
    // Aborts only when both sides are under kMinSize.
    if (size.x < kMinSize && size.y < kMinSize)
        MessageManager::instance->Abort(CStrToWide(kind) + L" layer has zero size (" +
                                        NarrowToWide(layer.GetName()) + L")");
    GameTools::XMLNode<char>& node = layer.GetNode();
    // Every name is prefixed; for example, prefix "rain_" reads "rain_speed".
    const auto number = [&](const char* name, float fallback)
    { return static_cast<float>(ReadEffectNumber(node, (prefix + name).c_str(), fallback)); };
    m_deviation = number("deviation", 0.0f);
    m_shift = number("shift", 0.0f);
    m_speed = number("speed", 500.0f);
    m_scale = number("scale", 1.0f);
    m_dieAreaHeight = number("die_area_height", 0.0f);
    // Without the attribute, the colour stays opaque white.
    if (const char* colour = node.GetAttribute((prefix + "color").c_str()))
        ParseColor(m_color, colour);
    const double density = ReadEffectNumber(node, (prefix + "density").c_str(), 10.0);
    // A 400 x 300 window at the default density of 10 gives 400 x 300 / 10000 x 10 = 120 drops.
    m_count = EffectPieceCount(size.x, size.y, density, kMaxDrops, m_layerPath,
                               prefix == "rain_" ? L"drops" : L"flakes");
}

FallingDrops::~FallingDrops()
{
    if (m_model != nullptr && ModelManager::instance != nullptr)
        ModelManager::instance->DeleteModel(m_model);
}

void FallingDrops::BuildModel(GameTools::DataKeeper& keeper, const std::string& shaderName,
                              float cellWidth)
{
    // The count comes from m_drops, not m_count, so the drops must already be spawned.
    const std::uint32_t count = static_cast<std::uint32_t>(m_drops.size());
    Camera* camera = GUIManager::instance != nullptr ? GUIManager::instance->GetCamera() : nullptr;
    // The model makes a shader of its own from the keeper's, which may go
    // once the effects are built.
    const Shader* shader = keeper.GetShader(shaderName);
    m_model = ModelManager::instance->CreateModel(kModelFlags, count * 4, count * 6, shader, camera,
                                                  false, false);
    // The draw key the window's own model takes.
    m_model->depth = -m_window->GetDepth();
    if (Shader* own = m_model->GetShader())
        own->SetBlending(true, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    m_model->SetFlags(Model::kVisible);

    std::vector<std::uint32_t> indices(std::size_t(count) * 6);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::uint32_t first = i * 4;
        // Two triangles per quad, (0,1,2) and (2,1,3), follow the corner order that WriteQuad
        // writes. For drop 2, first is 8, giving 8,9,10,10,9,11.
        const std::uint32_t quad[6] = {first,     first + 1, first + 2,
                                       first + 2, first + 1, first + 3};
        std::memcpy(indices.data() + std::size_t(i) * 6, quad, sizeof quad);
    }
    m_model->GetIndexBuffer().SetIndices(count * 6, indices.data());
    m_model->UpdatePrimitiveCount();

    Shader* own = m_model->GetShader();
    const Texture2D* texture =
        own != nullptr && !own->GetShaderLayers().empty() ? own->GetTexture(0) : nullptr;
    const float width = texture != nullptr ? static_cast<float>(texture->GetWidth()) : 0.0f;
    // With no texture width the UVs span the whole texture.
    if (width <= 0.0f && MessageManager::instance != nullptr)
        MessageManager::instance->Warning(L"Layer '" + NarrowToWide(m_layerPath) + L"' has no '" +
                                          NarrowToWide(shaderName) +
                                          L"' picture strip; each drop shows the whole texture");
    Vertex* out = LockVertices();
    for (std::uint32_t i = 0; i < count; ++i, out += 4)
    {
        float u0 = 0.0f;
        float u1 = 1.0f;
        if (width > 0.0f)
        {
            // Drops cycle through the kStripPictures cells. With cellWidth 16 and a texture 80
            // wide, drop 7 gets cell 7 % 5 = 2, so u0 = 32 / 80 = 0.4 and u1 = 0.6.
            u0 = static_cast<float>(i % kStripPictures) * cellWidth / width;
            u1 = u0 + cellWidth / width;
        }
        // v is 1 on the -hy corners and 0 on the +hy corners.
        const float uv[4][2] = {{u0, 1.0f}, {u0, 0.0f}, {u1, 1.0f}, {u1, 0.0f}};
        for (int corner = 0; corner < 4; ++corner)
            out[corner] = {0, 0, 0, 0, 0, 0, 0, uv[corner][0], uv[corner][1]};
    }
    // Empty centres give a zero box until the first frame.
    FinishVertices({}, 0.0f);
}

bool FallingDrops::Show(bool shown)
{
    if (shown)
        m_model->SetFlags(Model::kVisible);
    else
        m_model->ClearFlags(Model::kVisible);
    return shown;
}

float FallingDrops::FrameTime()
{
    // With no timer manager, time stands still.
    return TimerManager::instance != nullptr ? TimerManager::instance->GetFrameTime() : 0.0f;
}

FallingDrops::Vertex* FallingDrops::LockVertices()
{
    VertexBuffer& vertices = m_model->GetVertexBuffer();
    // Locks every vertex; FinishVertices must follow to unlock.
    return static_cast<Vertex*>(vertices.Lock(0, vertices.GetCount()));
}

void FallingDrops::FinishVertices(const Centres& centres, float reach)
{
    m_model->GetVertexBuffer().Unlock();
    // Default Centres start at +INFINITY and -INFINITY, so when no drop was added minX exceeds
    // maxX.
    if (centres.minX > centres.maxX)
        m_model->GetBox().Set({}, {});
    else
        m_model->GetBox().Set({centres.minX - reach, centres.minY - reach, 0.0f},
                              {centres.maxX + reach, centres.maxY + reach, 0.0f});
    // The transform is reset before the translation, so it does not pile up across frames.
    // Vertices stay in window-local coordinates, and y is not negated here.
    m_model->ResetTransform();
    const Vector2 position = m_window->GetAbsolutePosition();
    m_model->MultiplyTransform(Matrix4::Translation({position.x, position.y, 0.0f}));
}

} // namespace TheGame
