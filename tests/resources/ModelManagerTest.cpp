/*
 * Tests how the model manager sorts, counts, culls, draws and pools its models. Each test creates
 * pooled quads with Quad, then calls BuildRenderLists to fill the opaque and transparent lists and
 * the statistics, and some then call Render to draw those lists. SetUp publishes a fresh shader
 * manager and model manager through their static instance pointers before any model is made, and
 * TearDown clears each pointer before destroying its manager.
 */
#include "engine/resources/ModelManager.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "engine/core/Matrix4.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/ShaderManager.h"
#include "tests/support/resources/ResourceTestSystem.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// Static, visible and listed; without kList the six indices count as a strip of four triangles,
// and without kVisible a model is left out of the counts.
constexpr std::uint32_t kShown = Model::kStatic | Model::kVisible | Model::kList;

class ModelManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_shaders = std::make_unique<ShaderManager>(m_system.Render());
        ShaderManager::instance = m_shaders.get();
        m_models = std::make_unique<ModelManager>();
        ModelManager::instance = m_models.get();
        m_system.Cameras().Update();
    }

    void TearDown() override
    {
        // Each pointer is cleared before its manager is reset, so it never names a destroyed
        // object.
        ModelManager::instance = nullptr;
        m_models.reset();
        ShaderManager::instance = nullptr;
        m_shaders.reset();
    }

    // A pooled quad of two triangles in front of the default camera (which
    // looks along -z), its depth set by hand.
    Model* Quad(std::uint32_t flags, float depth)
    {
        // Four vertices and six indices; the sort tests rely on the depth set by hand below
        // staying as set.
        Model* model =
            m_models->CreateModel(flags | Model::kNoDepthKey, 4, 6, nullptr, nullptr, false, false);
        const std::uint32_t quad[] = {0, 1, 2, 2, 3, 0};
        model->GetIndexBuffer().SetIndices(6, quad);
        // An empty mesh's box is too small to pass the frustum test.
        model->GetBox().localMin = {-1.0f, -1.0f, -1.0f};
        model->GetBox().localMax = {1.0f, 1.0f, 1.0f};
        // Five units along -z puts the box in front of the default camera.
        model->MultiplyTransform(Matrix4::Translation({0.0f, 0.0f, -5.0f}));
        model->depth = depth;
        return model;
    }

    static std::vector<float> Depths(const std::vector<Model*>& list)
    {
        std::vector<float> depths;
        for (const Model* model : list)
            depths.push_back(model->depth);
        return depths;
    }

    ResourceTestSystem m_system;
    std::unique_ptr<ShaderManager> m_shaders;
    std::unique_ptr<ModelManager> m_models;
};

// A draw callback that counts its calls through the int passed as user data.
void CountDraw(Model&, void* user)
{
    ++*static_cast<int*>(user);
}

} // namespace

TEST_F(ModelManagerTest, OpaqueModelsDrawFarFirstAndTransparentOnesNearFirst)
{
    for (float depth : {-5.0f, -2.0f, -9.0f})
    {
        Quad(kShown | Model::kOpaque, depth);
        Quad(kShown | Model::kTransparent, depth);
    }
    m_models->BuildRenderLists();
    // Opaque models come out by depth from highest to lowest (-2, -5, -9), transparent ones from
    // lowest to highest.
    EXPECT_EQ((std::vector<float>{-2.0f, -5.0f, -9.0f}), Depths(m_models->GetOpaqueList()));
    EXPECT_EQ((std::vector<float>{-9.0f, -5.0f, -2.0f}), Depths(m_models->GetTransparentList()));
}

TEST_F(ModelManagerTest, EqualDepthsFollowCreationAndNaNGoesLast)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Model*> opaque;
    std::vector<Model*> transparent;
    for (float depth : {1.0f, nan, 1.0f, 3.0f, 1.0f})
    {
        opaque.push_back(Quad(kShown | Model::kOpaque, depth));
        // A quad without kOpaque lands in the transparent list.
        transparent.push_back(Quad(kShown, depth));
    }
    m_models->BuildRenderLists();
    // Opaque: 3 first, then the three 1s in creation order (0, 2, 4), and NaN last.
    EXPECT_EQ((std::vector<Model*>{opaque[3], opaque[0], opaque[2], opaque[4], opaque[1]}),
              m_models->GetOpaqueList());
    // Transparent: the three 1s in reverse creation order (4, 2, 0), then 3, and NaN again last.
    EXPECT_EQ((std::vector<Model*>{transparent[4], transparent[2], transparent[0], transparent[3],
                                   transparent[1]}),
              m_models->GetTransparentList());
}

TEST_F(ModelManagerTest, AChainOfNearlyEqualDepthsSortsByRawDepth)
{
    // Each depth is within 1e-6 of the next: a tolerant comparison would not
    // be an order at all.
    std::vector<float> depths;
    for (int i = 0; i < 300; ++i)
        depths.push_back(float((i * 7919) % 300) * 4e-7f);
    for (float depth : depths)
        Quad(kShown, depth);
    m_models->BuildRenderLists();
    std::vector<float> sorted = depths;
    std::sort(sorted.begin(), sorted.end());
    // All depths are distinct, so plain ascending order is the only right result.
    EXPECT_EQ(sorted, Depths(m_models->GetTransparentList()));
}

TEST_F(ModelManagerTest, StatisticsCountVisibleFlaggedModelsOnly)
{
    Quad(kShown, 0.0f);
    Model* strip = Quad(Model::kStatic | Model::kVisible, 0.0f); // 4 triangles as a strip
    Model* culled = Quad(kShown, 0.0f);
    // Moving 500 along z takes the quad from z -5 to 495, behind the camera and out of the
    // frustum.
    culled->MultiplyTransform(Matrix4::Translation({0.0f, 0.0f, 500.0f}));
    Model* hidden = Quad(Model::kStatic | Model::kList, 0.0f);

    m_models->BuildRenderLists();
    const ModelManager::Statistics& statistics = m_models->GetStatistics();
    // Total 8 = 2 (first) + 4 (strip) + 2 (culled); hidden lacks kVisible and counts nowhere.
    // Visible 6 = 2 + 4 with the culled quad dropped; models 3, visible models 2.
    EXPECT_EQ(8u, statistics.totalPrimitives);
    EXPECT_EQ(6u, statistics.visiblePrimitives);
    EXPECT_EQ(3u, statistics.modelCount);
    EXPECT_EQ(2u, statistics.visibleModelCount);
    // Only the first quad and the strip enter the list: the strip gets in without kList, the
    // culled quad does not.
    ASSERT_EQ(2u, m_models->GetTransparentList().size());
    EXPECT_NE(culled, m_models->GetTransparentList()[0]);
    EXPECT_NE(culled, m_models->GetTransparentList()[1]);
    EXPECT_EQ(4u, strip->GetPrimitiveCount());
    // A hidden model stops at its animation step.
    EXPECT_EQ(0u, hidden->GetVisiblePrimitiveCount());
}

TEST_F(ModelManagerTest, ACulledModelWithADrawFunctionIsStillDrawn)
{
    Model* culled = Quad(kShown, 0.0f);
    culled->MultiplyTransform(Matrix4::Translation({0.0f, 0.0f, 500.0f}));
    int calls = 0;
    culled->SetDrawFunction(&CountDraw, &calls);

    m_models->BuildRenderLists();
    // The culled model is not counted visible, yet it stays in the list and Render calls its draw
    // function once.
    EXPECT_EQ(0u, m_models->GetStatistics().visibleModelCount);
    ASSERT_EQ(1u, m_models->GetTransparentList().size());
    m_models->Render();
    EXPECT_EQ(1, calls);
}

TEST_F(ModelManagerTest, RenderDrawsOpaqueThenTransparentInOneScene)
{
    Quad(kShown, 1.0f);
    // One triangle, to tell its draw from the transparent quad's.
    Quad(kShown | Model::kOpaque, 2.0f)->GetIndexBuffer().SetCount(3);
    m_models->BuildRenderLists();
    m_system.Render().SetForce(true);
    compat::StartD3D8Recording();
    m_models->Render();
    compat::StopD3D8Recording();
    m_system.Render().SetForce(false);

    std::vector<std::string> scene;
    for (const std::string& call : compat::TakeD3D8Calls())
    {
        if (call.starts_with("BeginScene") || call.starts_with("EndScene"))
            scene.push_back(call);
        if (call.starts_with("DrawIndexedPrimitiveUP"))
            scene.push_back(call.substr(0, call.find(',', call.find(',', call.find(',') + 1) + 1)));
    }
    // D3D8's third argument is the number of vertices spanned: 3 for the opaque quad cut to
    // indices 0, 1, 2 and 4 for the full quad, so the opaque draw comes first; 4 is
    // D3DPT_TRIANGLELIST.
    EXPECT_EQ((std::vector<std::string>{"BeginScene()", "DrawIndexedPrimitiveUP(4, 0, 3",
                                        "DrawIndexedPrimitiveUP(4, 0, 4", "EndScene()"}),
              scene);
}

TEST_F(ModelManagerTest, WithoutAReadyDeviceNothingIsUpdatedOrDrawn)
{
    Model* model = Quad(kShown, 1.0f);
    m_models->BuildRenderLists();
    ASSERT_EQ(1u, m_models->GetTransparentList().size());

    // A failed BeginScene leaves the render system not ready.
    compat::InjectD3D8Failure(compat::D3D8Call::BeginScene, D3DERR_INVALIDCALL);
    m_system.Render().BeginScene();
    ASSERT_FALSE(m_system.Render().IsReady());

    model->MultiplyTransform(Matrix4::Translation({0.0f, 0.0f, 500.0f}));
    m_models->BuildRenderLists();
    // No model was counted this frame, yet the lists were not rebuilt.
    EXPECT_EQ(0u, m_models->GetStatistics().modelCount);
    // Last frame's lists stay; the model was not updated into the cull.
    EXPECT_EQ(1u, m_models->GetTransparentList().size());
    // The moved model kept its two visible triangles since it was never updated.
    EXPECT_EQ(2u, model->GetVisiblePrimitiveCount());
    compat::StartD3D8Recording();
    m_models->Render();
    compat::StopD3D8Recording();
    EXPECT_TRUE(compat::TakeD3D8Calls().empty());
}

TEST_F(ModelManagerTest, PoolOperations)
{
    Model* first = Quad(kShown, 0.0f);
    Model* second = Quad(kShown, 0.0f);
    Model* third = Quad(kShown, 0.0f);
    m_models->BuildRenderLists();

    // The last model moves into the gap; the lists forget the deleted one.
    m_models->DeleteModel(first);
    // Deleting the first model moves the last one into its place: [first, second, third] becomes
    // [third, second].
    EXPECT_EQ((std::vector<Model*>{third, second}), m_models->GetPool().GetList());
    EXPECT_EQ(2u, m_models->GetTransparentList().size());

    // The copy joins the pool with kOpaque set and a serial above its source's.
    Model* copy = m_models->CopyModel(nullptr, Model::kOpaque, *second);
    EXPECT_EQ(3u, m_models->GetPool().GetList().size());
    EXPECT_NE(0u, copy->GetFlags() & Model::kOpaque);
    EXPECT_GT(copy->GetSerial(), second->GetSerial());

    // Unpooled boxes are templates: never drawn by the manager.
    std::unique_ptr<Model> box = ModelManager::CreateBox({-1, -1, -1}, {1, 1, 1}, Model::kVisible);
    EXPECT_EQ(3u, m_models->GetPool().GetList().size());
    // 12 = six faces of two triangles each; CreateBox returns its model unpooled, so the pool size
    // stays 3.
    EXPECT_EQ(12u, box->GetPrimitiveCount());

    Model stranger(4, nullptr, kShown, 6, nullptr, false, false);
    // A model that was never pooled is ignored by DeleteModel, and the pool keeps its three
    // models.
    m_models->DeleteModel(&stranger);
    EXPECT_EQ(3u, m_models->GetPool().GetList().size());
}
