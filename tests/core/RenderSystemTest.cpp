/*
 * Tests the base RenderSystem's state cache through RecordingRenderSystem, a stub that turns each
 * back-end update into a string holding the value cached at that moment. ResetStateCache sends
 * every default state. The Set* methods change the cache and call the matching Update* only when a
 * value differs, unless force is on. Update applies config settings and drives recovery from a
 * lost device. The fixture puts a Config in Config::instance for each test and clears it
 * afterwards, because the render system reads its settings through it.
 */
#include "engine/core/RenderSystem.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "tests/support/StubRenderSystem.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using TestSupport::TempDir;

namespace
{

// Records every update operation with the value cached at that moment.
class RecordingRenderSystem : public TestSupport::StubRenderSystem
{
public:
    // units decides how many per-unit lines the defaults send. 8 is the ceiling the anisotropy
    // setting is clamped to.
    explicit RecordingRenderSystem(std::uint32_t units)
    {
        m_textureUnits = units;
        m_maxAnisotropy = 8;
    }

    std::vector<std::string> calls;
    std::uint32_t restores = 0;
    bool suspended = false;
    // What Reset(1) does: a back end that comes back, or one that stays lost.
    bool resetSucceeds = true;

    // Puts the system in the state a lost device leaves: not ready, lost, a reset requested and a
    // mode change pending.
    void MakeLost()
    {
        m_ready = false;
        m_lost = true;
        m_resetRequested = true;
        m_videoModeChangePending = true;
    }
    // Builds one adapter, device and mode chain and selects it, so ApplyVideoMode has a current
    // mode to compare the config against. m_adapters owns the objects; the chosen pointers refer
    // into them.
    void UseMode(std::uint32_t width, std::uint32_t height, std::uint32_t bits, bool fullScreen)
    {
        auto adapter = std::make_unique<AdapterInfo>();
        auto device = std::make_unique<DeviceInfo>();
        auto mode = std::make_unique<ModeInfo>();
        mode->width = width;
        mode->height = height;
        mode->bitsPerPixel = bits;
        device->fullScreen = fullScreen;
        device->chosenMode = mode.get();
        device->modes.push_back(std::move(mode));
        adapter->chosenDevice = device.get();
        adapter->devices.push_back(std::move(device));
        m_currentAdapter = adapter.get();
        m_adapters.push_back(std::move(adapter));
    }

    // Flag 1 is the device reset; flag 2 is the mode-change half tried after a failed reset. A
    // failing reset skips the base call, so the lost state and the request stay set.
    void Reset(std::uint32_t flags) override
    {
        calls.push_back("Reset " + std::to_string(flags));
        if ((flags & 1) != 0 && !resetSucceeds)
        {
            return;
        }
        // The base call runs first, and only afterwards is the lost flag cleared, imitating a back
        // end that came back.
        RenderSystem::Reset(flags);
        if ((flags & 1) != 0)
        {
            m_lost = false;
        }
    }

    void SetMaterial(const Color& ambient, const Color&, const Color&, const Color&, float) override
    {
        // Only the ambient red channel is recorded; the default is 0.6.
        calls.push_back("SetMaterial " + std::to_string(ambient.r));
    }

    void UpdateProjectionMatrix() override { calls.push_back("Projection"); }
    void UpdateViewMatrix() override { calls.push_back("View"); }
    void UpdateWorldMatrix() override { calls.push_back("World"); }
    void UpdateAmbientColor() override { calls.push_back("Ambient"); }
    void UpdateAlphaBlend() override
    {
        calls.push_back("AlphaBlend " + std::to_string(m_cache.alphaBlend));
    }
    void UpdateBlend() override
    {
        calls.push_back("Blend " + std::to_string(m_cache.blendSource) + " " +
                        std::to_string(m_cache.blendDestination));
    }
    // Texture and texture-matrix lines record 0, since they carry no single cached number.
    void UpdateTexture(std::uint32_t unit) override { Unit("Texture", unit, 0); }
    void UpdateMaxTextureAnisotropy(std::uint32_t unit) override
    {
        Unit("Anisotropy", unit, m_cache.maxAnisotropy[unit]);
    }
    void UpdateTextureFilter(std::uint32_t unit) override
    {
        Unit("Filter", unit, m_cache.filters[unit]);
    }
    void UpdateTextureAdressU(std::uint32_t unit) override
    {
        Unit("AddressU", unit, m_cache.addressU[unit]);
    }
    void UpdateTextureAdressV(std::uint32_t unit) override
    {
        Unit("AddressV", unit, m_cache.addressV[unit]);
    }
    void UpdateTextureMatrix(std::uint32_t unit) override { Unit("TextureMatrix", unit, 0); }
    void UpdateCullMode() override { calls.push_back("Cull " + std::to_string(m_cache.cullMode)); }
    void UpdateLighting() override { calls.push_back("Lighting"); }
    void UpdateNormalizeNormals() override { calls.push_back("Normalize"); }
    void UpdateZ() override { calls.push_back("Z " + std::to_string(m_cache.depthTest)); }
    void UpdateZWrite() override
    {
        calls.push_back("ZWrite " + std::to_string(m_cache.depthWrite));
    }
    void UpdateStencil() override { calls.push_back("Stencil"); }

protected:
    // Lets a test make Update skip recovery entirely.
    bool IsSuspended() const override { return suspended; }
    // Counted and recorded so the test can see where window restores fall around a reset.
    void RestoreWindow() override
    {
        ++restores;
        calls.push_back("Restore");
    }

private:
    void Unit(const char* name, std::uint32_t unit, std::int32_t value)
    {
        calls.push_back(std::string(name) + " " + std::to_string(unit) + " " +
                        std::to_string(value));
    }
};

class RenderSystemTest : public testing::Test
{
protected:
    // The configured mode, 1024x768x32 and not full screen, equals the mode UseMode installs in
    // the video-mode test, so that case expects no reset.
    RenderSystemTest()
        : m_config(m_dir.EnginePath() + L"\\settings", L"game", false, "1024x768x32", false, false,
                   false, false)
    {
        // Installed before any render system is built, since its methods read settings through
        // Config::instance.
        Config::instance = &m_config;
    }
    // Cleared so no later code holds a pointer to this fixture's destroyed Config.
    ~RenderSystemTest() override { Config::instance = nullptr; }

    TempDir m_dir;
    Config m_config;
};

TEST_F(RenderSystemTest, DefaultStatesAreAllSentAndForceEndsClear)
{
    RecordingRenderSystem render(2);
    render.ResetStateCache();
    EXPECT_TRUE(render.IsReady());
    // The projection matrix is not among the defaults. Each texture unit sends six lines, unit 0
    // then unit 1, so two units give 12 of the 24 entries.
    const std::vector<std::string> expected = {"SetMaterial 0.600000",
                                               "View",
                                               "World",
                                               "Ambient",
                                               "AlphaBlend 0",
                                               "Blend 0 0",
                                               "Texture 0 0",
                                               "Anisotropy 0 1",
                                               "Filter 0 1",
                                               "AddressU 0 1",
                                               "AddressV 0 1",
                                               "TextureMatrix 0 0",
                                               "Texture 1 0",
                                               "Anisotropy 1 1",
                                               "Filter 1 1",
                                               "AddressU 1 1",
                                               "AddressV 1 1",
                                               "TextureMatrix 1 0",
                                               "Cull 0",
                                               "Lighting",
                                               "Normalize",
                                               "Z 0",
                                               "ZWrite 1",
                                               "Stencil"};
    EXPECT_EQ(expected, render.calls);
    // Force is off again once the defaults have been sent.
    EXPECT_FALSE(render.GetForce());

    // A second time, with the cache already holding every default.
    render.calls.clear();
    // SetDefaultStates resends everything even though the cache already holds these values, so it
    // bypasses the change check.
    render.SetDefaultStates();
    EXPECT_EQ(expected, render.calls);
}

TEST_F(RenderSystemTest, CachedSettersSendOnlyChanges)
{
    RecordingRenderSystem render(2);
    render.ResetStateCache();
    render.calls.clear();
    // A repeated setter with an unchanged value sends nothing, so each pair yields one line.
    render.SetBlend(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    render.SetBlend(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    render.SetCullMode(CULL_CLOCKWISE);
    render.SetCullMode(CULL_CLOCKWISE);
    render.SetTextureFilter(1, FILTER_MIPMAPS);
    render.SetTextureFilter(1, FILTER_MIPMAPS);
    // An out-of-range unit is ignored, with no call.
    render.SetTextureFilter(7, FILTER_MIPMAPS); // no such unit
    // Setting the world matrix to identity sends nothing, because identity is already cached.
    render.SetWorldMatrix(Matrix4::Identity());
    // Within the tolerance of 0.0001 a texture transform counts as unchanged.
    render.SetTextureTransform(0, 1.00005f, 1.0f, 0.0f, 0.0f);
    // 0.0002 exceeds the tolerance, so only this call sends TextureMatrix 0.
    render.SetTextureTransform(0, 1.0f, 1.0f, 0.0002f, 0.0f);
    const std::vector<std::string> expected = {"Blend 4 5", "Cull 1", "Filter 1 2",
                                               "TextureMatrix 0 0"};
    EXPECT_EQ(expected, render.calls);

    render.calls.clear();
    // With force on, a value equal to the cached one is sent anyway.
    render.SetForce(true);
    render.SetBlend(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    render.SetForce(false);
    EXPECT_EQ(std::vector<std::string>{"Blend 4 5"}, render.calls);
}

TEST_F(RenderSystemTest, UpdateClampsTheAnisotropySettingAndSavesItBack)
{
    struct Case
    {
        const char* setting;
        const char* saved;
        std::int32_t sent;
    };
    // 0 is raised to 1 and 99 lowered to the ceiling of 8, and the clamped value is written back
    // to the config.
    const std::vector<Case> cases = {{"0", "1", 1}, {"4", "4", 4}, {"99", "8", 8}};
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.setting);
        RecordingRenderSystem render(2);
        render.ResetStateCache();
        m_config.SetValue("r_texture_anisotropy", testCase.setting);
        render.calls.clear();
        render.Update();
        EXPECT_EQ(testCase.saved, m_config.GetValue("r_texture_anisotropy"));
        EXPECT_EQ(testCase.sent, render.GetCache().maxAnisotropy[1]);
        // A value of 1 matches the default cache, so nothing is sent. Any other value sends one
        // Anisotropy line per unit, two here.
        EXPECT_EQ(testCase.sent == 1 ? 0u : 2u, render.calls.size());
    }
}

TEST_F(RenderSystemTest, ApplyVideoModeRequestsAResetOnlyForAChangedMode)
{
    struct Case
    {
        const char* mode;
        const char* fullScreen;
        bool resetRequested;
    };
    // Only the first case matches the installed mode. A different size, depth or full-screen flag
    // requests a reset.
    const std::vector<Case> cases = {{"1024x768x32", "0", false},
                                     {"800x600x32", "0", true},
                                     {"1024x768x16", "0", true},
                                     {"1024x768x32", "1", true}};
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mode);
        RecordingRenderSystem render(1);
        render.UseMode(1024, 768, 32, false);
        m_config.SetValue("v_mode", testCase.mode);
        m_config.SetValue("v_fullscreen", testCase.fullScreen);
        render.ApplyVideoMode();
        EXPECT_EQ(testCase.resetRequested, render.IsResetRequested());
    }
}

TEST_F(RenderSystemTest, UpdateRecoversALostDeviceUnlessSuspended)
{
    RecordingRenderSystem render(1);
    render.ResetStateCache();
    render.MakeLost();
    // While suspended, Update does nothing at all, not even a restore.
    render.suspended = true;
    render.calls.clear();
    render.Update();
    EXPECT_TRUE(render.calls.empty());

    render.suspended = false;
    render.Update();
    // Recovery restores the window, resets with flag 1 and restores again. The successful reset
    // clears the request.
    const std::vector<std::string> recovered = {"Restore", "Reset 1", "Restore"};
    EXPECT_EQ(recovered, render.calls);
    EXPECT_TRUE(render.IsReady());
    EXPECT_FALSE(render.IsResetRequested());

    // A reset that fails leaves the request: the mode-change half is tried.
    render.MakeLost();
    render.resetSucceeds = false;
    render.calls.clear();
    render.Update();
    // After the failed Reset 1 the second restore is skipped, Reset 2 is tried for the pending
    // mode change, and the device stays not ready.
    const std::vector<std::string> failed = {"Restore", "Reset 1", "Reset 2"};
    EXPECT_EQ(failed, render.calls);
    EXPECT_FALSE(render.IsReady());
}

} // namespace
