// Lit pictures drawn the engine's way: a camera, engine buffers through
// RenderSystem::DrawIndexedPrimitive, and a light from the light manager.

#include "engine/resources/Light_D3D8.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/LightManager.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/support/resources/ResourceTestSystem.h"

using namespace ZephraEngine;
using TestSupport::Pixel;
using TestSupport::ResourceTestSystem;

namespace
{

struct Vertex
{
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t color;
    float u, v;
};

// A quad over the middle of a 640 x 480 back buffer, its normal towards
// the camera, written into a buffer of four vertices.
void WriteQuad(VertexBuffer& buffer)
{
    const float corners[4][2] = {{160, 120}, {480, 120}, {480, 360}, {160, 360}};
    auto* bytes = static_cast<std::uint8_t*>(buffer.Lock(0, 4));
    for (int corner = 0; corner < 4; ++corner)
    {
        const Vertex vertex = {
            corners[corner][0], corners[corner][1], 0, 0, 0, 1, 0xFF404040, 0, 0};
        const std::uint8_t* source = reinterpret_cast<const std::uint8_t*>(&vertex);
        std::uint8_t* target = bytes + corner * buffer.GetStride();
        // The plain layout has no colour: its texture coordinates follow the normal.
        std::copy(source, source + 24, target);
        if (buffer.IsColored())
        {
            std::copy(source + 24, source + 36, target + 24);
        }
        else
        {
            std::copy(source + 28, source + 36, target + 24);
        }
    }
    buffer.Unlock();
}

} // namespace

TEST(GeometryPixelsLight, ADirectionalLightGivesTheCosineTimesItsDiffuseAndAmbientAdds)
{
    ResourceTestSystem system;
    ASSERT_TRUE(system.Ok());
    RenderSystem_D3D8& render = system.Render();
    std::unique_ptr<VertexBuffer> colored(render.CreateVertexBuffer(false, true, 4));
    std::unique_ptr<VertexBuffer> plain(render.CreateVertexBuffer(false, false, 4));
    WriteQuad(*colored);
    WriteQuad(*plain);
    std::unique_ptr<IndexBuffer> indices(render.CreateIndexBuffer(false, 6));
    const std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    indices->SetIndices(6, quad);

    // Pixels, y up, depths -500 to 500 in front of the camera.
    Camera* camera = system.Cameras().CreateCamera(true);
    camera->SetWidth(640.0f);
    camera->SetHeight(480.0f);
    camera->SetNear(500.0f);
    camera->SetFar(-500.0f);
    system.Cameras().Update();
    render.SetCullMode(CULL_NONE);

    LightManager& lights = system.Lights();
    Light* light = lights.CreateLight();
    light->kind = LIGHT_DIRECTIONAL;
    light->ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    light->specular = {0.0f, 0.0f, 0.0f, 1.0f};
    // 60 degrees off the quad's normal: the cosine is one half.
    light->direction = {0.0f, 0.8660254f, -0.5f};
    render.SetMaterial({1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
                       {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f);
    struct Case
    {
        const char* what;
        Color ambient;
        bool lit;
        int expected;
    };
    // Lit, the plain buffer has no colours, so the material's are used.
    const std::vector<Case> cases = {
        {"half the diffuse", {0.0f, 0.0f, 0.0f, 1.0f}, true, 128},
        {"plus a quarter of ambient", {0.25f, 0.25f, 0.25f, 1.0f}, true, 191},
        {"lighting off: the vertex colour", {0.25f, 0.25f, 0.25f, 1.0f}, false, 0x40},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        render.BeginScene();
        camera->Apply();
        lights.SetAmbientColor(testCase.ambient);
        lights.Update();
        lights.Apply(testCase.lit);
        render.DrawIndexedPrimitive(false, *indices, testCase.lit ? *plain : *colored, 2);
        render.EndScene();
        system.ReadBack();
        const Pixel pixel = system.At(320, 240);
        EXPECT_NEAR(testCase.expected, pixel.r, 2);
        EXPECT_NEAR(testCase.expected, pixel.g, 2);
        EXPECT_NEAR(testCase.expected, pixel.b, 2);
        // Outside the quad stays the clear colour.
        EXPECT_EQ(0, system.At(20, 20).r);
    }
}
