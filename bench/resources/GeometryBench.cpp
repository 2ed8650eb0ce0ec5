// Frames per second of 2,000 small textured quads, one draw call each, at
// 1024 x 768: through the engine's buffers, an orthographic camera and
// RenderSystem::DrawIndexedPrimitive, and, in the same run, through direct
// DrawIndexedPrimitiveUP calls of the same vertices. The ratio of the two
// figures is the cost of the engine's path (target: at least 0.9).

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/BenchServices.h"
#include "compat/d3d8/D3D8Control.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/Image.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureManager.h"
#include "engine/resources/VertexBuffer.h"

using namespace ZephraEngine;

namespace
{

constexpr std::uint32_t kWidth = 1024;
constexpr std::uint32_t kHeight = 768;
// 2000 quads need 8000 vertices and 12000 indices; the direct path still uses 16-bit indices
// because it draws each quad with local indices 0 to 3.
constexpr std::uint32_t kQuads = 2000;
constexpr float kQuadSize = 24.0f;

struct Vertex
{
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t color;
    float u, v;
};
// 36 bytes is the stride given to DrawIndexedPrimitiveUP and the per-vertex size assumed when
// m_vertexData is copied into the vertex buffer.
static_assert(sizeof(Vertex) == 36);

// Seeded placement, the same for both paths.
std::vector<Vertex> SceneVertices()
{
    std::vector<Vertex> vertices;
    std::uint32_t seed = 4711;
    // Linear congruential step; 16 bits above the lowest eight become a fraction in [0, 1) in
    // steps of 1/65536, scaled by range. With range 1024 - 24 = 1000, x0 stays below 1000 and x1
    // below 1024.
    auto next = [&seed](float range)
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % 65536u) / 65536.0f * range;
    };
    for (std::uint32_t quad = 0; quad < kQuads; ++quad)
    {
        const float x0 = next(static_cast<float>(kWidth) - kQuadSize);
        const float y0 = next(static_cast<float>(kHeight) - kQuadSize);
        const float x1 = x0 + kQuadSize;
        const float y1 = y0 + kQuadSize;
        // Alpha 0xC0 with the low 24 bits of the seed just drawn for y0 as colour, so each quad
        // has its own colour, the same in both paths.
        const std::uint32_t color = 0xC0000000u | (seed & 0xFFFFFFu);
        // Normal +z, unused with lighting off; z 0 for every quad.
        vertices.push_back({x0, y0, 0, 0, 0, 1, color, 0, 0});
        vertices.push_back({x1, y0, 0, 0, 0, 1, color, 1, 0});
        vertices.push_back({x1, y1, 0, 0, 0, 1, color, 1, 1});
        vertices.push_back({x0, y1, 0, 0, 0, 1, color, 0, 1});
    }
    return vertices;
}

std::unique_ptr<Image> Checker()
{
    auto image = std::make_unique<Image>();
    // Rows are written four bytes per pixel; 4 x 4 texel blocks alternate 255 and 96 grey, e.g. x
    // = 5, y = 0 gives 1 + 0, odd, so 255. Alpha is always 255, so blending depends on vertex
    // alpha alone.
    image->Create(32, 32, 32, true);
    for (std::uint32_t y = 0; y < 32; ++y)
    {
        std::uint8_t* row = image->GetRow(y);
        for (std::uint32_t x = 0; x < 32; ++x)
        {
            const std::uint8_t value = ((x / 4 + y / 4) % 2 != 0) ? 255 : 96;
            std::memset(row + x * 4, value, 3);
            row[x * 4 + 3] = 255;
        }
    }
    return image;
}

// The engine's services as the engine object makes them, on an injected
// 1024 x 768 display.
class Scene
{
public:
    // m_services is declared before m_render and m_cameras, so it is built first and the pointers
    // taken from it are valid; reordering the members would break this.
    Scene() : m_services({}), m_render(&m_services.Render()), m_cameras(&m_services.Cameras())
    {
        // Built in the body because it needs the render system.
        m_textures = std::make_unique<TextureManager>(*m_render);

        m_camera = m_cameras->CreateCamera(true);
        m_camera->SetWidth(static_cast<float>(kWidth));
        m_camera->SetHeight(static_cast<float>(kHeight));
        m_camera->SetNear(500.0f);
        m_camera->SetFar(-500.0f);
        m_texture = m_textures->CreateTexture(Checker(), "bench_checker", false, false);

        m_vertexData = SceneVertices();
        // Sized for four vertices per quad; the single memcpy fills 8000 * 36 bytes.
        m_vertices.reset(m_render->CreateVertexBuffer(false, true, kQuads * 4));
        std::memcpy(m_vertices->Lock(0, kQuads * 4), m_vertexData.data(),
                    m_vertexData.size() * sizeof(Vertex));
        m_vertices->Unlock();
        m_indices.reset(m_render->CreateIndexBuffer(false, kQuads * 6));
        std::vector<std::uint32_t> indices;
        // Indices are absolute into the vertex buffer, so quad 1999 uses 7996 to 7999; DrawEngine
        // selects each quad's six by first index.
        for (std::uint32_t quad = 0; quad < kQuads; ++quad)
        {
            const std::uint32_t base = quad * 4;
            for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            {
                indices.push_back(base + corner);
            }
        }
        m_indices->SetIndices(static_cast<std::uint32_t>(indices.size()), indices.data());
    }

    ~Scene()
    {
        // The texture is unbound from stage 0 before it is released, and buffers and texture go
        // while the render system owned by m_services still exists; the remaining members are
        // destroyed in reverse declaration order, m_services last.
        m_render->SetTexture(0, nullptr);
        m_indices.reset();
        m_vertices.reset();
        m_textures->ReleaseTexture(m_texture);
        m_textures.reset();
    }

    bool Ok() const { return m_services.Ok(); }

    // The states both paths share, and the camera, through the engine.
    void Begin()
    {
        // Runs before every frame of both paths, so the draw loop is the only timed difference
        // between them.
        m_cameras->Update();
        m_render->BeginScene();
        m_camera->Apply();
        m_render->SetWorldMatrix(Matrix4::Identity());
        m_render->SetLighting(false);
        m_render->SetCullMode(CULL_NONE);
        m_render->SetAlphaBlend(true);
        m_render->SetBlend(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
        m_render->SetTexture(0, m_texture);
    }

    void End()
    {
        m_render->EndScene();
        m_render->SwapBuffers();
        compat::FinishD3D8(m_render->GetDevice());
    }

    void DrawEngine()
    {
        for (std::uint32_t quad = 0; quad < kQuads; ++quad)
        {
            // Selects indices quad * 6 to quad * 6 + 5, so each call draws this quad's two
            // triangles from the shared buffers.
            m_indices->SetFirstIndex(quad * 6);
            m_render->DrawIndexedPrimitive(false, *m_indices, *m_vertices, 2);
        }
    }

    // Both paths draw the same, non-empty picture.
    bool SamePicture()
    {
        // Each path draws a whole frame, and the back buffer is read before End presents it.
        std::vector<BYTE> pictures[2];
        for (int path = 0; path < 2; ++path)
        {
            Begin();
            if (path == 0)
            {
                DrawEngine();
            }
            else
            {
                DrawDirect();
            }
            UINT width = 0;
            UINT height = 0;
            compat::ReadD3D8BackBuffer(m_render->GetDevice(), pictures[path], width, height);
            End();
        }
        // A copy of path 0's picture with every colour byte zeroed and alpha kept, four bytes per
        // pixel; matching it would mean only alpha was drawn.
        std::vector<BYTE> cleared(pictures[0].size(), 0);
        for (std::size_t pixel = 3; pixel < cleared.size(); pixel += 4)
        {
            cleared[pixel] = pictures[0][pixel];
        }
        // False if the read gave no bytes, if the paths differ anywhere, or if only alpha bytes
        // are non-zero.
        return !pictures[0].empty() && pictures[0] == pictures[1] && pictures[0] != cleared;
    }

    void DrawDirect()
    {
        static constexpr std::uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
        IDirect3DDevice8* device = m_render->GetDevice();
        for (std::uint32_t quad = 0; quad < kQuads; ++quad)
        {
            device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
            // Each call points at the quad's own four vertices with MinVertexIndex 0 and
            // NumVertices 4, so one local index list serves all 2000 quads.
            device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, kQuadIndices,
                                           D3DFMT_INDEX16, &m_vertexData[quad * 4], sizeof(Vertex));
        }
    }

private:
    BenchSupport::BenchServices m_services;
    RenderSystem_D3D8* m_render;
    CameraManager* m_cameras;
    std::unique_ptr<TextureManager> m_textures;
    Camera* m_camera = nullptr;
    Texture2D* m_texture = nullptr;
    std::vector<Vertex> m_vertexData;
    std::unique_ptr<VertexBuffer> m_vertices;
    std::unique_ptr<IndexBuffer> m_indices;
};

template <bool kEngine>
void Quads(benchmark::State& state)
{
    // Built outside the timed loop, so creating buffers, texture and camera is not timed.
    Scene scene;
    if (!scene.Ok())
    {
        state.SkipWithError("no device");
        return;
    }
    // Checked before timing: a path that draws something else, or nothing, is skipped instead of
    // reported.
    if (!scene.SamePicture())
    {
        state.SkipWithError("the two paths draw different pictures");
        return;
    }
    for (auto _ : state)
    {
        scene.Begin();
        if constexpr (kEngine)
        {
            scene.DrawEngine();
        }
        else
        {
            scene.DrawDirect();
        }
        scene.End();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Both instantiations are registered under distinct names, so their fps counters compare directly.
BENCHMARK(Quads<true>)->Name("EngineBuffers")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Quads<false>)->Name("DirectUP")->Unit(benchmark::kMillisecond)->UseRealTime();
