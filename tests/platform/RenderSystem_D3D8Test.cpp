/*
 * Runs RenderSystem_D3D8 against the Direct3D 8 compat layer with an injected adapter, real
 * windows on the offscreen driver and engine services from PlatformServices. Create installs the
 * adapter, builds the window and the render system and hands it TestResources, whose PrepareDraw
 * supplies test memory instead of real buffers. Tests set config values before Create, inject call
 * failures, record device calls as strings and compare them, or read the back buffer. The adapter,
 * failures and recording are process-wide and are cleared in the fixture's destructor.
 */
#include "engine/platform/RenderSystem_D3D8.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "compat/win32/WindowSystem.h"
#include "engine/core/Error.h"
#include "engine/platform/Window_WinOS.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/support/NullRenderFactory.h"

using namespace ZephraEngine;
using TestSupport::PlatformServices;

namespace
{

// Geometry for DrawIndexedPrimitive without the resources library: the
// buffers' bytes come straight from the test.
class TestResources : public TestSupport::NullRenderFactory<D3D8Resources>
{
public:
    // Handed out as-is by PrepareDraw; DrawGreen fills it before each draw.
    D3D8DrawBuffers buffers;
    int draws = 0;
    // Cleared to make PrepareDraw refuse a draw, which then reaches no device call.
    bool accept = true;

    IDirect3DBaseTexture8* GetDeviceTexture(Texture2D&) override { return nullptr; }
    bool PrepareDraw(IndexBuffer&, VertexBuffer&, bool, std::uint32_t,
                     D3D8DrawBuffers& out) override
    {
        ++draws;
        out = buffers;
        return accept;
    }
    void SizeScreenshot(Image&, std::uint32_t, std::uint32_t, std::uint32_t) override {}
};

// A 60 Hz X8R8G8B8 desktop plus the given modes; the size defaults to 1920 x 1080.
compat::D3D8DisplayDescription Adapter(std::vector<D3DDISPLAYMODE> modes, UINT desktopWidth = 1920,
                                       UINT desktopHeight = 1080)
{
    compat::D3D8DisplayDescription description;
    description.desktop = {desktopWidth, desktopHeight, 60, D3DFMT_X8R8G8B8};
    description.modes = std::move(modes);
    return description;
}

// Four sizes from 640 x 480 to 1920 x 1080, all at 60 Hz, in both a 32-bit and a 16-bit format:
// eight modes.
std::vector<D3DDISPLAYMODE> CommonModes()
{
    std::vector<D3DDISPLAYMODE> modes;
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
    {
        for (auto [width, height] :
             {std::pair<UINT, UINT>{640, 480}, {800, 600}, {1024, 768}, {1920, 1080}})
        {
            modes.push_back({width, height, 60, format});
        }
    }
    return modes;
}

// The engine's services, a real window and an injected adapter.
class RenderFixture : public testing::Test
{
protected:
    // PlatformServices is declared before the window and render system, so it outlives both.
    RenderFixture() : m_services(1920, 1080) {}
    ~RenderFixture() override
    {
        // Renderer first, then window, each instance pointer cleared next to its object; the
        // adapter, injected failures and recording are then cleared so they cannot reach the next
        // test.
        m_render.reset();
        RenderSystem::instance = nullptr;
        Window::instance = nullptr;
        m_window.reset();
        compat::SetD3D8DisplayDescription(nullptr);
        compat::ClearD3D8Failures();
        compat::StopD3D8Recording();
    }

    void UseDesktop(int width, int height, int workHeight)
    {
        compat::DisplayDescription display;
        display.width = width;
        display.height = height;
        display.workArea = RECT{0, 0, width, workHeight};
        compat::SetDisplayDescription(&display);
    }

    // Takes down what an earlier Create made, then makes the window and the
    // render system.
    void Create(const compat::D3D8DisplayDescription& adapter, bool stencil = false)
    {
        // Any earlier renderer and window are destroyed before the new adapter is installed, so
        // the new pair is built against it.
        m_render.reset();
        Window::instance = nullptr;
        m_window.reset();
        compat::SetD3D8DisplayDescription(&adapter);
        m_window = std::make_unique<Window_WinOS>(L"Render test", true, nullptr, 0, 640, 480, false,
                                                  false, 0, 0, 0);
        Window::instance = m_window.get();
        m_render = std::make_unique<RenderSystem_D3D8>(stencil, false);
        RenderSystem::instance = m_render.get();
        auto resources = std::make_unique<TestResources>();
        m_resources = resources.get();
        // Ownership moves to the render system; m_resources only observes the object and is valid
        // as long as m_render is.
        m_render->SetResources(std::move(resources));
    }

    bool Logged(const std::wstring& text) const
    {
        return m_services.LogText().find(text) != std::wstring::npos;
    }

    std::vector<std::string> Calls() { return compat::TakeD3D8Calls(); }

    // A green rectangle from the top of clip space down to bottom, across
    // its whole width, drawn by the engine's path (the identity view goes to
    // the device with z negated).
    void DrawGreen(float bottom)
    {
        m_vertices = {{-1, 1, -0.5f, 0, 0, -1, 0xFF00FF00, 0, 0},
                      {1, 1, -0.5f, 0, 0, -1, 0xFF00FF00, 0, 0},
                      {1, bottom, -0.5f, 0, 0, -1, 0xFF00FF00, 0, 0},
                      {-1, bottom, -0.5f, 0, 0, -1, 0xFF00FF00, 0, 0}};
        // Starting at kIndices + 2 skips the two 9s, leaving 0, 1, 2 and 0, 2, 3: two triangles
        // over the four corners. The stride is sizeof(Vertex), nine 4-byte fields, 36 bytes.
        m_resources->buffers = {kIndices + 2, false, 0, 4, m_vertices.data(), sizeof(Vertex)};
        m_render->SetCullMode(CULL_NONE);
        // Set straight on the device, so it shows up in the recorded calls ahead of the draw.
        m_render->GetDevice()->SetVertexShader(0x152);
        // The test's resources never look inside the buffers.
        alignas(16) unsigned char placeholder[16] = {};
        // The placeholders only need to be addressable: PrepareDraw ignores them and supplies
        // buffers instead.
        m_render->DrawIndexedPrimitive(false, *reinterpret_cast<IndexBuffer*>(placeholder),
                                       *reinterpret_cast<VertexBuffer*>(placeholder), 2);
    }

    struct Vertex
    {
        float x, y, z, nx, ny, nz;
        DWORD color;
        float u, v;
    };
    // Two entries no draw reaches, then the six indices DrawGreen uses.
    static constexpr std::uint16_t kIndices[] = {9, 9, 0, 1, 2, 0, 2, 3};
    std::vector<Vertex> m_vertices;

    PlatformServices m_services;
    std::unique_ptr<Window_WinOS> m_window;
    std::unique_ptr<RenderSystem_D3D8> m_render;
    TestResources* m_resources = nullptr;
};

// The 85 Hz duplicate of 1024 x 768 collapses into one entry, 320 x 200 is dropped, and 800 x 600
// is added in both formats. The windowed 1024 x 768 x 32 from the config then sizes the back
// buffer and the window.
TEST_F(RenderFixture, ConstructionListsModesCreatesTheDeviceAndLogsIt)
{
    m_services.GetConfig().SetValue("v_mode", "1024x768x32");
    m_services.GetConfig().SetValue("v_fullscreen", "0");
    // An adapter without 800 x 600 still offers it, in every format.
    Create(Adapter({{1024, 768, 85, D3DFMT_X8R8G8B8},
                    {1024, 768, 60, D3DFMT_X8R8G8B8},
                    {640, 480, 60, D3DFMT_R5G6B5},
                    {1024, 768, 60, D3DFMT_R5G6B5},
                    {320, 200, 60, D3DFMT_R5G6B5}}));
    ASSERT_TRUE(m_render->IsReady());
    const auto& modes = m_render->GetCurrentDevice()->modes;
    std::vector<std::string> listed;
    for (const auto& mode : modes)
    {
        const auto* info = static_cast<const ModeInfo_D3D8*>(mode.get());
        listed.push_back(std::to_string(info->width) + "x" + std::to_string(info->height) + "x" +
                         std::to_string(info->bitsPerPixel));
    }
    // Format ascending (X8R8G8B8 22 before R5G6B5 23), then size descending.
    // 640 x 480 exists in one format, so it is not added in the others.
    const std::vector<std::string> expected = {"1024x768x32", "800x600x32", "1024x768x16",
                                               "800x600x16", "640x480x16"};
    EXPECT_EQ(expected, listed);
    EXPECT_EQ(1024u, m_render->GetCurrentMode()->width);
    EXPECT_EQ(1024u, m_render->GetPresentParameters().BackBufferWidth);
    EXPECT_EQ(TRUE, m_render->GetPresentParameters().Windowed);
    EXPECT_EQ(8u + 4u, m_render->GetTextureFormats() & 0xC);
    EXPECT_NE(0u, m_render->GetTextureFormats() & 0x80);
    EXPECT_EQ(1024u, m_window->GetWidth());
    // The chosen mode is logged, then ...1... for the first device attempt; a retry logs ...2...,
    // as AFailedWindowedDeviceIsRetriedAllowingFullScreen shows.
    EXPECT_TRUE(Logged(L"Initialization of Direct3D subsystem...\n...Level device list...\n"
                       L"...Creating device...\n1024x768x32\n...1...\n"));
    EXPECT_TRUE(Logged(L"......Type: Hardware\n......Vertex Processing: Hardware\n"));
    EXPECT_TRUE(Logged(L".........Maximal texture units: "));
}

// A 768-high desktop whose work area is 738 high cannot hold a 1024 x 768 window, so the largest
// 4:3 mode that fits, 800 x 600, is used.
TEST_F(RenderFixture, WindowTooLargeForTheWorkAreaFallsBackToA4By3ModeThatFits)
{
    UseDesktop(1024, 768, 738);
    m_services.GetConfig().SetValue("v_mode", "1024x768x32");
    m_services.GetConfig().SetValue("v_fullscreen", "0");
    Create(Adapter(CommonModes(), 1024, 768));
    EXPECT_EQ(800u, m_render->GetCurrentMode()->width);
    EXPECT_EQ(600u, m_render->GetCurrentMode()->height);
    EXPECT_TRUE(Logged(L"\n800x600x32\n"));
}

TEST_F(RenderFixture, MissingModesFallBackToTheDefaultThenTo640x480x16)
{
    struct Case
    {
        std::string mode;
        std::vector<D3DDISPLAYMODE> modes;
        std::string chosen;
        D3DFORMAT desktopFormat = D3DFMT_X8R8G8B8;
    };
    const std::vector<Case> cases = {
        // Fits the work area but is missing: the default "800x600x32".
        {"1152x864x32", CommonModes(), "800x600x32"},
        // A 16-bit desktop lacks the default too.
        {"1152x864x32",
         {{1024, 768, 60, D3DFMT_R5G6B5}, {640, 480, 60, D3DFMT_R5G6B5}},
         "640x480x16",
         D3DFMT_R5G6B5},
        // Too large for the work area: the largest 4:3 mode that fits.
        {"1280x1024x32", CommonModes(), "1024x768x32"},
        {"Desktop", CommonModes(), "1920x1080x32"},
    };
    // Each case rebuilds window and renderer with its own adapter; the desktop format comes from
    // the case because the 16-bit case needs a 16-bit desktop.
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mode + " -> " + testCase.chosen);
        m_services.GetConfig().SetValue("v_mode", testCase.mode);
        m_services.GetConfig().SetValue("v_fullscreen", "0");
        compat::D3D8DisplayDescription adapter = Adapter(testCase.modes);
        adapter.desktop.Format = testCase.desktopFormat;
        Create(adapter);
        const ModeInfo* mode = m_render->GetCurrentMode();
        EXPECT_EQ(testCase.chosen, std::to_string(mode->width) + "x" +
                                       std::to_string(mode->height) + "x" +
                                       std::to_string(mode->bitsPerPixel));
    }
    // Checked after the loop, so it follows the last case, "Desktop", which picks the desktop's
    // 1920 x 1080 and sets full screen in the config.
    EXPECT_TRUE(m_services.GetConfig().IsFullScreen()) << "desktop turns full screen on";
}

TEST_F(RenderFixture, ConstructionAbortsWhenNothingFits)
{
    // No depth format for the desktop's format: no device at all.
    compat::D3D8DisplayDescription adapter = Adapter(CommonModes());
    adapter.depthFormats = {D3DFMT_D15S1};
    EXPECT_THROW(Create(adapter), FatalError);
    EXPECT_TRUE(Logged(L"PROGRAM ABORTING: RenderSystem_D3D8: Failed to find any compatible "
                       L"Direct3D devices"));

    // An injected failure of Create aborts construction with its own message.
    compat::InjectD3D8Failure(compat::D3D8Call::Create, D3D_OK);
    EXPECT_THROW(Create(Adapter(CommonModes())), FatalError);
    EXPECT_TRUE(Logged(L"RenderSystem_D3D8: Failed to initialize Direct3D"));

    adapter = Adapter(CommonModes());
    // With this capability on the adapter the software device cannot be made either, and
    // construction aborts after logging both failures.
    adapter.primitiveMiscCaps = D3DPMISCCAPS_NULLREFERENCE;
    EXPECT_THROW(Create(adapter), FatalError);
    EXPECT_TRUE(Logged(L"RenderSystem_D3D8: Failed to create Direct3D software device"));
    EXPECT_TRUE(Logged(L"PROGRAM ABORTING: RenderSystem_D3D8: Failed to create Direct3D device"));
}

// The first CreateDevice fails with D3DERR_NOTAVAILABLE; the error is logged, the second attempt,
// marked ...2..., succeeds and the renderer is ready.
TEST_F(RenderFixture, AFailedWindowedDeviceIsRetriedAllowingFullScreen)
{
    m_services.GetConfig().SetValue("v_mode", "800x600x32");
    compat::InjectD3D8Failure(compat::D3D8Call::CreateDevice, D3DERR_NOTAVAILABLE);
    Create(Adapter(CommonModes()));
    EXPECT_TRUE(m_render->IsReady());
    EXPECT_TRUE(Logged(L"Direct3D Subsystem (RenderSystem_D3D8::CreateDevice): "
                       L"D3DERR_NOTAVAILABLE\n...2...\n"));
}

// Full screen takes the 1920 x 1080 desktop mode although v_mode says 800 x 600. The first device
// is windowed with the default interval; only when that CreateDevice fails is an exclusive device
// made, in the desktop format and, with v_vsync on, an interval of one. Recording spans both
// Creates: one CreateDevice in the first, and in the second the failed windowed one plus the
// exclusive one, three in all.
TEST_F(RenderFixture, FullScreenUsesTheDesktopModeAndAnExclusiveDeviceOnlyAsAFallback)
{
    m_services.GetConfig().SetValue("v_mode", "800x600x32");
    m_services.GetConfig().SetValue("v_fullscreen", "1");
    m_services.GetConfig().SetValue("v_vsync", "1");
    compat::StartD3D8Recording();
    Create(Adapter(CommonModes()));
    EXPECT_EQ(1920u, m_render->GetCurrentMode()->width);
    EXPECT_TRUE(m_render->GetCurrentDevice()->fullScreen);
    // The first device is windowed, on the borderless desktop-sized window.
    EXPECT_EQ(TRUE, m_render->GetPresentParameters().Windowed);
    EXPECT_EQ(D3DPRESENT_INTERVAL_DEFAULT,
              m_render->GetPresentParameters().FullScreen_PresentationInterval);

    compat::InjectD3D8Failure(compat::D3D8Call::CreateDevice, D3DERR_NOTAVAILABLE);
    Create(Adapter(CommonModes()));
    const D3DPRESENT_PARAMETERS& parameters = m_render->GetPresentParameters();
    EXPECT_EQ(FALSE, parameters.Windowed);
    EXPECT_EQ(D3DFMT_X8R8G8B8, parameters.BackBufferFormat);
    EXPECT_EQ(1920u, parameters.BackBufferWidth);
    EXPECT_EQ(D3DPRESENT_INTERVAL_ONE, parameters.FullScreen_PresentationInterval);
    const auto calls = Calls();
    EXPECT_EQ(3, std::count_if(calls.begin(), calls.end(),
                               [](const std::string& call)
                               { return call.rfind("CreateDevice(", 0) == 0; }));
}

// With stencil asked for, D24S8 is chosen over the D16 listed before it; with only D16 on offer
// the renderer takes it and reports no stencil.
TEST_F(RenderFixture, DepthSearchPrefersStencilAndFallsBackWithout)
{
    compat::D3D8DisplayDescription adapter = Adapter(CommonModes());
    adapter.depthFormats = {D3DFMT_D16};
    Create(adapter, true);
    EXPECT_FALSE(m_render->IsStencilAvailable());
    EXPECT_EQ(D3DFMT_D16, m_render->GetPresentParameters().AutoDepthStencilFormat);

    adapter.depthFormats = {D3DFMT_D16, D3DFMT_D24S8};
    Create(adapter, true);
    EXPECT_TRUE(m_render->IsStencilAvailable());
    EXPECT_EQ(D3DFMT_D24S8, m_render->GetPresentParameters().AutoDepthStencilFormat);
}

// Recorded calls show the engine's values in device terms. The view matrix has entries 2, 6, 10
// and 14 negated: the 2 and 3 come out as -2 and -3 and the 1 at m[10] as -1, while the world
// matrix passes unchanged. Ambient (1, 0.5, 0.25, 1) packs to 0xFFFF7F3F, 4294934335, each channel
// times 255 and truncated (0.5 gives 127). Out-of-range arguments such as blend 11, -1 and cull
// mode 5 still produce calls.
TEST_F(RenderFixture, StatesGoToTheDeviceInItsTerms)
{
    Create(Adapter(CommonModes()));
    compat::StartD3D8Recording();
    Matrix4 view = Matrix4::Identity();
    view.m[2] = 2.0f;
    view.m[14] = 3.0f;
    m_render->SetViewMatrix(view);
    Matrix4 world = Matrix4::Translation({1.0f, 2.0f, 3.0f});
    m_render->SetWorldMatrix(world);
    m_render->SetAmbientColor({1.0f, 0.5f, 0.25f, 1.0f});
    m_render->SetBlend(BLEND_DEST_COLOR, BLEND_ZERO);
    m_render->SetBlend(11, -1);
    m_render->SetCullMode(5);
    m_render->SetCullMode(CULL_CLOCKWISE);
    m_render->SetTextureAdressU(0, 2);
    m_render->SetTextureAdressV(0, ADDRESS_CLAMP);
    // The scale lands on the diagonal and the offsets 0.75, 0.125 in the third row, as the last
    // expected call shows.
    m_render->SetTextureTransform(0, 0.25f, 0.5f, 0.75f, 0.125f);
    const std::vector<std::string> expected = {
        "SetTransform(2, [1, 0, -2, 0, 0, 1, -0, 0, 0, 0, -1, 0, 0, 0, -3, 1])",
        "SetTransform(256, [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1])",
        "SetRenderState(139, 4294934335)",
        "SetRenderState(19, 9)",
        "SetRenderState(20, 1)",
        "SetRenderState(19, 1)",
        "SetRenderState(20, 1)",
        "SetRenderState(22, 1)",
        "SetRenderState(22, 2)",
        "SetTextureStageState(0, 13, 1)",
        "SetTextureStageState(0, 14, 3)",
        "SetTransform(16, [0.25, 0, 0, 0, 0, 0.5, 0, 0, 0.75, 0.125, 1, 0, 0, 0, 0, 1])",
    };
    EXPECT_EQ(expected, Calls());
}

// r_texture_anisotropy is read when SetTextureFilter runs: for FILTER_MIPMAPS a value of 4 turns
// the first two stage values from 2 to 3 while the third stays 2. The unknown filter 7 sends
// nothing.
TEST_F(RenderFixture, TextureFilterFollowsTheAnisotropySetting)
{
    Create(Adapter(CommonModes()));
    struct Case
    {
        std::int32_t filter;
        const char* anisotropy;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {FILTER_POINT,
         "1",
         {"SetTextureStageState(1, 16, 1)", "SetTextureStageState(1, 17, 1)",
          "SetTextureStageState(1, 18, 1)"}},
        {FILTER_LINEAR,
         "1",
         {"SetTextureStageState(1, 16, 2)", "SetTextureStageState(1, 17, 2)",
          "SetTextureStageState(1, 18, 0)"}},
        {FILTER_MIPMAPS,
         "1",
         {"SetTextureStageState(1, 16, 2)", "SetTextureStageState(1, 17, 2)",
          "SetTextureStageState(1, 18, 2)"}},
        {FILTER_MIPMAPS,
         "4",
         {"SetTextureStageState(1, 16, 3)", "SetTextureStageState(1, 17, 3)",
          "SetTextureStageState(1, 18, 2)"}},
        {7, "4", {}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << testCase.filter << " " << testCase.anisotropy);
        m_services.GetConfig().SetValue("r_texture_anisotropy", testCase.anisotropy);
        compat::StartD3D8Recording();
        m_render->SetForce(true);
        m_render->SetTextureFilter(1, testCase.filter);
        m_render->SetForce(false);
        EXPECT_EQ(testCase.calls, Calls());
    }
}

// Two texture units give two stages of six calls each, followed by the closing render states; only
// that tail and the first call, the material, are pinned, so the calls between may change freely.
TEST_F(RenderFixture, DefaultStatesSetTheStagesAndTheStencilRule)
{
    compat::D3D8DisplayDescription adapter = Adapter(CommonModes());
    adapter.textureUnits = 2;
    Create(adapter, true);
    compat::StartD3D8Recording();
    m_render->SetDefaultStates();
    std::vector<std::string> calls = Calls();
    const std::vector<std::string> tail = {
        "SetTextureStageState(0, 24, 2)", "SetTextureStageState(0, 11, 0)",
        "SetTextureStageState(0, 1, 4)",  "SetTextureStageState(0, 5, 2)",
        "SetTextureStageState(0, 6, 0)",  "SetTextureStageState(0, 4, 4)",
        "SetTextureStageState(1, 24, 2)", "SetTextureStageState(1, 11, 0)",
        "SetTextureStageState(1, 1, 4)",  "SetTextureStageState(1, 5, 2)",
        "SetTextureStageState(1, 6, 0)",  "SetTextureStageState(1, 4, 1)",
        "SetRenderState(141, 1)",         "SetRenderState(145, 1)",
        "SetRenderState(147, 1)",         "SetRenderState(56, 3)",
        "SetRenderState(57, 0)",          "SetRenderState(58, 4294967295)",
        "SetRenderState(53, 1)",          "SetRenderState(54, 1)",
        "SetRenderState(55, 7)"};
    ASSERT_GE(calls.size(), tail.size());
    EXPECT_EQ(tail,
              std::vector<std::string>(calls.end() - static_cast<long>(tail.size()), calls.end()));
    EXPECT_EQ("SetMaterial((1, 1, 1, 1), (0.6, 0.6, 0.6, 1), (0, 0, 0, 0), (0, 0, 0, 1), 0)",
              calls.front());
}

TEST_F(RenderFixture, ScenesClearWithThePackedColourAndDrawFromMemory)
{
    Create(Adapter(CommonModes()));
    // Packs to 0xFF336699: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153.
    m_render->SetClearColor({0.2f, 0.4f, 0.6f, 1.0f});

    compat::StartD3D8Recording();
    m_render->BeginScene();
    // The upper half of the target.
    DrawGreen(0.0f);
    m_render->EndScene();
    std::vector<BYTE> pixels;
    UINT width = 0;
    UINT height = 0;
    compat::ReadD3D8BackBuffer(m_render->GetDevice(), pixels, width, height);
    m_render->SwapBuffers();
    const std::vector<std::string> expected = {"Clear(0, 3, 0xFF336699, 1, 0)",
                                               "BeginScene()",
                                               "SetVertexShader(0x152)",
                                               "DrawIndexedPrimitiveUP(4, 0, 4, 2, 101, 36)",
                                               "EndScene()",
                                               "Present()"};
    EXPECT_EQ(expected, Calls());
    // Four bytes a pixel, rows top first, blue first: the cleared pixel near the bottom reads 153
    // (blue), 102, 51 (red).
    ASSERT_EQ(width * height * 4, pixels.size());
    // Upper half green, lower half the clear colour, rows top first.
    EXPECT_EQ(255, pixels[(10 * width + 10) * 4 + 1]);
    const std::size_t low = ((height - 10) * width + 10) * 4;
    EXPECT_EQ(153, pixels[low]);
    EXPECT_EQ(102, pixels[low + 1]);
    EXPECT_EQ(51, pixels[low + 2]);

    // With no clear flags, no Clear call is made at all.
    m_render->SetClearFlags(0);
    m_render->BeginScene();
    m_render->EndScene();
    EXPECT_EQ((std::vector<std::string>{"BeginScene()", "EndScene()"}), Calls());

    // A draw the resources refuse reaches no device call.
    m_resources->accept = false;
    m_render->BeginScene();
    alignas(16) unsigned char placeholder[16] = {};
    m_render->DrawIndexedPrimitive(false, *reinterpret_cast<IndexBuffer*>(placeholder),
                                   *reinterpret_cast<VertexBuffer*>(placeholder), 2);
    m_render->EndScene();
    EXPECT_EQ((std::vector<std::string>{"BeginScene()", "EndScene()"}), Calls());
}

// Full screen without wide screen on a 16:10 desktop: the cameras widen
// their view, and the 4:3 picture is the middle 1066.7 of 1280 columns. Whatever is drawn past
// it stays out of the bars, which keep the clear colour.
TEST_F(RenderFixture, AWidenedViewDrawsOnlyInsideThePicture)
{
    // On a 1280 x 800 display the 4:3 picture is 800 * 4 / 3 = 1066.67 wide, leaving 106.67
    // columns each side, so the scissor runs from column 107 to 1173.
    UseDesktop(1280, 800, 800);
    m_services.GetConfig().SetValue("v_mode", "1280x800x32");
    m_services.GetConfig().SetValue("v_fullscreen", "1");
    m_services.GetConfig().SetValue("v_widescreen", "0");
    Create(Adapter({{1280, 800, 60, D3DFMT_X8R8G8B8}}, 1280, 800));
    ASSERT_EQ(1280u, m_render->GetPresentParameters().BackBufferWidth);
    m_render->SetClearColor({0.2f, 0.4f, 0.6f, 1.0f});
    compat::StartD3D8Recording();
    // The whole of clip space, and so the bars too.
    for (int frame = 0; frame < 2; ++frame)
    {
        m_render->BeginScene();
        DrawGreen(-1.0f);
        m_render->EndScene();
        if (frame == 0)
        {
            const auto calls = Calls();
            EXPECT_EQ(1,
                      std::count(calls.begin(), calls.end(), "SetScissorRect(107, 0, 1173, 800)"));
            EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "SetRenderState(174, 1)"));
        }
        // The second frame's clear fills the bars in its own colour.
        m_render->SetClearColor({0.6f, 0.4f, 0.2f, 1.0f});
    }
    // The scissor stays in force: the second frame sets nothing again.
    for (const std::string& call : Calls())
        EXPECT_EQ(std::string::npos, call.find("Scissor")) << call;
    std::vector<BYTE> pixels;
    UINT width = 0;
    UINT height = 0;
    compat::ReadD3D8BackBuffer(m_render->GetDevice(), pixels, width, height);
    ASSERT_EQ(1280u, width);
    // Bars are checked against the second clear colour (0.6, 0.4, 0.2), stored blue first as 51,
    // 102, 153; columns 106 and 107, 1172 and 1173 pin exactly where the scissor starts and ends.
    const auto green = [&](UINT x, UINT y) { return pixels[(y * width + x) * 4 + 1] == 255; };
    const auto cleared = [&](UINT x, UINT y)
    {
        const BYTE* pixel = &pixels[(y * width + x) * 4];
        return pixel[0] == 51 && pixel[1] == 102 && pixel[2] == 153;
    };
    for (UINT y : {0u, 400u, 799u})
    {
        for (UINT x : {0u, 50u, 106u, 1173u, 1230u, 1279u})
            EXPECT_TRUE(cleared(x, y)) << x << ", " << y;
        for (UINT x : {107u, 640u, 1172u})
            EXPECT_TRUE(green(x, y)) << x << ", " << y;
    }

    // Back in a window the view is the picture again, and so is the scissor.
    m_services.GetConfig().SetValue("v_fullscreen", "0");
    m_services.GetConfig().SetValue("v_widescreen", "0");
    m_services.GetConfig().SetValue("v_mode", "1024x768x32");
    // A fresh renderer clears in black, 0xFF000000, since SetClearColor was called only on the one
    // before.
    Create(Adapter(CommonModes(), 1280, 800));
    compat::StartD3D8Recording();
    m_render->BeginScene();
    m_render->EndScene();
    EXPECT_EQ(
        (std::vector<std::string>{"Clear(0, 3, 0xFF000000, 1, 0)", "BeginScene()", "EndScene()"}),
        Calls());

    // Wide screen stretches the picture over the whole display: no scissor.
    m_services.GetConfig().SetValue("v_fullscreen", "1");
    m_services.GetConfig().SetValue("v_widescreen", "1");
    m_services.GetConfig().SetValue("v_mode", "1280x800x32");
    Create(Adapter({{1280, 800, 60, D3DFMT_X8R8G8B8}}, 1280, 800));
    compat::StartD3D8Recording();
    m_render->BeginScene();
    m_render->EndScene();
    for (const std::string& call : Calls())
        EXPECT_EQ(std::string::npos, call.find("Scissor")) << call;
}

// BeginScene failing with D3DERR_INVALIDCALL leaves the device not ready yet not lost; the next
// Update resets it at the default 800 x 600 and clears the request.
TEST_F(RenderFixture, AFailedSceneOnAUsableDeviceIsResetNextFrame)
{
    Create(Adapter(CommonModes()));
    compat::InjectD3D8Failure(compat::D3D8Call::BeginScene, D3DERR_INVALIDCALL);
    m_render->BeginScene();
    EXPECT_FALSE(m_render->IsReady());
    EXPECT_FALSE(m_render->IsLost());
    EXPECT_TRUE(Logged(L"Direct3D Subsystem (RenderSystem_D3D8::BeginScene): D3DERR_INVALIDCALL"));
    compat::StartD3D8Recording();
    m_render->Update();
    EXPECT_TRUE(m_render->IsReady());
    EXPECT_FALSE(m_render->IsLost());
    EXPECT_FALSE(m_render->IsResetRequested());
    const auto calls = Calls();
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "Reset(800, 600, 1)"));
}

// Every Reset fails as lost while Updates run 3000 ms apart; after 15 counted attempts the window
// is minimized, and later Updates make no Reset call and do not report the device lost.
TEST_F(RenderFixture, AFailedSceneStopsAskingForResetsOnceTheRetriesAreUsedUp)
{
    TestSupport::FakeClock& clock = m_services.GetClock();
    clock.SetMilliseconds(100000);
    Create(Adapter(CommonModes()));
    compat::InjectD3D8Failure(compat::D3D8Call::BeginScene, D3DERR_INVALIDCALL);
    m_render->BeginScene();
    compat::InjectD3D8Failure(compat::D3D8Call::Reset, D3DERR_DEVICELOST, 100);
    for (int attempt = 1; attempt <= 16; ++attempt)
    {
        m_render->Update();
        clock.AdvanceMilliseconds(3000);
    }
    EXPECT_EQ(15u, m_render->GetResetAttempts());
    EXPECT_TRUE(m_window->IsMinimized());

    compat::StartD3D8Recording();
    for (int frame = 0; frame < 3; ++frame)
    {
        clock.AdvanceMilliseconds(3000);
        m_render->Update();
    }
    const auto calls = Calls();
    EXPECT_EQ(0,
              std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.rfind("Reset(", 0) == 0; }));
    EXPECT_FALSE(m_render->IsLost());
}

// A device reporting lost is only waited on; once it reports not reset, Update resets at once and
// marks it lost. Further resets come only after 3000 ms, so the immediate Update and the one 2999
// ms later make none. After the loop the count reads 15, the window is minimized and the device is
// no longer reported lost; a successful reset makes it ready and zeroes the count.
TEST_F(RenderFixture, ALostDeviceWaitsThenResetsAndRetriesEveryThreeSeconds)
{
    TestSupport::FakeClock& clock = m_services.GetClock();
    clock.SetMilliseconds(100000);
    Create(Adapter(CommonModes()));
    compat::InjectD3D8Failure(compat::D3D8Call::TestCooperativeLevel, D3DERR_DEVICELOST);
    m_render->Update();
    EXPECT_FALSE(m_render->IsReady());
    EXPECT_FALSE(m_render->IsLost());

    compat::InjectD3D8Failure(compat::D3D8Call::TestCooperativeLevel, D3DERR_DEVICENOTRESET);
    compat::InjectD3D8Failure(compat::D3D8Call::Reset, D3DERR_DEVICELOST, 100);
    compat::StartD3D8Recording();
    auto resets = [&]
    {
        const auto calls = Calls();
        return std::count_if(calls.begin(), calls.end(),
                             [](const std::string& call) { return call.rfind("Reset(", 0) == 0; });
    };
    m_render->Update();
    EXPECT_TRUE(m_render->IsLost());
    EXPECT_EQ(1, resets());
    EXPECT_EQ(1u, m_render->GetResetAttempts());
    m_render->Update();
    clock.AdvanceMilliseconds(2999);
    m_render->Update();
    EXPECT_EQ(0, resets()) << "not before 3000 ms";
    for (int attempt = 2; attempt <= 16; ++attempt)
    {
        clock.AdvanceMilliseconds(3000);
        m_render->Update();
        EXPECT_EQ(1, resets()) << attempt;
    }
    EXPECT_EQ(15u, m_render->GetResetAttempts());
    EXPECT_FALSE(m_render->IsLost());
    EXPECT_TRUE(m_window->IsMinimized());

    // Once the device resets, everything comes back.
    compat::ClearD3D8Failures();
    compat::InjectD3D8Failure(compat::D3D8Call::TestCooperativeLevel, D3DERR_DEVICENOTRESET);
    m_render->Update();
    EXPECT_TRUE(m_render->IsReady());
    EXPECT_EQ(0u, m_render->GetResetAttempts());
}

// Applying the current mode requests no reset but leaves a change pending; a different mode
// requests one, and Reset applies it, clearing both flags and resizing the back buffer to 1024 x
// 768.
TEST_F(RenderFixture, ApplyVideoModeResetsToTheNewMode)
{
    m_services.GetConfig().SetValue("v_mode", "800x600x32");
    Create(Adapter(CommonModes()));
    m_render->ApplyVideoMode();
    EXPECT_FALSE(m_render->IsResetRequested());
    EXPECT_TRUE(m_render->IsVideoModeChangePending());
    m_services.GetConfig().SetValue("v_mode", "1024x768x32");
    m_render->ApplyVideoMode();
    ASSERT_TRUE(m_render->IsResetRequested());
    m_render->Reset(3);
    EXPECT_FALSE(m_render->IsResetRequested());
    EXPECT_FALSE(m_render->IsVideoModeChangePending());
    EXPECT_EQ(1024u, m_render->GetCurrentMode()->width);
    std::vector<BYTE> pixels;
    UINT width = 0;
    UINT height = 0;
    compat::ReadD3D8BackBuffer(m_render->GetDevice(), pixels, width, height);
    EXPECT_EQ(1024u, width);
    EXPECT_EQ(768u, height);
}

} // namespace
