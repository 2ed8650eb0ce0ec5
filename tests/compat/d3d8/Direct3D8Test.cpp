// The stand-in's front end: the adapter model, argument checks, failure
// injection, the call log, and reset.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/WindowRecordLocal.h"
#include "tests/support/render/D3D8TestDevice.h"

using TestSupport::D3D8TestDevice;

namespace
{

class Direct3D8Description : public testing::Test
{
protected:
    // The display description, the injected failures and the call recording outlive a single test,
    // so each one is cleared here for the next.
    void TearDown() override
    {
        compat::SetD3D8DisplayDescription(nullptr);
        compat::ClearD3D8Failures();
        compat::StopD3D8Recording();
    }
};

TEST_F(Direct3D8Description, AdapterReportsTheInjectedDisplay)
{
    compat::D3D8DisplayDescription description;
    // The desktop is also the second of the two modes, so mode 0 is the 800 × 600 R5G6B5 mode
    // checked below.
    description.desktop = {1280, 1024, 75, D3DFMT_X8R8G8B8};
    description.modes = {{800, 600, 60, D3DFMT_R5G6B5}, {1280, 1024, 75, D3DFMT_X8R8G8B8}};
    description.textureUnits = 2;
    description.maxTextureWidth = 1024;
    description.maxTextureHeight = 512;
    description.maxAnisotropy = 4;
    description.depthFormats = {D3DFMT_D16};
    description.displayFormats = {D3DFMT_X8R8G8B8};
    description.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_DXT1};
    compat::SetD3D8DisplayDescription(&description);
    D3D8TestDevice test;
    ASSERT_TRUE(test.Ok());
    IDirect3D8* d3d = test.Interface();

    // There is one adapter only, and adapter 1 is refused further down.
    ASSERT_EQ(1u, d3d->GetAdapterCount());
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(D3D_OK, d3d->GetAdapterDisplayMode(0, &mode));
    EXPECT_EQ(1280u, mode.Width);
    ASSERT_EQ(2u, d3d->GetAdapterModeCount(0));
    ASSERT_EQ(D3D_OK, d3d->EnumAdapterModes(0, 0, &mode));
    EXPECT_EQ(D3DFMT_R5G6B5, mode.Format);
    // Index 2 is one past the two listed modes.
    EXPECT_EQ(D3DERR_INVALIDCALL, d3d->EnumAdapterModes(0, 2, &mode));

    D3DCAPS8 caps{};
    ASSERT_EQ(D3D_OK, d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps));
    EXPECT_EQ(2u, caps.MaxSimultaneousTextures);
    EXPECT_EQ(1024u, caps.MaxTextureWidth);
    EXPECT_EQ(512u, caps.MaxTextureHeight);
    // The value can be at most the described 4, and it may be lower than the description.
    EXPECT_LE(caps.MaxAnisotropy, 4u);
    // The flag must match exactly, with no other Caps2 bit set.
    EXPECT_EQ(D3DCAPS2_CANRENDERWINDOWED, caps.Caps2);
    EXPECT_EQ(D3DERR_INVALIDCALL, d3d->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps));

    struct Check
    {
        DWORD usage;
        D3DRESOURCETYPE type;
        D3DFORMAT format;
        HRESULT expected;
    };
    // Only formats listed in depthFormats or textureFormats are available for that use. R5G6B5 is
    // a display mode here but not a texture format, and neither D24S8 nor DXT5 is listed.
    const std::vector<Check> checks = {
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, D3D_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, D3DERR_NOTAVAILABLE},
        {0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT1, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT5, D3DERR_NOTAVAILABLE},
        {0, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5, D3DERR_NOTAVAILABLE},
    };
    for (const Check& check : checks)
    {
        // Labels a failing expectation with the format it was checking.
        SCOPED_TRACE(check.format);
        EXPECT_EQ(check.expected, d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                                         check.usage, check.type, check.format));
    }
    // X8R8G8B8 is in displayFormats; R5G6B5 is not, even though it is a listed mode.
    EXPECT_EQ(D3D_OK,
              d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE));
    EXPECT_EQ(D3DERR_NOTAVAILABLE,
              d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE));
    // D24S8 is not in depthFormats, so it matches no render target format.
    EXPECT_EQ(D3DERR_NOTAVAILABLE, d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                                               D3DFMT_X8R8G8B8, D3DFMT_D24S8));
}

TEST_F(Direct3D8Description, InjectedFailuresComeOnceThenTheCallWorks)
{
    // Direct3DCreate8 returns a pointer, so the injected failure shows up as a null interface
    // rather than as the given result.
    compat::InjectD3D8Failure(compat::D3D8Call::Create, D3D_OK);
    EXPECT_EQ(nullptr, Direct3DCreate8(D3D_SDK_VERSION));
    // The injection was used up by the call above; this call is refused because of its wrong SDK
    // version.
    EXPECT_EQ(nullptr, Direct3DCreate8(D3D_SDK_VERSION + 1));

    compat::InjectD3D8Failure(compat::D3D8Call::CreateDevice, D3DERR_NOTAVAILABLE);
    {
        // This device is built and destroyed in its own scope, which uses up the injected
        // CreateDevice failure before the next device is made.
        D3D8TestDevice failed;
        EXPECT_FALSE(failed.Ok());
    }
    D3D8TestDevice test;
    ASSERT_TRUE(test.Ok());
    IDirect3DDevice8* device = test.Device();

    // With a count of 2, the next two calls fail and the third works.
    compat::InjectD3D8Failure(compat::D3D8Call::TestCooperativeLevel, D3DERR_DEVICENOTRESET, 2);
    EXPECT_EQ(D3DERR_DEVICENOTRESET, device->TestCooperativeLevel());
    EXPECT_EQ(D3DERR_DEVICENOTRESET, device->TestCooperativeLevel());
    EXPECT_EQ(D3D_OK, device->TestCooperativeLevel());

    const std::vector<compat::D3D8Call> calls = {
        compat::D3D8Call::BeginScene, compat::D3D8Call::EndScene, compat::D3D8Call::Present};
    for (compat::D3D8Call call : calls)
    {
        // Each call keeps its own queued failure, so each of the three below fails once, and then
        // all three work.
        compat::InjectD3D8Failure(call, D3DERR_DRIVERINTERNALERROR);
    }
    EXPECT_EQ(D3DERR_DRIVERINTERNALERROR, device->BeginScene());
    EXPECT_EQ(D3DERR_DRIVERINTERNALERROR, device->EndScene());
    EXPECT_EQ(D3DERR_DRIVERINTERNALERROR, device->Present(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(D3D_OK, device->BeginScene());
    EXPECT_EQ(D3D_OK, device->EndScene());
    EXPECT_EQ(D3D_OK, device->Present(nullptr, nullptr, nullptr, nullptr));

    // Reset returns a lost-device result once, and the same parameters succeed straight after.
    compat::InjectD3D8Failure(compat::D3D8Call::Reset, D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS parameters = TestSupport::WindowedParameters(test.Window(), 64, 64);
    EXPECT_EQ(D3DERR_DEVICELOST, device->Reset(&parameters));
    EXPECT_EQ(D3D_OK, device->Reset(&parameters));
}

TEST_F(Direct3D8Description, InvalidCallsAreRefused)
{
    D3D8TestDevice test;
    ASSERT_TRUE(test.Ok());
    IDirect3DDevice8* device = test.Device();
    IDirect3DTexture8* texture = nullptr;

    // EndScene outside a scene and a second BeginScene inside one are both refused.
    EXPECT_EQ(D3DERR_INVALIDCALL, device->EndScene());
    ASSERT_EQ(D3D_OK, device->BeginScene());
    EXPECT_EQ(D3DERR_INVALIDCALL, device->BeginScene());
    EXPECT_EQ(D3D_OK, device->EndScene());

    const std::uint16_t indices[3] = {0, 1, 2};
    const float vertices[3 * 8] = {};
    // XYZ, NORMAL and TEX1 make 3 + 3 + 2 floats, a 32-byte vertex, which is why a stride of 28 is
    // too short and 32 works.
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    EXPECT_EQ(D3DERR_INVALIDCALL,
              device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, indices, D3DFMT_INDEX16,
                                             vertices, 32))
        << "outside a scene";
    device->BeginScene();
    EXPECT_EQ(D3DERR_INVALIDCALL,
              device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, indices, D3DFMT_INDEX16,
                                             vertices, 28))
        << "stride shorter than the vertex";
    EXPECT_EQ(D3D_OK, device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, indices,
                                                     D3DFMT_INDEX16, vertices, 32));
    device->EndScene();

    // A 4 × 4 chain has three levels (4, 2, 1), so four are refused; asking for 0 levels further
    // down gives the full chain, hence 3.
    EXPECT_EQ(D3DERR_INVALIDCALL,
              device->CreateTexture(4, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture))
        << "more levels than the chain";
    // R5G6B5 is refused as a texture format here.
    EXPECT_EQ(D3DERR_INVALIDCALL,
              device->CreateTexture(4, 4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture));
    EXPECT_EQ(D3DERR_INVALIDCALL,
              device->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture));
    // None of the failed CreateTexture calls wrote a texture into the out pointer.
    EXPECT_EQ(nullptr, texture);
    ASSERT_EQ(D3D_OK, device->CreateTexture(4, 4, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture));
    EXPECT_EQ(3u, texture->GetLevelCount());
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, 0));
    // DXT1 stores each 4 × 4 block in 8 bytes, and a level 4 pixels wide is one block across, so
    // the pitch is 8.
    EXPECT_EQ(8, locked.Pitch);
    texture->UnlockRect(0);
    compat::InjectD3D8Failure(compat::D3D8Call::LockRect, D3DERR_INVALIDCALL);
    // The injected LockRect failure stops level 1 from locking, so unlocking it is refused too.
    EXPECT_EQ(D3DERR_INVALIDCALL, texture->LockRect(1, &locked, nullptr, 0));
    EXPECT_EQ(D3DERR_INVALIDCALL, texture->UnlockRect(1));
    texture->Release();

    // Stage 8 is past the eight texture stages, 0 to 7.
    EXPECT_EQ(D3DERR_INVALIDCALL, device->SetTextureStageState(8, D3DTSS_COLOROP, 1));
    EXPECT_EQ(D3DERR_INVALIDCALL, device->SetTexture(8, nullptr));
    // A null matrix is refused.
    EXPECT_EQ(D3DERR_INVALIDCALL, device->SetTransform(D3DTS_VIEW, nullptr));
}

TEST_F(Direct3D8Description, ClearingStencilNeedsAStencilFormat)
{
    D3D8TestDevice test;
    ASSERT_TRUE(test.Ok());
    D3DPRESENT_PARAMETERS parameters = TestSupport::WindowedParameters(test.Window(), 64, 64);
    // D16 has no stencil bits, so a clear that includes stencil is refused while the depth clear
    // works.
    parameters.AutoDepthStencilFormat = D3DFMT_D16;
    ASSERT_EQ(D3D_OK, test.Device()->Reset(&parameters));
    EXPECT_EQ(D3DERR_INVALIDCALL,
              test.Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0, 1, 0));
    EXPECT_EQ(D3D_OK,
              test.Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0));
}

TEST_F(Direct3D8Description, RecordingLogsCallsInOrder)
{
    D3D8TestDevice test;
    ASSERT_TRUE(test.Ok());
    IDirect3DDevice8* device = test.Device();
    // This is set before recording starts, so it is not in the log; the lighting change after
    // StopD3D8Recording is left out too.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    compat::StartD3D8Recording();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetTextureStageState(1, D3DTSS_MAGFILTER, D3DTEXF_ANISOTROPIC);
    device->SetTexture(0, nullptr);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    compat::StopD3D8Recording();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // Enums are logged as numbers (ALPHABLENDENABLE is 27, MAGFILTER 16, ANISOTROPIC 3,
    // D3DCLEAR_TARGET 1), a null texture shows as null and the colour is shown in hex.
    const std::vector<std::string> expected = {
        "SetRenderState(27, 1)", "SetTextureStageState(1, 16, 3)", "SetTexture(0, null)",
        "Clear(0, 1, 0xFF000000, 1, 0)"};
    EXPECT_EQ(expected, compat::TakeD3D8Calls());
    // TakeD3D8Calls empties the log.
    EXPECT_TRUE(compat::TakeD3D8Calls().empty());
}

TEST_F(Direct3D8Description, SetLightLogsEveryField)
{
    D3D8TestDevice test;
    ASSERT_TRUE(test.Ok());
    // Every field distinct, so a swapped or missing field shows in the line.
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_SPOT;
    light.Diffuse = {0.25f, 0.5f, 0.75f, 1.0f};
    light.Specular = {0.125f, 0.375f, 0.625f, 0.875f};
    light.Ambient = {0.0625f, 0.1875f, 0.3125f, 0.4375f};
    light.Position = {1.0f, 2.0f, 3.0f};
    light.Direction = {-4.0f, -5.0f, -6.0f};
    light.Range = 7.0f;
    light.Falloff = 8.0f;
    light.Attenuation0 = 9.0f;
    light.Attenuation1 = 10.0f;
    light.Attenuation2 = 11.0f;
    light.Theta = 12.0f;
    light.Phi = 13.0f;
    compat::StartD3D8Recording();
    EXPECT_EQ(D3D_OK, test.Device()->SetLight(3, &light));
    compat::StopD3D8Recording();
    // The fields are logged in this order: index, type (SPOT is 2), diffuse, specular, ambient,
    // position, direction, range, falloff, the three attenuations, theta and phi.
    const std::vector<std::string> expected = {
        "SetLight(3, 2, (0.25, 0.5, 0.75, 1), (0.125, 0.375, 0.625, 0.875), "
        "(0.0625, 0.1875, 0.3125, 0.4375), (1, 2, 3), (-4, -5, -6), 7, 8, 9, 10, 11, 12, 13)"};
    EXPECT_EQ(expected, compat::TakeD3D8Calls());
}

TEST_F(Direct3D8Description, ResetResizesRestoresDefaultsAndKeepsManagedTextures)
{
    D3D8TestDevice test;
    ASSERT_TRUE(test.Ok());
    IDirect3DDevice8* device = test.Device();
    // One pixel with bytes 0, 0, 255, 255, which in A8R8G8B8 memory order (blue, green, red,
    // alpha) is opaque red.
    IDirect3DTexture8* texture = test.MakeTexture(1, 1, D3DFMT_A8R8G8B8, {{0, 0, 255, 255}});
    ASSERT_NE(nullptr, texture);
    // These render states must be back at their defaults after the Reset below.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);

    D3DPRESENT_PARAMETERS parameters = TestSupport::WindowedParameters(test.Window(), 32, 16);
    ASSERT_EQ(D3D_OK, device->Reset(&parameters));
    std::vector<BYTE> pixels;
    UINT width = 0;
    UINT height = 0;
    // The back buffer has taken the new 32 × 16 size.
    compat::ReadD3D8BackBuffer(device, pixels, width, height);
    EXPECT_EQ(32u, width);
    EXPECT_EQ(16u, height);

    // Blending is off again, lighting on and culling counter-clockwise: an
    // unlit textured clockwise quad is drawn opaque.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    test.UsePixelProjection();
    device->SetTexture(0, texture);
    test.DrawQuad(0, 0, 64, 64, 0xFFFFFFFF); // the projection is still the 64 x 64 one
    device->EndScene();
    EXPECT_EQ(D3D_OK, device->Present(nullptr, nullptr, nullptr, nullptr));
    compat::ReadD3D8BackBuffer(device, pixels, width, height);
    ASSERT_EQ(32u * 16u * 4u, pixels.size());
    // Pixel (5, 5) of a 32-wide buffer at 4 bytes each: byte 2 (red) is full and byte 0 (blue) is
    // empty, so the texture's red was drawn without blending.
    EXPECT_EQ(255, pixels[(5 * 32 + 5) * 4 + 2]);
    EXPECT_EQ(0, pixels[(5 * 32 + 5) * 4 + 0]);
    texture->Release();
}

// OpenGL keeps every level, so a texture holds no second copy after its
// upload; a later lock still sees the bytes, and so does one after the
// device went away.
TEST_F(Direct3D8Description, UploadedLevelsAreKeptOnlyByTheDevice)
{
    // Builds count pixels of 4 bytes each, where each byte is seed + 7 × its index, wrapping at
    // 256, so every level and seed gives different bytes.
    auto bytes = [](UINT count, std::uint8_t seed)
    {
        std::vector<std::uint8_t> level(count * 4);
        for (std::size_t i = 0; i < level.size(); ++i)
        {
            level[i] = static_cast<std::uint8_t>(seed + i * 7);
        }
        return level;
    };
    // These are the levels of a 4 × 4 texture: 16, 4 and 1 pixels.
    const std::vector<std::vector<std::uint8_t>> levels = {bytes(16, 1), bytes(4, 90),
                                                           bytes(1, 200)};
    auto expectLevel =
        [](IDirect3DTexture8* texture, UINT level, const std::vector<std::uint8_t>& expected)
    {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(D3D_OK, texture->LockRect(level, &locked, nullptr, 0));
        const auto* pixels = static_cast<const std::uint8_t*>(locked.pBits);
        EXPECT_EQ(expected, std::vector<std::uint8_t>(pixels, pixels + expected.size()));
        EXPECT_EQ(D3D_OK, texture->UnlockRect(level));
    };
    IDirect3DTexture8* rewritten = nullptr;
    IDirect3DTexture8* outliving = nullptr;
    {
        D3D8TestDevice test;
        ASSERT_TRUE(test.Ok());
        rewritten = test.MakeTexture(4, 4, D3DFMT_A8R8G8B8, levels, 3);
        outliving = test.MakeTexture(4, 4, D3DFMT_A8R8G8B8, levels, 3);
        ASSERT_NE(nullptr, rewritten);
        ASSERT_NE(nullptr, outliving);
        // Right after the upload, the texture keeps no bytes of its own.
        EXPECT_EQ(0u, compat::D3D8TextureCopyBytes(rewritten));

        // Reading level 1 back makes the texture keep a copy of it: 2 × 2 pixels × 4 bytes, which
        // is the 16 checked next.
        expectLevel(rewritten, 1, levels[1]);
        // Locked again, it is rewritten: it keeps its copies from now on.
        EXPECT_EQ(16u, compat::D3D8TextureCopyBytes(rewritten));
        const std::vector<std::uint8_t> changed = bytes(16, 33);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(D3D_OK, rewritten->LockRect(0, &locked, nullptr, 0));
        // Overwrites level 0 in place; the reads below show that the change was kept and that
        // level 2 is untouched.
        std::memcpy(locked.pBits, changed.data(), changed.size());
        ASSERT_EQ(D3D_OK, rewritten->UnlockRect(0));
        expectLevel(rewritten, 0, changed);
        expectLevel(rewritten, 2, levels[2]);
        // No references remain, so the texture is gone while its device still exists.
        EXPECT_EQ(0u, rewritten->Release());
    }
    // The device is gone by now, yet every level still reads back exactly as uploaded.
    for (UINT level = 0; level < levels.size(); ++level)
    {
        expectLevel(outliving, level, levels[level]);
    }
    EXPECT_EQ(0u, outliving->Release());
}

TEST_F(Direct3D8Description, TexturesOutlivingTheirDeviceAreReleasedSafely)
{
    IDirect3DTexture8* texture = nullptr;
    {
        D3D8TestDevice test;
        ASSERT_TRUE(test.Ok());
        ASSERT_EQ(D3D_OK, test.Device()->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                       &texture));
        // The texture is left bound to stage 0 when the device is destroyed at the end of the
        // scope.
        test.Device()->SetTexture(0, texture);
    }
    D3DLOCKED_RECT locked{};
    // Locking, unlocking and the final release all still work after the device is gone.
    EXPECT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, 0));
    EXPECT_EQ(D3D_OK, texture->UnlockRect(0));
    EXPECT_EQ(0u, texture->Release());
}

} // namespace

namespace
{

TEST(Direct3DDevice8Present, PresentCopiesTheBackBufferToTheWindowTheRightWayUp)
{
    D3D8TestDevice test(64, 48);
    ASSERT_TRUE(test.Ok());
    IDirect3DDevice8* device = test.Device();
    // A window that is not shown has no pixels of its own on a real display.
    SDL_ShowWindow(compat::SdlWindowOf(test.Window()));
    // Lets SDL process the window being shown before anything is drawn.
    SDL_PumpEvents();
    test.UsePixelProjection();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // A blue background; the quads below cover the top rows 0 to 7 and rows 40 to 47 on the left
    // half.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    device->BeginScene();
    test.DrawQuad(0, 0, 64, 8, 0xFFFF0000);   // red along the top
    test.DrawQuad(0, 40, 32, 48, 0xFF00FF00); // green at the bottom left
    device->EndScene();
    std::vector<BYTE> back;
    UINT width = 0;
    UINT height = 0;
    // The back buffer is read before Present, as the reference the window's pixels must equal.
    compat::ReadD3D8BackBuffer(device, back, width, height);
    ASSERT_EQ(D3D_OK, device->Present(nullptr, nullptr, nullptr, nullptr));
    std::vector<BYTE> shown;
    UINT shownWidth = 0;
    UINT shownHeight = 0;
    compat::ReadD3D8WindowPixels(device, shown, shownWidth, shownHeight);
    ASSERT_EQ(width, shownWidth);
    ASSERT_EQ(height, shownHeight);
    // Pixel (5, 2) is red and pixel (5, 45) is green in the back buffer, so a window image turned
    // upside down would differ from it in the byte-by-byte comparison below.
    EXPECT_EQ(255, back[(2 * 64 + 5) * 4 + 2]);
    EXPECT_EQ(255, back[(45 * 64 + 5) * 4 + 1]);
    // Colours only: the window may keep an alpha of its own.
    for (std::size_t index = 0; index < back.size(); index += 4)
    {
        // Reports the pixel number of the first byte that differs.
        ASSERT_EQ(back[index], shown[index]) << index / 4;
        ASSERT_EQ(back[index + 1], shown[index + 1]) << index / 4;
        ASSERT_EQ(back[index + 2], shown[index + 2]) << index / 4;
    }
}

} // namespace
