/*
 * Tests the light manager against the Direct3D 8 calls that the compat layer records: which
 * SetLight and LightEnable calls an Update sends for each kind and state of light, how light slots
 * are handed out and reused, and when the ambient colour and lighting render states reach the
 * device. The ResourceTestSystem fixture provides the render system and the light manager, and
 * UpdateCalls brackets a single Update with recording so each test compares only that update's
 * calls, in order.
 */
#include "engine/resources/LightManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/Light.h"
#include "tests/support/resources/ResourceTestSystem.h"

using namespace ZephraEngine;
using TestSupport::ResourceTestSystem;

namespace
{

class LightManagerTest : public testing::Test
{
protected:
    // Every test needs a working device, so a failed setup stops before any call is recorded.
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    LightManager& Lights() { return m_system.Lights(); }

    // The device calls of one light manager update.
    std::vector<std::string> UpdateCalls()
    {
        // Recording covers only the Update, so calls made while setting up lights are not in the
        // result.
        compat::StartD3D8Recording();
        Lights().Update();
        compat::StopD3D8Recording();
        return compat::TakeD3D8Calls();
    }

    ResourceTestSystem m_system;
};

} // namespace

TEST_F(LightManagerTest, RefreshSendsEachKindWithItsOwnFields)
{
    // SetLight's text follows the D3DLIGHT8 layout: slot, type (1 point, 2 spot, 3 directional),
    // diffuse, specular, ambient, position, direction, range, falloff, three attenuations and the
    // two cone angles; the falloff of 1 for a spot is not a field of the light.
    struct Case
    {
        std::int32_t kind;
        std::string setLight;
    };
    // Every field distinct; each kind keeps only what its device type reads.
    const std::vector<Case> cases = {
        {LIGHT_DIRECTIONAL,
         "SetLight(0, 3, (0.5, 0.25, 0.125, 1), (0.75, 0.5, 0.25, 1), "
         "(0.0625, 0.125, 0.25, 1), (0, 0, 0), (0, 0, 1), 100, 0, 0, 0, 0, 0, 0)"},
        {LIGHT_SPOT, "SetLight(0, 2, (0.5, 0.25, 0.125, 1), (0.75, 0.5, 0.25, 1), "
                     "(0.0625, 0.125, 0.25, 1), (1, 2, 3), (0, 0, 1), 100, 1, 2, 3, 4, 0.5, 0.75)"},
        {LIGHT_POINT, "SetLight(0, 1, (0.5, 0.25, 0.125, 1), (0.75, 0.5, 0.25, 1), "
                      "(0.0625, 0.125, 0.25, 1), (1, 2, 3), (0, 0, 0), 100, 0, 2, 3, 4, 0, 0)"},
    };
    Light* light = Lights().CreateLight();
    ASSERT_NE(nullptr, light);
    light->position = {1.0f, 2.0f, 3.0f};
    light->direction = {0.0f, 0.0f, 1.0f};
    light->range = 100.0f;
    light->diffuse = {0.5f, 0.25f, 0.125f, 1.0f};
    light->specular = {0.75f, 0.5f, 0.25f, 1.0f};
    light->ambient = {0.0625f, 0.125f, 0.25f, 1.0f};
    light->attenuation0 = 2.0f;
    light->attenuation1 = 3.0f;
    light->attenuation2 = 4.0f;
    light->spotInnerAngle = 0.5f;
    light->spotOuterAngle = 0.75f;
    // One light is reused with only its kind changed, so each update resends it in slot 0 and
    // enables it.
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.kind);
        light->kind = testCase.kind;
        EXPECT_EQ((std::vector<std::string>{testCase.setLight, "LightEnable(0, 1)"}),
                  UpdateCalls());
    }
}

TEST_F(LightManagerTest, AFreshLightIsAWhitePointLightWithoutRange)
{
    // A light left untouched goes out as a point light with white diffuse, specular and ambient,
    // zero position and direction, and constant attenuation 1, enabled in slot 0.
    Lights().CreateLight();
    EXPECT_EQ((std::vector<std::string>{"SetLight(0, 1, (1, 1, 1, 1), (1, 1, 1, 1), (1, 1, 1, 1), "
                                        "(0, 0, 0), (0, 0, 0), 1.84467e+19, 0, 1, 0, 0, 0, 0)",
                                        "LightEnable(0, 1)"}),
              UpdateCalls());
}

TEST_F(LightManagerTest, DisabledAndReleasedLightsAreTurnedOff)
{
    Lights().CreateLight();
    Light* second = Lights().CreateLight();
    second->enabled = false;
    // The disabled second light gets no SetLight, only LightEnable(1, 0) after the first light's
    // two calls.
    const std::vector<std::string> calls = UpdateCalls();
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ("LightEnable(0, 1)", calls[1]);
    EXPECT_EQ("LightEnable(1, 0)", calls[2]);

    compat::StartD3D8Recording();
    // Releasing a light turns its slot off at once; releasing null sends no call.
    Lights().ReleaseLight(second);
    Lights().ReleaseLight(nullptr);
    compat::StopD3D8Recording();
    EXPECT_EQ((std::vector<std::string>{"LightEnable(1, 0)"}), compat::TakeD3D8Calls());
    // After the release an update sends the first light's SetLight and enable only.
    const std::vector<std::string> after = UpdateCalls();
    ASSERT_EQ(2u, after.size());
    EXPECT_EQ("LightEnable(0, 1)", after[1]);
}

TEST_F(LightManagerTest, ReleasedIdsAreReusedOnceEach)
{
    std::vector<Light*> lights;
    for (int i = 0; i < 4; ++i)
    {
        lights.push_back(Lights().CreateLight());
    }
    // Releasing the light in slot 2 queues id 2 as free; the next CreateLight takes it and appends
    // it to the ids in use, so that list is in creation order, not id order.
    Lights().ReleaseLight(lights[2]);
    EXPECT_EQ((std::deque<std::uint32_t>{2}), Lights().GetFreeIds());
    Light* reused = Lights().CreateLight();
    EXPECT_EQ(2, reused->index);
    EXPECT_EQ((std::list<std::uint32_t>{0, 1, 3, 2}), Lights().GetIdsInUse());
    EXPECT_TRUE(Lights().GetFreeIds().empty());
    // The next creation takes a new id rather than the reused one again.
    EXPECT_EQ(4, Lights().CreateLight()->index);
    EXPECT_EQ((std::list<std::uint32_t>{0, 1, 3, 2, 4}), Lights().GetIdsInUse());
}

TEST_F(LightManagerTest, AmbientColourIsSentOncePerChangeAndAgainUnderForce)
{
    // 0.25 * 255 = 63.75 and 0.0625 * 255 = 15.9375 are truncated.
    Lights().SetAmbientColor({0.25f, 0.125f, 0.0625f, 1.0f});
    // Render state 139 is D3DRS_AMBIENT, packed as ARGB bytes: alpha 255 = 0xFF, red 63 = 0x3F,
    // green 0.125 * 255 = 31.875, truncated to 0x1F, blue 15 = 0x0F.
    EXPECT_EQ(
        (std::vector<std::string>{"SetRenderState(139, " + std::to_string(0xFF3F1F0Fu) + ")"}),
        UpdateCalls());
    // An unchanged colour is not sent again.
    EXPECT_TRUE(UpdateCalls().empty());

    // Under force the unchanged colour goes out once more.
    m_system.Render().SetForce(true);
    EXPECT_EQ(1u, UpdateCalls().size());
    m_system.Render().SetForce(false);

    // Not ready: the colour is kept for later and nothing reaches the device.
    m_system.Render().SetReady(false);
    Lights().SetAmbientColor({1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(UpdateCalls().empty());
    // The render system's cache holds the new colour although no call reached the device.
    EXPECT_FALSE(Vec4NotEqual(Color{1.0f, 1.0f, 1.0f, 1.0f}, m_system.Render().GetCache().ambient));
    m_system.Render().SetReady(true);
}

TEST_F(LightManagerTest, ApplySendsTheLightingStateOnlyWhenItChanges)
{
    // Render state 137 is D3DRS_LIGHTING.
    compat::StartD3D8Recording();
    Lights().Apply(true);
    // A repeat of the state already sent makes no call.
    Lights().Apply(true);
    Lights().Apply(false);
    m_system.Render().SetForce(true);
    // Under force the unchanged false is sent again, giving the third call.
    Lights().Apply(false);
    m_system.Render().SetForce(false);
    compat::StopD3D8Recording();
    EXPECT_EQ((std::vector<std::string>{"SetRenderState(137, 1)", "SetRenderState(137, 0)",
                                        "SetRenderState(137, 0)"}),
              compat::TakeD3D8Calls());
}

TEST_F(LightManagerTest, AKindWithoutDeviceTypeIsRefusedAndLogged)
{
    Light* light = Lights().CreateLight();
    // 7 maps to no device light type; the test only checks that Light_D3D8::Refresh wrote a log
    // line with its prefix.
    light->kind = 7;
    UpdateCalls();
    EXPECT_TRUE(m_system.Log().Contains(L"Direct3D Subsystem (Light_D3D8::Refresh): "));
}
