/*
 * Checks a Shader's per-layer clock, net-cell transform and Apply on a D3D8 render system with
 * four texture stages, recording the device calls that Apply sends. SetUp writes an 8 x 4 bitmap
 * the tests load as "textures\wall", and each test builds shaders through a ShaderManager.
 * Expected values come from two places: the state cache, and the calls captured between
 * StartD3D8Recording and StopD3D8Recording. From them the tests follow which stages are bound or
 * unbound, how the layer transform gets a half-texel shift, and which unchanged states the cache
 * suppresses.
 */
#include "engine/resources/Shader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/ShaderTextures.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/Texture2D_D3D8.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/resources/ResourceTestSystem.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// Four stages so that unbinding above the shader's single layer can be seen on stages 1 to 3.
ResourceTestOptions FourStages()
{
    ResourceTestOptions options;
    options.textureUnits = 4;
    return options;
}

// A device with four texture stages, the shader manager over it, and an
// 8 x 4 texture "textures\wall".
class ShaderTest : public testing::Test
{
protected:
    // The bitmap is written before the manager exists, so shaders created later can load it.
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        // The tests' stage loops assume exactly four units.
        ASSERT_EQ(4u, m_system.Render().GetTextureUnits());
        const Bytes bmp = MakeBmp(PatternPicture(8, 4));
        // Written with a forward slash but loaded as "textures\wall"; 8 x 4 gives half-texel steps
        // of 0.0625 and 0.125.
        m_system.Folder().WriteFile("textures/wall.bmp", std::string(bmp.begin(), bmp.end()));
        m_shaders = std::make_unique<ShaderManager>(m_system.Render());
    }

    void TearDown() override { m_shaders.reset(); }

    // The device calls of one Apply.
    std::vector<std::string> ApplyCalls(Shader& shader)
    {
        // Only calls made inside this window are returned, so setup work never shows up in the
        // list.
        compat::StartD3D8Recording();
        shader.Apply();
        compat::StopD3D8Recording();
        return compat::TakeD3D8Calls();
    }

    // The member initialiser runs before SetUp, so the system already has four units when SetUp
    // checks them.
    ResourceTestSystem m_system{FourStages()};
    std::unique_ptr<ShaderManager> m_shaders;
};

bool HasCall(const std::vector<std::string>& calls, const std::string& prefix)
{
    // Prefix match via rfind at position 0, so a recorded call with trailing text still matches.
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            return true;
    return false;
}

} // namespace

TEST_F(ShaderTest, NetCellsAndFramesFollowTheLayerClock)
{
    struct Case
    {
        const char* name;
        std::uint32_t kind;
        std::uint32_t across;
        std::uint32_t down;
        std::uint16_t frames;
        float time;
        std::uint32_t currentFrame;
        TextureTransform transform;
    };
    // Kind 1 is a net in one texture, so the layer frame stays 0; kind 2 is numbered frames, whose
    // layer frame follows the clock and whose transform stays identity.
    const std::vector<Case> cases = {
        {"net 4 x 2 at 5", 1, 4, 2, 8, 5.0f, 0, {0.24975f, 0.4995f, 0.250125f, 0.00025f}},
        {"net 4 x 1 at 2", 1, 4, 1, 4, 2.0f, 0, {0.24975f, 0.999f, 0.500125f, 0.0005f}},
        {"net top left", 1, 3, 3, 9, 0.0f, 0, {0.333f, 0.333f, 0.0005f / 3, 2.0005f / 3}},
        // More frames than cells: frame 7 of a 2 x 2 net holds the last cell.
        {"net past its cells", 1, 2, 2, 10, 7.0f, 0, {0.4995f, 0.4995f, 0.50025f, 0.00025f}},
        // A missing dimension counts as one cell.
        {"net 3 x 0", 1, 3, 0, 3, 1.0f, 0, {0.333f, 0.999f, 1.0005f / 3, 0.0005f}},
        {"numbered frames", 2, 1, 1, 5, 3.0f, 3, {1.0f, 1.0f, 0.0f, 0.0f}},
        {"net of one frame", 1, 4, 4, 1, 0.0f, 0, {1.0f, 1.0f, 0.0f, 0.0f}},
        {"net of no frames", 1, 4, 4, 0, 0.0f, 0, {1.0f, 1.0f, 0.0f, 0.0f}},
        {"numbered frames, none", 2, 1, 1, 0, 0.0f, 0, {1.0f, 1.0f, 0.0f, 0.0f}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        ShaderDescriptor description;
        if (testCase.kind == 1)
            description.AddNetTexture(testCase.across, testCase.down, "net", testCase.frames, 0.0f,
                                      false, false);
        else
            description.AddFrameTextures("f_0", testCase.frames, 0.0f, false, false);
        Shader* shader = m_shaders->CreateShader(description, ShaderManager::kPrivate, false, true);
        ShaderLayer& layer = shader->GetShaderLayers()[0];
        // A clock always has at least one frame, even when the descriptor asks for none.
        EXPECT_EQ(std::max<std::uint32_t>(testCase.frames, 1), layer.animation->GetFrameCount());
        // Only numbered frames get one texture per frame; a net's set holds a single texture.
        EXPECT_EQ(testCase.kind == 2 ? std::max<std::uint32_t>(testCase.frames, 1) : 1u,
                  layer.textures->GetFrameCount());
        // Here the time equals the frame index, since time 5 gives frame 5 in the first case.
        layer.animation->time = testCase.time;
        shader->Update();
        // Past the last cell, frame 7 of the 2 x 2 net with ten frames still shows cell 3, offsets
        // 0.50025 and 0.00025.
        EXPECT_EQ(testCase.currentFrame, layer.currentFrame);
        EXPECT_NEAR(testCase.transform.scaleU, layer.scaleU, 1e-6f);
        EXPECT_NEAR(testCase.transform.scaleV, layer.scaleV, 1e-6f);
        EXPECT_NEAR(testCase.transform.offsetU, layer.offsetU, 1e-6f);
        EXPECT_NEAR(testCase.transform.offsetV, layer.offsetV, 1e-6f);
        m_shaders->ReleaseShader(shader);
    }
}

// A layer with several frames gets a clock that loops, plays, is closed, runs at the descriptor's
// speed and starts at time 0.
TEST_F(ShaderTest, LayerClocksStartLoopingAtTheLayerSpeed)
{
    ShaderDescriptor description;
    description.AddFrameTextures("f_0", 6, 12.5f, false, false);
    description.AddTexture("plain", false, false);
    Shader* shader = m_shaders->CreateShader(description, ShaderManager::kPrivate, false, true);
    // One layer per Add call; only the first layer's clock is checked.
    ASSERT_EQ(2u, shader->GetShaderLayers().size());
    const AnimationControl& clock = *shader->GetShaderLayers()[0].animation;
    EXPECT_EQ(AnimationControl::kClosed, clock.GetMode());
    EXPECT_EQ(6u, clock.GetFrameCount());
    EXPECT_TRUE(clock.loop);
    EXPECT_TRUE(clock.playing);
    EXPECT_FALSE(clock.finished);
    EXPECT_EQ(12.5f, clock.speed);
    EXPECT_EQ(0.0f, clock.time);
    m_shaders->ReleaseShader(shader);
}

// Apply binds the layer's texture and sends its address states and transform. It then unbinds only
// those upper stages the cache shows as still holding a texture.
TEST_F(ShaderTest, ApplyBindsTheLayerWithAHalfTexelShiftAndUnbindsTheStagesAbove)
{
    RenderSystem_D3D8& render = m_system.Render();
    // Textures left on stages 2 and 3 by an earlier draw.
    Texture2D* earlier = m_shaders->GetDefaultShader().GetTexture(0);
    // Stages 2 and 3 hold a texture beforehand; stage 1 is left empty.
    render.SetTexture(2, earlier);
    render.SetTexture(3, earlier);

    ShaderDescriptor description;
    // A 4 x 2 net; at time 5 its layer transform is scale 0.24975 / 0.4995, offset 0.250125 /
    // 0.00025.
    description.AddNetTexture(4, 2, "textures\\wall", 8, 0.0f, false, true);
    Shader* shader = m_shaders->CreateShader(description, ShaderManager::kPrivate, true, false);
    shader->GetShaderLayers()[0].animation->time = 5.0f;
    shader->Update();
    Texture2D* wall = shader->GetTexture(0);
    ASSERT_NE(nullptr, wall);
    ASSERT_EQ(8u, wall->GetWidth());
    ASSERT_EQ(4u, wall->GetHeight());

    // Expected offsets: 0.250125 + 0.5 / 8 = 0.312625 and 0.00025 - 0.5 / 4 = -0.12475, both
    // placed in the matrix's third row.
    const std::vector<std::string> calls = ApplyCalls(*shader);
    const RenderStateCache& cache = render.GetCache();
    EXPECT_EQ(wall, cache.textures[0]);
    EXPECT_EQ(FILTER_LINEAR, cache.filters[0]);
    auto* device = dynamic_cast<Texture2D_D3D8*>(wall);
    ASSERT_NE(nullptr, device);
    // The recorder names a texture by its serial, so the expected bind string is built from the
    // device texture.
    const std::string bind = "SetTexture(0, texture " +
                             std::to_string(compat::D3D8TextureSerial(device->GetDeviceTexture())) +
                             ")";
    // Clamped (3) both ways; the transform's offsets carry the half-texel
    // shift; only the stages that held a texture are sent an unbind.
    const std::vector<std::string> expected = {
        bind,
        "SetTextureStageState(0, 13, 3)",
        "SetTextureStageState(0, 14, 3)",
        "SetTransform(16, [0.24975, 0, 0, 0, 0, 0.4995, 0, 0, 0.312625, -0.12475, 1, 0, 0, 0, "
        "0, 1])",
        "SetTexture(2, null)",
        "SetTexture(3, null)",
    };
    // No call unbinds stage 1, because the cache already had it empty.
    EXPECT_EQ(expected, calls);
    // Whether or not a call was sent, the cache ends with every upper stage empty.
    for (std::uint32_t stage = 1; stage < 4; ++stage)
        EXPECT_EQ(nullptr, cache.textures[stage]);

    // Unchanged states stay in the cache; forcing sends them again.
    EXPECT_EQ(std::vector<std::string>{}, ApplyCalls(*shader));
    render.SetForce(true);
    // With force on, every state is sent again, including the unbind of stage 1 that the cache
    // skipped before.
    const std::vector<std::string> forced = ApplyCalls(*shader);
    render.SetForce(false);
    for (const std::string& call : expected)
        EXPECT_TRUE(HasCall(forced, call)) << call;
    EXPECT_TRUE(HasCall(forced, "SetTexture(1, null)"));
    m_shaders->ReleaseShader(shader);
}

// A description with alpha blending sets the blend function; a shader without blending switches
// blending off but leaves the function as it was.
TEST_F(ShaderTest, ApplySetsTheBlendFunctionOnlyWhenBlending)
{
    RenderSystem_D3D8& render = m_system.Render();
    ZesrfDescription blended;
    blended.alphaBlend = true;
    blended.sourceBlend = BLEND_SRC_ALPHA;
    blended.destinationBlend = BLEND_INV_SRC_ALPHA;
    blended.layers.push_back({});
    blended.layers[0].name = "textures\\wall";
    const Bytes file = MakeZesrf(blended);
    m_system.Folder().WriteFile("blended.srf", std::string(file.begin(), file.end()));
    // Loaded from a file, its layer addresses with wrap, unlike the clamped net above.
    Shader* shader = m_shaders->LoadShader(true, "blended.srf", ShaderManager::kPrivate);
    shader->Apply();
    EXPECT_TRUE(render.GetCache().alphaBlend);
    EXPECT_EQ(BLEND_SRC_ALPHA, render.GetCache().blendSource);
    EXPECT_EQ(BLEND_INV_SRC_ALPHA, render.GetCache().blendDestination);
    EXPECT_EQ(ADDRESS_WRAP, render.GetCache().addressU[0]);

    ShaderDescriptor opaque;
    opaque.AddTexture("textures\\wall", false, false);
    Shader* plain = m_shaders->CreateShader(opaque, ShaderManager::kPrivate, true, false);
    plain->Apply();
    // Blending is now off, yet the source and destination factors still hold the earlier values.
    EXPECT_FALSE(render.GetCache().alphaBlend);
    EXPECT_EQ(BLEND_SRC_ALPHA, render.GetCache().blendSource);
    EXPECT_EQ(BLEND_INV_SRC_ALPHA, render.GetCache().blendDestination);
    m_shaders->ReleaseShader(shader);
    m_shaders->ReleaseShader(plain);
}

// With no layers, Apply clears the texture on every stage, and GetTexture(0) returns null.
TEST_F(ShaderTest, AShaderWithoutLayersUnbindsEveryStage)
{
    RenderSystem_D3D8& render = m_system.Render();
    for (std::uint32_t stage = 0; stage < 4; ++stage)
        render.SetTexture(stage, m_shaders->GetDefaultShader().GetTexture(0));
    Shader* shader =
        m_shaders->CreateShader(ShaderDescriptor(), ShaderManager::kSharedPooled, true, false);
    // Each of the four stages was bound just before, so each must now be empty.
    shader->Apply();
    for (std::uint32_t stage = 0; stage < 4; ++stage)
        EXPECT_EQ(nullptr, render.GetCache().textures[stage]);
    EXPECT_EQ(nullptr, shader->GetTexture(0));
    m_shaders->ReleaseShader(shader);
}

// A set that was not loaded up front loads its texture inside Apply, and the half-texel shift then
// uses the loaded size.
TEST_F(ShaderTest, ALazySetLoadsItsTextureOnApplyAndStillShiftsHalfATexel)
{
    ShaderDescriptor description;
    description.AddTexture("textures\\wall", false, false);
    // False for the third argument defers loading to first use.
    Shader* shader = m_shaders->CreateShader(description, ShaderManager::kPrivate, false, false);
    shader->Update();
    shader->Apply();
    const RenderStateCache& cache = m_system.Render().GetCache();
    ASSERT_NE(nullptr, cache.textures[0]);
    EXPECT_EQ("textures\\wall", cache.textures[0]->GetName());
    // The layer transform is identity here, so the offsets are only the half-texel shift: 0.5 / 8
    // and -0.5 / 4.
    EXPECT_NEAR(0.5f / 8, cache.textureTransforms[0].offsetU, 1e-6f);
    EXPECT_NEAR(-0.5f / 4, cache.textureTransforms[0].offsetV, 1e-6f);
    m_shaders->ReleaseShader(shader);
}

// When a layer gives no texture, Apply sends nothing, and the stage keeps its earlier address mode
// and transform.
TEST_F(ShaderTest, ALayerWithoutATextureLeavesItsStageSettingsAlone)
{
    RenderSystem_D3D8& render = m_system.Render();
    // Preset values that differ from anything the shader would set, so any overwrite would show.
    render.SetTextureAdressU(0, ADDRESS_CLAMP);
    render.SetTextureTransform(0, 2.0f, 3.0f, 0.25f, 0.5f);
    ShaderDescriptor description;
    description.AddNetTexture(2, 2, "textures\\wall", 4, 0.0f, false, false);
    // With this pair of flags the layer gets no texture to bind, as the empty call list below
    // shows.
    Shader* shader = m_shaders->CreateShader(description, ShaderManager::kPrivate, true, true);
    shader->GetShaderLayers()[0].animation->time = 1.0f;
    shader->Update();
    const std::vector<std::string> calls = ApplyCalls(*shader);
    // Not even the net transform is sent, because the layer transform is only applied alongside a
    // bound texture.
    EXPECT_EQ(std::vector<std::string>{}, calls);
    EXPECT_EQ(ADDRESS_CLAMP, render.GetCache().addressU[0]);
    EXPECT_EQ(2.0f, render.GetCache().textureTransforms[0].scaleU);
    EXPECT_EQ(0.25f, render.GetCache().textureTransforms[0].offsetU);
    m_shaders->ReleaseShader(shader);
}
