/*
 * Checks that the Direct3D 8 render system's factories return the D3D8 resource classes, that
 * screenshots take the display mode's size, and that indexed draws read from the index buffer's
 * first index at 16- or 32-bit width. A fixture owns a ResourceTestSystem and reaches the render
 * system, device and log through it. The draw test records the D3D8 calls between
 * StartD3D8Recording and StopD3D8Recording and compares only the DrawIndexedPrimitiveUP lines.
 */
#include "engine/resources/Resources_D3D8.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/Camera_D3D8.h"
#include "engine/resources/Image.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/IndexBuffer_D3D8.h"
#include "engine/resources/Light_D3D8.h"
#include "engine/resources/VertexBuffer.h"
#include "engine/resources/VertexBuffer_D3D8.h"
#include "tests/support/resources/ResourceTestSystem.h"

using namespace ZephraEngine;
using TestSupport::ResourceTestSystem;

namespace
{

class Resources_D3D8Test : public testing::Test
{
protected:
    // An assertion in SetUp ends the test before its body when the system did not start, so no
    // test runs against a half-built device.
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    RenderSystem_D3D8& Render() { return m_system.Render(); }

    ResourceTestSystem m_system;
};

} // namespace

TEST_F(Resources_D3D8Test, FactoriesMakeTheDirect3D8Classes)
{
    std::unique_ptr<Camera> camera(Render().CreateCamera(true));
    EXPECT_NE(nullptr, dynamic_cast<Camera_D3D8*>(camera.get()));
    EXPECT_TRUE(camera->IsOrthographic());

    std::unique_ptr<VertexBuffer> vertices(Render().CreateVertexBuffer(true, true, 3));
    ASSERT_NE(nullptr, dynamic_cast<VertexBuffer_D3D8*>(vertices.get()));
    // The converted buffer takes new flags: its stride drops from 36 to 32 bytes while its count
    // of 3 carries over. The plain copy keeps stride 36 and stays dynamic.
    std::unique_ptr<VertexBuffer> converted(Render().CreateVertexBuffer(false, false, *vertices));
    std::unique_ptr<VertexBuffer> copy(Render().CreateVertexBuffer(*vertices));
    EXPECT_EQ(32u, converted->GetStride());
    EXPECT_EQ(3u, converted->GetCount());
    EXPECT_EQ(36u, copy->GetStride());
    EXPECT_TRUE(copy->IsDynamic());

    std::unique_ptr<IndexBuffer> indices(Render().CreateIndexBuffer(false, 5));
    ASSERT_NE(nullptr, dynamic_cast<IndexBuffer_D3D8*>(indices.get()));
    // The flag sets the copy's dynamic state, while the copy without one keeps the source's static
    // state and its capacity of 5.
    std::unique_ptr<IndexBuffer> dynamicCopy(Render().CreateIndexBuffer(true, *indices));
    std::unique_ptr<IndexBuffer> exactCopy(Render().CreateIndexBuffer(*indices));
    EXPECT_TRUE(dynamicCopy->IsDynamic());
    EXPECT_FALSE(exactCopy->IsDynamic());
    EXPECT_EQ(5u, exactCopy->GetCapacity());

    // The light keeps the index it was created with.
    std::unique_ptr<Light> light(Render().CreateLight(5));
    EXPECT_NE(nullptr, dynamic_cast<Light_D3D8*>(light.get()));
    EXPECT_EQ(5, light->index);
}

TEST_F(Resources_D3D8Test, ScreenshotsAreSizedToTheMode)
{
    Image image;
    Render().TakeScreenshot(image);
    EXPECT_EQ(640u, image.GetWidth());
    EXPECT_EQ(480u, image.GetHeight());
    EXPECT_EQ(32u, image.GetBitsPerPixel());
}

TEST_F(Resources_D3D8Test, DrawsReadIndicesFromTheFirstIndexAtEitherWidth)
{
    struct Case
    {
        std::uint32_t capacity;
        std::string format;
    };
    // The width follows the capacity: 16 bits up to 65,535 indices.
    const std::vector<Case> cases = {{9, "101"}, {65536, "102"}};
    std::unique_ptr<VertexBuffer> vertices(Render().CreateVertexBuffer(false, true, 8));
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.capacity);
        std::unique_ptr<IndexBuffer> indices(Render().CreateIndexBuffer(false, testCase.capacity));
        // The three 7s lie before the first index and must not be read. From index 3, two
        // triangles use 2, 3, 4, 4, 5, 6, so the lowest vertex is 2.
        const std::uint32_t used[9] = {7, 7, 7, 2, 3, 4, 4, 5, 6};
        indices->SetIndices(9, used);
        indices->SetCount(9);
        indices->SetFirstIndex(3);

        Resources_D3D8 resources(m_system.Device());
        D3D8DrawBuffers buffers;
        ASSERT_TRUE(resources.PrepareDraw(*indices, *vertices, false, 2, buffers));
        // The pointer skips the first three indices: 3 times the index size in bytes.
        EXPECT_EQ(indices->GetData() + 3 * indices->GetIndexSize(), buffers.indices);
        EXPECT_EQ(testCase.capacity > 65535, buffers.indices32);
        EXPECT_EQ(2u, buffers.minIndex);
        EXPECT_EQ(6u, buffers.vertexRange);
        EXPECT_EQ(vertices->GetData(), buffers.vertices);
        EXPECT_EQ(36u, buffers.stride);

        compat::StartD3D8Recording();
        Render().BeginScene();
        // Of the two draws, only this one appears among the recorded calls. The second is refused
        // and logged, which is checked after the loop.
        Render().DrawIndexedPrimitive(false, *indices, *vertices, 2);
        // Three triangles from index 3 need 12 indices; 9 are in use.
        Render().DrawIndexedPrimitive(false, *indices, *vertices, 3);
        Render().EndScene();
        compat::StopD3D8Recording();
        std::vector<std::string> draws;
        for (const std::string& call : compat::TakeD3D8Calls())
        {
            // rfind from position 0 matches only at the start, so this keeps calls whose text
            // begins with the name.
            if (call.rfind("DrawIndexedPrimitiveUP", 0) == 0)
            {
                draws.push_back(call);
            }
        }
        EXPECT_EQ((std::vector<std::string>{"DrawIndexedPrimitiveUP(4, 2, 6, 2, " +
                                            testCase.format + ", 36)"}),
                  draws);
    }
    EXPECT_TRUE(m_system.Log().Contains(L"Indexed draw refused"));
}
