// Pixel tests of the Direct3D 8 stand-in: each draws with Direct3D's rules
// and checks the back buffer read back, so a wrong OpenGL mapping shows.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/render/SharedD3D8DeviceTest.h"

using TestSupport::ColoredVertex;
using TestSupport::Pixel;

namespace
{

// Texel bytes B, G, R, A of an A8R8G8B8 texture.
std::vector<std::uint8_t> Texels(std::initializer_list<DWORD> argb)
{
    std::vector<std::uint8_t> bytes;
    for (DWORD color : argb)
    {
        // The low byte goes first, so 0xFFFF0000 becomes 00 00 FF FF, which is blue, green, red
        // and alpha in the order an A8R8G8B8 DWORD has in little-endian memory.
        bytes.push_back(static_cast<std::uint8_t>(color));
        bytes.push_back(static_cast<std::uint8_t>(color >> 8));
        bytes.push_back(static_cast<std::uint8_t>(color >> 16));
        bytes.push_back(static_cast<std::uint8_t>(color >> 24));
    }
    return bytes;
}

// Builds count identical texels, count * 4 bytes in all; callers pass side * side to fill one
// whole mip level with a single colour.
std::vector<std::uint8_t> Solid(UINT count, DWORD argb)
{
    std::vector<std::uint8_t> bytes;
    for (UINT index = 0; index < count; ++index)
    {
        const auto texel = Texels({argb});
        bytes.insert(bytes.end(), texel.begin(), texel.end());
    }
    return bytes;
}

// With the default tolerance of 0 each channel must match exactly; alpha is never compared, so the
// format of the back buffer's fourth byte does not matter.
void ExpectRgb(const Pixel& pixel, int r, int g, int b, int tolerance = 0)
{
    EXPECT_NEAR(r, pixel.r, tolerance);
    EXPECT_NEAR(g, pixel.g, tolerance);
    EXPECT_NEAR(b, pixel.b, tolerance);
}

// Every test here shares one device. SetUp turns on a pixel-space projection, turns off lighting
// and culling, clears to opaque black and opens a scene, so each draw lands on known pixels over a
// known background. TearDown closes the scene and turns state caching back on.
class Direct3DDevice8Pixels : public TestSupport::SharedD3D8DeviceTest
{
protected:
    void SetUp() override
    {
        SharedD3D8DeviceTest::SetUp();
        // If the base SetUp failed, the device may not be usable, so the fixture's own device
        // calls are skipped.
        if (HasFatalFailure())
        {
            return;
        }
        m_test.UsePixelProjection();
        m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // An opaque black target gives blending tests a known destination of zero.
        Clear(0xFF000000);
        // The scene stays open for the whole test; TearDown closes it.
        ASSERT_EQ(D3D_OK, m_device->BeginScene());
    }

    void TearDown() override
    {
        // The device can be null when the base SetUp failed, and then there is no scene to close.
        if (m_device != nullptr)
        {
            m_device->EndScene();
        }
        // One test here turns caching off. Turning it back on keeps that from carrying over into
        // later tests on the shared device.
        compat::SetD3D8StateCaching(true);
    }

    void Clear(DWORD color)
    {
        // Depth is cleared to 1.0, the far end, and stencil to 0. The depth tests below rely on
        // the first, and the equal-to-zero stencil tests rely on the second.
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, color,
                        1.0f, 0);
    }

    void PointFilter(DWORD stage = 0)
    {
        // MIPFILTER NONE samples level 0 alone. Drawing one texel over several pixels then gives
        // flat, unblended blocks.
        m_device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        m_device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_POINT);
        m_device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    }

    void LinearFilter(DWORD stage = 0)
    {
        m_device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        m_device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        m_device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    }
};

TEST_F(Direct3DDevice8Pixels, ClearFillsTheWholeTargetWithTheExactColour)
{
    Clear(0xFF336699);
    m_test.ReadBack();
    // The read-back target is 64 x 64 pixels at 4 bytes each.
    ASSERT_EQ(64u * 64u * 4u, m_test.Pixels().size());
    for (UINT y = 0; y < 64; ++y)
    {
        for (UINT x = 0; x < 64; ++x)
        {
            const Pixel pixel = m_test.At(x, y);
            // 0x33, 0x66 and 0x99 are 51, 102 and 153. The exact match rules out any loss of
            // precision in the clear colour.
            ASSERT_EQ(51, pixel.r) << x << "," << y;
            ASSERT_EQ(102, pixel.g);
            ASSERT_EQ(153, pixel.b);
        }
    }
}

// Direct3D puts pixel centres on integer coordinates. The 8-pixel quad spans u from 1/16 to 1 +
// 1/16, so pixel 8 + 3 samples u = 3/8 + 1/16 = 7/16, the centre of texel 3. Only exact texel
// centres make linear filtering return the pure black or white of the checkerboard; a half-pixel
// error would give greys.
TEST_F(Direct3DDevice8Pixels, HalfTexelShiftReproducesTexelsExactlyUnderLinearFiltering)
{
    std::vector<DWORD> checker;
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            // An 8 x 8 checkerboard: a texel is white where x + y is odd and black where it is
            // even.
            checker.push_back(((x + y) & 1) != 0 ? 0xFFFFFFFF : 0xFF000000);
        }
    }
    std::vector<std::uint8_t> bytes;
    for (DWORD color : checker)
    {
        const auto texel = Texels({color});
        bytes.insert(bytes.end(), texel.begin(), texel.end());
    }
    IDirect3DTexture8* texture = m_test.MakeTexture(8, 8, D3DFMT_A8R8G8B8, {bytes});
    ASSERT_NE(nullptr, texture);
    m_device->SetTexture(0, texture);
    LinearFilter();
    // 0.5 / 8 = 0.0625 is half of one texel of the 8-wide texture.
    const float shift = 0.5f / 8.0f;
    m_test.DrawQuad(8, 8, 16, 16, 0xFFFFFFFF, shift, shift, 1 + shift, 1 + shift);
    m_test.ReadBack();
    for (UINT y = 0; y < 8; ++y)
    {
        for (UINT x = 0; x < 8; ++x)
        {
            SCOPED_TRACE(testing::Message() << "texel " << x << "," << y);
            const int expected = ((x + y) & 1) != 0 ? 255 : 0;
            ExpectRgb(m_test.At(8 + x, 8 + y), expected, expected, expected);
        }
    }
    texture->Release();
}

TEST_F(Direct3DDevice8Pixels, IntegerQuadCoversExactlyItsPixelsAndSharedEdgesOnce)
{
    // The corners 2 and 5 cover only pixels 2, 3 and 4 in each direction. Coverage is half-open,
    // so the right and bottom edges stay out.
    m_test.DrawQuad(2, 2, 5, 5, 0xFFFFFFFF);
    m_test.ReadBack();
    for (UINT y = 0; y < 8; ++y)
    {
        for (UINT x = 0; x < 8; ++x)
        {
            const bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
            EXPECT_EQ(inside ? 255 : 0, m_test.At(x, y).g) << x << "," << y;
        }
    }

    Clear(0xFF000000);
    // Additive blending exposes any double coverage. Each 0x80 quad adds 128, so a pixel drawn
    // twice would saturate at 255, and a pixel missed would stay 0.
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    m_test.DrawQuad(0, 0, 8, 8, 0xFF808080);
    // The three quads meet along x = 8 and y = 8; pixels on those shared edges must be covered by
    // exactly one quad.
    m_test.DrawQuad(8, 0, 16, 8, 0xFF808080);
    m_test.DrawQuad(0, 8, 16, 16, 0xFF808080);
    m_test.ReadBack();
    for (UINT y = 0; y < 16; ++y)
    {
        for (UINT x = 0; x < 16; ++x)
        {
            ASSERT_EQ(128, m_test.At(x, y).r) << x << "," << y;
        }
    }
}

TEST_F(Direct3DDevice8Pixels, TextureRowZeroIsDrawnAtTheTopAndReadBackFirst)
{
    // Row 0 is red and row 1 is blue. Under point filtering, the 64-pixel quad puts row 0 on y
    // 0..31 and row 1 on y 32..63.
    IDirect3DTexture8* texture = m_test.MakeTexture(
        2, 2, D3DFMT_A8R8G8B8, {Texels({0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF})});
    ASSERT_NE(nullptr, texture);
    m_device->SetTexture(0, texture);
    PointFilter();
    m_test.DrawQuad(0, 0, 64, 64, 0xFFFFFFFF);
    m_test.ReadBack();
    ExpectRgb(m_test.At(10, 0), 255, 0, 0);
    ExpectRgb(m_test.At(10, 31), 255, 0, 0);
    ExpectRgb(m_test.At(10, 32), 0, 0, 255);
    ExpectRgb(m_test.At(10, 63), 0, 0, 255);
    texture->Release();
}

TEST_F(Direct3DDevice8Pixels, ColoursKeepTheirByteOrder)
{
    // No texture is bound yet, so the quad shows its own vertex colour, 0x11, 0x22, 0x33.
    m_test.DrawQuad(0, 0, 4, 4, 0xFF112233);

    // The bytes are stored B, G, R, A, so this texel reads back as R 0x30, G 0x20, B 0x10; a wrong
    // byte order would swap red and blue. The white diffuse colour leaves the texel unchanged
    // under the default stage modulation.
    IDirect3DTexture8* argb = m_test.MakeTexture(1, 1, D3DFMT_A8R8G8B8, {{0x10, 0x20, 0x30, 0xFF}});
    m_device->SetTexture(0, argb);
    m_test.DrawQuad(4, 0, 8, 4, 0xFFFFFFFF);

    // X8R8G8B8 ignores the fourth byte: alpha blending still draws it opaque.
    IDirect3DTexture8* xrgb = m_test.MakeTexture(1, 1, D3DFMT_X8R8G8B8, {{0x40, 0x50, 0x60, 0}});
    m_device->SetTexture(0, xrgb);
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    m_test.DrawQuad(8, 0, 12, 4, 0xFFFFFFFF);
    m_test.ReadBack();
    ExpectRgb(m_test.At(1, 1), 0x11, 0x22, 0x33);
    ExpectRgb(m_test.At(5, 1), 0x30, 0x20, 0x10);
    ExpectRgb(m_test.At(9, 1), 0x60, 0x50, 0x40);
    argb->Release();
    xrgb->Release();
}

TEST_F(Direct3DDevice8Pixels, BlendFactorsFollowDirect3DFormulas)
{
    // The channels are R 0xC0, G 0x80, B 0x40 and alpha 0x80, so sa is 128/255, about 0.502.
    const DWORD source = 0x80C08040; // alpha 128
    const DWORD destination = 0xFF204060;
    const double sa = 128 / 255.0;
    const double da = 1.0; // the X8R8G8B8 back buffer has no alpha: it reads as 1
    const std::array<double, 3> s = {0xC0 / 255.0, 0x80 / 255.0, 0x40 / 255.0};
    const std::array<double, 3> d = {0x20 / 255.0, 0x40 / 255.0, 0x60 / 255.0};
    // Computes Direct3D's blend factor for one channel. The loop below runs D3DBLEND_ZERO through
    // D3DBLEND_SRCALPHASAT, so the default case receives only SRCALPHASAT, min(sa, 1 - da). With
    // da = 1 that is 0.
    auto factor = [&](DWORD blend, int channel) -> double
    {
        switch (blend)
        {
        case D3DBLEND_ZERO:
            return 0;
        case D3DBLEND_ONE:
            return 1;
        case D3DBLEND_SRCCOLOR:
            return s[channel];
        case D3DBLEND_INVSRCCOLOR:
            return 1 - s[channel];
        case D3DBLEND_SRCALPHA:
            return sa;
        case D3DBLEND_INVSRCALPHA:
            return 1 - sa;
        case D3DBLEND_DESTALPHA:
            return da;
        case D3DBLEND_INVDESTALPHA:
            return 1 - da;
        case D3DBLEND_DESTCOLOR:
            return d[channel];
        case D3DBLEND_INVDESTCOLOR:
            return 1 - d[channel];
        default:
            return std::min(sa, 1 - da);
        }
    };
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // Each factor is tried first as the source factor, with the destination factor ZERO, and then
    // as the destination factor, with the source factor ONE. This isolates that factor in one term
    // of the sum.
    for (int asDestination = 0; asDestination < 2; ++asDestination)
    {
        for (DWORD blend = D3DBLEND_ZERO; blend <= D3DBLEND_SRCALPHASAT; ++blend)
        {
            SCOPED_TRACE(testing::Message()
                         << (asDestination != 0 ? "destination " : "source ") << blend);
            const DWORD sourceBlend = asDestination != 0 ? D3DBLEND_ONE : blend;
            const DWORD destinationBlend = asDestination != 0 ? blend : D3DBLEND_ZERO;
            // The target is cleared to the destination colour before every case, so each case
            // blends over the same pixels.
            Clear(destination);
            m_device->SetRenderState(D3DRS_SRCBLEND, sourceBlend);
            m_device->SetRenderState(D3DRS_DESTBLEND, destinationBlend);
            m_test.DrawQuad(0, 0, 4, 4, source);
            m_test.ReadBack();
            std::array<int, 3> expected{};
            for (int channel = 0; channel < 3; ++channel)
            {
                // Worked case: source factor SRCALPHA on red gives 0.753 * 0.502 = 0.378, and
                // 0.378 * 255 rounds to 96. Destination factor INVSRCCOLOR with source ONE gives
                // 192 + 32 * (63/255), about 199.9, which rounds to 200.
                const double value = s[channel] * factor(sourceBlend, channel) +
                                     d[channel] * factor(destinationBlend, channel);
                // The clamp to 0..1 matches an 8-bit target, which saturates. The tolerance of 1
                // allows for rounding in the blend unit.
                expected[channel] =
                    static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
            }
            ExpectRgb(m_test.At(1, 1), expected[0], expected[1], expected[2], 1);
        }
    }
}

TEST_F(Direct3DDevice8Pixels, StagesModulateTextureDiffuseAndPassAlphaThrough)
{
    // The engine's stage set-up: stage 0 modulates colour and alpha, stage 1
    // modulates colour only and has alpha disabled.
    for (DWORD stage = 0; stage < 2; ++stage)
    {
        // COLORARG1 and COLORARG2 keep Direct3D's defaults, the texture and the current colour. So
        // stage 1 multiplies stage 0's result by its own texel.
        m_device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
        m_device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        m_device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        m_device->SetTextureStageState(stage, D3DTSS_ALPHAOP,
                                       stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE);
        m_device->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, 0);
        PointFilter(stage);
    }
    // The first texel is A 0xFF, R 0x80, G 0x80, B 0xFF. The second has alpha 0, which would make
    // the quad vanish if stage 1's disabled alpha operation were not honoured.
    IDirect3DTexture8* first = m_test.MakeTexture(1, 1, D3DFMT_A8R8G8B8, {Texels({0xFF8080FF})});
    IDirect3DTexture8* second = m_test.MakeTexture(1, 1, D3DFMT_A8R8G8B8, {Texels({0x00FF8080})});
    m_device->SetTexture(0, first);
    m_device->SetTexture(1, nullptr);
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Stage 1 without a texture changes nothing.
    m_test.DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    // With the second texel (R 0xFF, G 0x80, B 0x80) bound, stage 1 gives R 0x80 * 1 = 0x80, G
    // 0x80 * 0x80/255 = 0x40 and B 0xFF * 0x80/255 = 0x80. That is the middle expectation below.
    m_device->SetTexture(1, second);
    m_test.DrawQuad(4, 0, 8, 4, 0xFFFFFFFF);
    // Diffuse alpha 0x80 halves the result over black.
    m_test.DrawQuad(8, 0, 12, 4, 0x80FFFFFF);
    m_test.ReadBack();
    // The tolerance of 1 covers the rounding of products such as 0x80 * 0x80 / 255.
    ExpectRgb(m_test.At(1, 1), 0x80, 0x80, 0xFF, 1);
    ExpectRgb(m_test.At(5, 1), 0x80, 0x40, 0x80, 1);
    ExpectRgb(m_test.At(9, 1), 0x40, 0x20, 0x40, 1);
    m_device->SetTexture(1, nullptr);
    first->Release();
    second->Release();
}

TEST_F(Direct3DDevice8Pixels, BlendingGivesTheTexelOnlyWhereSourceAlphaIsOne)
{
    struct Case
    {
        // Each case holds the texel's format, the texel itself, the vertex colour and the expected
        // blended RGB.
        D3DFORMAT format;
        DWORD texel;
        DWORD diffuse;
        std::array<int, 3> rgb;
    };
    // Over 0x204060 with SRCALPHA / INVSRCALPHA; an X8R8G8B8 texel's alpha
    // byte is ignored.
    const Case cases[] = {
        {D3DFMT_X8R8G8B8, 0x00C08040, 0xFFFFFFFF, {0xC0, 0x80, 0x40}},
        {D3DFMT_X8R8G8B8, 0x00C08040, 0x80FFFFFF, {0x70, 0x60, 0x50}},
        {D3DFMT_A8R8G8B8, 0x80C08040, 0xFFFFFFFF, {0x70, 0x60, 0x50}},
        {D3DFMT_A8R8G8B8, 0xFFC08040, 0xFFFFFFFF, {0xC0, 0x80, 0x40}},
        {D3DFMT_A8R8G8B8, 0xFFC08040, 0x80FFFFFF, {0x70, 0x60, 0x50}},
    };
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    PointFilter();
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Worked case for alpha 0x80 over 0x204060: red 0xC0 * 0.5 + 0x20 * 0.5 = 96 + 16 = 0x70,
    // green 64 + 32 = 0x60, blue 32 + 48 = 0x50. For X8R8G8B8 the texel's alpha counts as 1, so
    // only the diffuse alpha reduces it.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << test.texel << " " << test.diffuse);
        IDirect3DTexture8* texture = m_test.MakeTexture(1, 1, test.format, {Texels({test.texel})});
        m_device->SetTexture(0, texture);
        Clear(0xFF204060);
        m_test.DrawQuad(0, 0, 4, 4, test.diffuse);
        m_test.ReadBack();
        // Fully opaque cases, recognised by red 0xC0, must be exact. Alpha 0x80 is 128/255, not
        // exactly one half, so those cases allow 1.
        ExpectRgb(m_test.At(1, 1), test.rgb[0], test.rgb[1], test.rgb[2],
                  test.rgb[0] == 0xC0 ? 0 : 1);
        m_device->SetTexture(0, nullptr);
        texture->Release();
    }
}

TEST_F(Direct3DDevice8Pixels, PointAndMipFilteringPickTheRightTexels)
{
    // 2 x 2 texels on an 8 x 8 quad give 4 x 4 pixels per texel: red top left, green top right,
    // blue bottom left, white bottom right.
    IDirect3DTexture8* small = m_test.MakeTexture(
        2, 2, D3DFMT_A8R8G8B8, {Texels({0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF})});
    m_device->SetTexture(0, small);
    PointFilter();
    m_test.DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);

    // A chain of levels in distinct colours: a 64 x 64 texture drawn at
    // 16 x 16 shows level 2.
    const std::array<DWORD, 7> levelColors = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                              0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF};
    std::vector<std::vector<std::uint8_t>> levels;
    for (UINT level = 0; level < 7; ++level)
    {
        // The sides run 64, 32, 16, 8, 4, 2 and 1, seven levels that each get their own colour
        // from levelColors.
        const UINT side = 64u >> level;
        levels.push_back(Solid(side * side, levelColors[level]));
    }
    // The trailing 0 here is expected to produce the full chain of seven levels, as the check
    // below requires.
    IDirect3DTexture8* chain = m_test.MakeTexture(64, 64, D3DFMT_A8R8G8B8, levels, 0);
    ASSERT_NE(nullptr, chain);
    EXPECT_EQ(7u, chain->GetLevelCount());
    m_device->SetTexture(0, chain);
    m_device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    m_device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    m_device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    // 64 texels over 16 pixels shrink by 4 = 2^2, so point mip selection picks level 2, which is
    // blue, 0xFF0000FF.
    m_test.DrawQuad(16, 16, 32, 32, 0xFFFFFFFF);

    // A one-level texture under a mip filter is still complete.
    IDirect3DTexture8* single = m_test.MakeTexture(1, 1, D3DFMT_A8R8G8B8, {Texels({0xFF804020})});
    m_device->SetTexture(0, single);
    // A linear mip filter on a one-level texture must still sample that level; the quad must not
    // come out black.
    m_device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    m_test.DrawQuad(40, 40, 44, 44, 0xFFFFFFFF);
    m_test.ReadBack();

    ExpectRgb(m_test.At(0, 0), 255, 0, 0);
    ExpectRgb(m_test.At(3, 3), 255, 0, 0);
    ExpectRgb(m_test.At(4, 0), 0, 255, 0);
    ExpectRgb(m_test.At(3, 4), 0, 0, 255);
    ExpectRgb(m_test.At(7, 7), 255, 255, 255);
    ExpectRgb(m_test.At(20, 20), 0, 0, 255);
    ExpectRgb(m_test.At(41, 41), 0x80, 0x40, 0x20);
    small->Release();
    chain->Release();
    single->Release();
}

TEST_F(Direct3DDevice8Pixels, LevelsNeverWrittenDrawAsZeros)
{
    // The white clear lets a quad that failed to draw show up as white, separate from the black of
    // zero texels.
    Clear(0xFFFFFFFF);
    PointFilter();
    // Point mip selection with point min and mag filters, so a reduced draw reads exactly one
    // level.
    m_device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    // Only level 0 of the chain is written; drawn at 16 x 16 it shows level 2.
    IDirect3DTexture8* chain =
        m_test.MakeTexture(64, 64, D3DFMT_A8R8G8B8, {Solid(64 * 64, 0xFFFF0000)}, 0);
    // Nothing written, and written only after a draw has used it.
    IDirect3DTexture8* empty = m_test.MakeTexture(4, 4, D3DFMT_DXT1, {});
    IDirect3DTexture8* late = m_test.MakeTexture(4, 4, D3DFMT_A8R8G8B8, {});
    ASSERT_NE(nullptr, chain);
    ASSERT_NE(nullptr, empty);
    ASSERT_NE(nullptr, late);
    m_device->SetTexture(0, chain);
    // 64 texels over 16 pixels selects level 2. That level was never written, so it must sample
    // zeros.
    m_test.DrawQuad(0, 0, 16, 16, 0xFFFFFFFF);
    // This quad is 64 x 64 pixels, a 1:1 ratio, so it samples level 0, which is red. The part
    // beyond x = 63 falls outside the 64-pixel target.
    m_test.DrawQuad(16, 0, 80, 64, 0xFFFFFFFF);
    m_device->SetTexture(0, empty);
    m_test.DrawQuad(0, 16, 4, 20, 0xFFFFFFFF);
    m_device->SetTexture(0, late);
    // This draw uses late before anything is written to it; its result must stay black even after
    // the write below.
    m_test.DrawQuad(8, 16, 12, 20, 0xFFFFFFFF);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(D3D_OK, late->LockRect(0, &locked, nullptr, 0));
    const auto green = Solid(16, 0xFF00FF00);
    // The 16 green texels are copied as one run of 64 bytes, laid out as rows of 4 x 4 bytes.
    std::copy(green.begin(), green.end(), static_cast<std::uint8_t*>(locked.pBits));
    late->UnlockRect(0);
    // Only draws made after the unlock may show the new green.
    m_test.DrawQuad(12, 16, 16, 20, 0xFFFFFFFF);
    m_test.ReadBack();

    struct Expected
    {
        UINT x, y;
        int r, g;
    };
    // Unwritten level 2, level 0, the empty DXT1, late before and after its write.
    for (const Expected& pixel :
         {Expected{5, 5, 0, 0}, Expected{20, 5, 255, 0}, Expected{2, 18, 0, 0},
          Expected{9, 18, 0, 0}, Expected{13, 18, 0, 255}})
    {
        SCOPED_TRACE(testing::Message() << pixel.x << "," << pixel.y);
        ExpectRgb(m_test.At(pixel.x, pixel.y), pixel.r, pixel.g, 0);
    }
    // Each of the three textures is released.
    for (IDirect3DTexture8* texture : {chain, empty, late})
        texture->Release();
}

TEST_F(Direct3DDevice8Pixels, AnisotropyOnlyActsWithAnAnisotropicFilter)
{
    std::vector<std::uint8_t> pattern;
    for (UINT index = 0; index < 64 * 64; ++index)
    {
        // Each texel of level 0 gets a colour that varies with its index, so any change in how
        // texels are picked or filtered changes the picture.
        const auto texel = Texels({(index * 2654435761u) | 0xFF000000u});
        pattern.insert(pattern.end(), texel.begin(), texel.end());
    }
    std::vector<std::vector<std::uint8_t>> levels = {pattern};
    // The sides run 32, 16, 8, 4, 2 and 1; halving 1 gives 0 and ends the loop. The 0xFF808080 +
    // side term differs in blue per level, e.g. 0xFF8080A0 for side 32.
    for (UINT side = 32; side >= 1; side /= 2)
    {
        levels.push_back(Solid(side * side, 0xFF808080 + side));
    }
    IDirect3DTexture8* texture = m_test.MakeTexture(64, 64, D3DFMT_A8R8G8B8, levels, 0);
    m_device->SetTexture(0, texture);
    m_device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    m_device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    m_device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    std::vector<std::vector<BYTE>> pictures;
    for (DWORD anisotropy : {1u, 16u})
    {
        m_device->SetTextureStageState(0, D3DTSS_MAXANISOTROPY, anisotropy);
        Clear(0xFF000000);
        // An 8 x 64 quad squeezes u eightfold while v stays 1:1. This is the case where an
        // anisotropic filter would change the result, but the min filter here is plain linear.
        m_test.DrawQuad(0, 0, 8, 64, 0xFFFFFFFF);
        m_test.ReadBack();
        pictures.push_back(m_test.Pixels());
    }
    // Under a linear min filter, MAXANISOTROPY 1 and 16 must give byte-identical frames.
    EXPECT_EQ(pictures[0], pictures[1]);
    texture->Release();
}

TEST_F(Direct3DDevice8Pixels, WrapRepeatsAndClampStretchesTheEdges)
{
    IDirect3DTexture8* texture =
        m_test.MakeTexture(2, 1, D3DFMT_A8R8G8B8, {Texels({0xFFFF0000, 0xFF0000FF})});
    m_device->SetTexture(0, texture);
    PointFilter();
    // u runs from -1 to 2 over 12 pixels, 4 pixels per unit of u and 2 per texel. Under the
    // default wrap mode, x = 0 samples u = -1, which wraps to 0 and is red, and x = 2 samples u =
    // -0.5, which wraps to 0.5 and is blue.
    m_test.DrawQuad(0, 0, 12, 1, 0xFFFFFFFF, -1, 0, 2, 1);
    m_device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    m_device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    // Under clamp, u = -1 + x / 4 stays below 0.5, and so red, for x = 0..5. It reaches texel 1,
    // blue, at x = 6.
    m_test.DrawQuad(0, 1, 12, 2, 0xFFFFFFFF, -1, 0, 2, 1);
    LinearFilter();
    // Linear clamp filtering of the same span checks that the end texels stay pure at both edges.
    m_test.DrawQuad(0, 2, 12, 3, 0xFFFFFFFF, -1, 0, 2, 1);
    m_test.ReadBack();
    for (UINT x = 0; x < 12; ++x)
    {
        SCOPED_TRACE(x);
        const bool wrapRed = (x % 4) < 2;
        ExpectRgb(m_test.At(x, 0), wrapRed ? 255 : 0, 0, wrapRed ? 0 : 255);
        const bool clampRed = x < 6;
        ExpectRgb(m_test.At(x, 1), clampRed ? 255 : 0, 0, clampRed ? 0 : 255);
    }
    // Never blended with a border colour.
    ExpectRgb(m_test.At(0, 2), 255, 0, 0);
    ExpectRgb(m_test.At(11, 2), 0, 0, 255);
    texture->Release();
}

TEST_F(Direct3DDevice8Pixels, TextureTransformSelectsOneCellOfANet)
{
    // A 4 x 2 net, one texel per cell.
    IDirect3DTexture8* texture =
        m_test.MakeTexture(4, 2, D3DFMT_A8R8G8B8,
                           {Texels({0xFF000010, 0xFF000020, 0xFF000030, 0xFF000040, 0xFF000050,
                                    0xFF00FF00, 0xFF000070, 0xFF000080})});
    m_device->SetTexture(0, texture);
    PointFilter();
    // COUNT2 applies the texture matrix to two coordinates. The third row of the matrix acts as
    // the translation for 2D coordinates.
    m_device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    // u' = 0.25u + 0.25 and v' = 0.5v + 0.5 map the quad's 0..1 into u 0.25..0.5 and v 0.5..1.
    // That is column 1 of row 1, texel 4 + 1 = 5, the only green one.
    D3DMATRIX matrix{};
    matrix._11 = 0.25f;
    matrix._22 = 0.5f;
    matrix._31 = 0.25f;
    matrix._32 = 0.5f;
    matrix._33 = 1.0f;
    matrix._44 = 1.0f;
    m_device->SetTransform(D3DTS_TEXTURE0, &matrix);
    m_test.DrawQuad(0, 0, 16, 16, 0xFFFFFFFF);
    m_test.ReadBack();
    // The sample points x, y = 0, 5, 10 and 15 span the whole quad, including both edges.
    for (UINT y = 0; y < 16; y += 5)
    {
        for (UINT x = 0; x < 16; x += 5)
        {
            ExpectRgb(m_test.At(x, y), 0, 255, 0);
        }
    }
    texture->Release();
}

TEST_F(Direct3DDevice8Pixels, CullModesFollowScreenWinding)
{
    // Clockwise as seen on screen (y down).
    const std::vector<ColoredVertex> clockwise = {{0, 0, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                                  {16, 0, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                                  {0, 16, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0}};
    // D3DCULL_CW removes the clockwise triangle; CCW and NONE keep it.
    const std::array<std::pair<DWORD, bool>, 3> cases = {
        {{D3DCULL_CW, false}, {D3DCULL_CCW, true}, {D3DCULL_NONE, true}}};
    for (const auto& [cull, drawn] : cases)
    {
        SCOPED_TRACE(cull);
        Clear(0xFF000000);
        m_device->SetRenderState(D3DRS_CULLMODE, cull);
        m_test.DrawTriangles(clockwise);
        m_test.ReadBack();
        // Pixel (2, 2) lies inside the triangle's right angle at the origin.
        EXPECT_EQ(drawn ? 255 : 0, m_test.At(2, 2).r);
    }
}

TEST_F(Direct3DDevice8Pixels, DepthUsesLessOrEqualAndDirect3DClipRange)
{
    m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // Depth was cleared to 1.0, so the 0.3 quad passes. The 0.6 quad then fails against 0.3 under
    // Direct3D's default LESSEQUAL.
    m_test.DrawQuad(0, 0, 8, 8, 0xFFFF0000, 0, 0, 1, 1, 0.3f);
    m_test.DrawQuad(0, 0, 8, 8, 0xFF00FF00, 0, 0, 1, 1, 0.6f); // farther: hidden
    m_test.DrawQuad(8, 0, 16, 8, 0xFFFF0000, 0, 0, 1, 1, 0.3f);
    m_test.DrawQuad(8, 0, 16, 8, 0xFF0000FF, 0, 0, 1, 1, 0.3f);   // equal: passes
    // Direct3D clips z outside 0..1, so z = -0.1 draws nothing and the pixel stays black. A -1..1
    // clip range would have let it through.
    m_test.DrawQuad(16, 0, 24, 8, 0xFFFFFFFF, 0, 0, 1, 1, -0.1f); // before the near plane
    // Without depth writes the buffer keeps 0.3.
    m_device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // With writes off, neither 0.3 nor 0.2 is stored and depth stays at the cleared 1.0. The cyan
    // quad at 0.25 then passes; had 0.2 been written, it would fail and yellow would show.
    m_test.DrawQuad(24, 0, 32, 8, 0xFFFF0000, 0, 0, 1, 1, 0.3f);
    m_test.DrawQuad(24, 0, 32, 8, 0xFFFFFF00, 0, 0, 1, 1, 0.2f);
    m_device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    m_test.DrawQuad(24, 0, 32, 8, 0xFF00FFFF, 0, 0, 1, 1, 0.25f);
    m_test.ReadBack();
    ExpectRgb(m_test.At(4, 4), 255, 0, 0);
    ExpectRgb(m_test.At(12, 4), 0, 0, 255);
    ExpectRgb(m_test.At(20, 4), 0, 0, 0);
    ExpectRgb(m_test.At(28, 4), 0, 255, 255);

    // A clear resets depth even while depth writes are off.
    m_device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // Before this clear the depth at (4, 4) is 0.3, which would reject the 0.9 quad. Seeing white
    // proves the clear reset depth to 1.0.
    Clear(0xFF000000);
    m_test.DrawQuad(0, 0, 8, 8, 0xFFFFFFFF, 0, 0, 1, 1, 0.9f);
    m_test.ReadBack();
    ExpectRgb(m_test.At(4, 4), 255, 255, 255);
}

TEST_F(Direct3DDevice8Pixels, StencilEqualZeroWithIncrementDrawsEachPixelOnce)
{
    m_device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    // Stencil was cleared to 0. The first quad passes the equal-to-zero test and raises its pixels
    // to 1, so the second quad fails where the two overlap, x 4..7.
    m_device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    m_device->SetRenderState(D3DRS_STENCILREF, 0);
    m_device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
    m_test.DrawQuad(0, 0, 8, 8, 0xFFFF0000);
    m_test.DrawQuad(4, 0, 12, 8, 0xFF00FF00);
    m_test.ReadBack();
    ExpectRgb(m_test.At(6, 4), 255, 0, 0);
    ExpectRgb(m_test.At(10, 4), 0, 255, 0);
}

TEST_F(Direct3DDevice8Pixels, LightingUsesLightsAmbientAndMaterial)
{
    struct PlainVertex
    {
        float x, y, z, nx, ny, nz, u, v;
    };
    // The vertex format has normals but no colour, so lit colour comes only from the material and
    // the lights.
    auto drawPlain = [&](float x0, float x1)
    {
        const std::vector<PlainVertex> vertices = {{x0, 0, 0.5f, 0, 0, -1, 0, 0},
                                                   {x1, 0, 0.5f, 0, 0, -1, 0, 0},
                                                   {x1, 8, 0.5f, 0, 0, -1, 0, 0},
                                                   {x0, 8, 0.5f, 0, 0, -1, 0, 0}};
        const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
        m_device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
        m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16,
                                         vertices.data(), sizeof(PlainVertex));
    };
    D3DMATERIAL8 material{};
    material.Diffuse = {1, 1, 1, 1};
    material.Ambient = {1, 1, 1, 1};
    m_device->SetMaterial(&material);
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {0.5f, 0.5f, 0.5f, 1};
    light.Direction = {0, 0.6f, 0.8f};
    m_device->SetLight(0, &light);
    m_device->LightEnable(0, TRUE);
    m_device->SetRenderState(D3DRS_LIGHTING, TRUE);
    // Direct3D lights with -L·N. With L = (0, 0.6, 0.8) and N = (0, 0, -1) that is 0.8, and 0.5 *
    // 0.8 = 0.4 of 255 is 102. The default global ambient is 0.
    drawPlain(0, 8); // N.L = 0.8: 0.4 of full
    m_device->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
    // Material ambient 1 times the global ambient 0x40 adds 64, so 102 + 64 = 166.
    drawPlain(8, 16); // plus the global ambient
    m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_test.DrawQuad(16, 0, 24, 8, 0xFF102030); // unlit: the vertex colour
    m_test.ReadBack();
    // The tolerance of 2 covers rounding between a float light computation and 8-bit output.
    ExpectRgb(m_test.At(4, 4), 102, 102, 102, 2);
    ExpectRgb(m_test.At(12, 4), 166, 166, 166, 2);
    ExpectRgb(m_test.At(20, 4), 0x10, 0x20, 0x30);
}

// CPU decoding of one DXT colour block with Direct3D's rules.
std::array<std::array<int, 4>, 16> DecodeColorBlock(const std::uint8_t* block, bool dxt1)
{
    // Both endpoints are RGB565 stored little-endian. The next four bytes hold the 2-bit codes,
    // one byte per row, lowest bits first.
    const int c0 = block[0] | (block[1] << 8);
    const int c1 = block[2] | (block[3] << 8);
    auto expand = [](int color)
    {
        // Widens 5 and 6 bits to 8 by repeating the top bits in the low bits, so 31 becomes 248 |
        // 7 = 255 and r = 16 becomes 128 | 4 = 132.
        const int r = (color >> 11) & 31;
        const int g = (color >> 5) & 63;
        const int b = color & 31;
        return std::array<int, 4>{(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2),
                                  255};
    };
    std::array<std::array<int, 4>, 4> palette{};
    palette[0] = expand(c0);
    palette[1] = expand(c1);
    for (int channel = 0; channel < 3; ++channel)
    {
        // In four-colour mode (every non-DXT1 block, and DXT1 whenever c0 > c1), the two middle
        // entries sit at 1/3 and 2/3 between the endpoints, truncated; 2 * 255 + 0 gives 170.
        // Otherwise entry 2 is the midpoint and entry 3 is black.
        if (!dxt1 || c0 > c1)
        {
            palette[2][channel] = (2 * palette[0][channel] + palette[1][channel]) / 3;
            palette[3][channel] = (palette[0][channel] + 2 * palette[1][channel]) / 3;
        }
        else
        {
            palette[2][channel] = (palette[0][channel] + palette[1][channel]) / 2;
            palette[3][channel] = 0;
        }
    }
    palette[2][3] = 255;
    // Entry 3 is transparent only in DXT1's three-colour mode; every other entry is opaque.
    palette[3][3] = dxt1 && c0 <= c1 ? 0 : 255;
    std::array<std::array<int, 4>, 16> texels{};
    for (int index = 0; index < 16; ++index)
    {
        // index / 4 picks the row byte and 2 * (index % 4) the bit pair, so a row byte 0b00000110
        // gives codes 2, 1, 0 and 0.
        const int code = (block[4 + index / 4] >> (2 * (index % 4))) & 3;
        texels[index] = palette[code];
    }
    return texels;
}

TEST_F(Direct3DDevice8Pixels, DxtBlocksMatchACpuDecoding)
{
    struct Case
    {
        D3DFORMAT format;
        std::vector<std::uint8_t> block;
    };
    const std::vector<Case> cases = {
        // DXT1, four colours: red to blue.
        {D3DFMT_DXT1, {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0x1B, 0x1B}},
        // DXT1, three colours: index 3 is transparent black.
        {D3DFMT_DXT1, {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xFF, 0x1B, 0x00}},
        // DXT3: explicit alpha 0xF and 0x0 alternating, green to white.
        {D3DFMT_DXT3,
         {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0xE0, 0x07, 0xFF, 0xFF, 0x00, 0x55, 0xAA,
          0xFF}},
        // DXT5: alpha 255 to 0 by eight steps, every texel index 2 (218).
        {D3DFMT_DXT5,
         {0xFF, 0x00, 0x92, 0x24, 0x49, 0x92, 0x24, 0x49, 0x00, 0xF8, 0x00, 0xF8, 0x00, 0x00, 0x00,
          0x00}},
    };
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    PointFilter();
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << std::hex << testCase.format << " " << static_cast<int>(testCase.block[0]));
        // Each block is drawn 1:1 over grey 128 with SRCALPHA blending, so both colour and alpha
        // affect the pixel.
        Clear(0xFF808080);
        IDirect3DTexture8* texture = m_test.MakeTexture(4, 4, testCase.format, {testCase.block});
        ASSERT_NE(nullptr, texture);
        m_device->SetTexture(0, texture);
        m_test.DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
        m_test.ReadBack();
        const bool dxt1 = testCase.format == D3DFMT_DXT1;
        // DXT3 and DXT5 keep their 8 bytes of alpha first and the colour block after it. Their
        // colour is always decoded in four-colour mode.
        const std::uint8_t* colorBlock = testCase.block.data() + (dxt1 ? 0 : 8);
        const auto texels = DecodeColorBlock(colorBlock, dxt1);
        for (int index = 0; index < 16; ++index)
        {
            int alpha = texels[index][3];
            if (testCase.format == D3DFMT_DXT3)
            {
                // DXT3 packs two 4-bit alphas per byte, low nibble first. nibble * 17 widens 15 to
                // 255.
                const int nibble = (testCase.block[index / 2] >> (4 * (index % 2))) & 0xF;
                alpha = nibble * 17;
            }
            else if (testCase.format == D3DFMT_DXT5)
            {
                // In eight-value mode code 2 weighs the first endpoint 6/7 and the second 1/7; 6 *
                // 255 / 7 truncates to 218.
                alpha = (6 * 255 + 1 * 0) / 7; // every index is 2
            }
            const Pixel pixel =
                m_test.At(static_cast<UINT>(index % 4), static_cast<UINT>(index / 4));
            SCOPED_TRACE(index);
            const double a = alpha / 255.0;
            // The expected pixel is texel * a + 128 * (1 - a), rounded. A transparent-black texel
            // gives 128. The tolerance of 3 allows for decoders that round the interpolated
            // colours differently.
            ExpectRgb(pixel, static_cast<int>(texels[index][0] * a + 128 * (1 - a) + 0.5),
                      static_cast<int>(texels[index][1] * a + 128 * (1 - a) + 0.5),
                      static_cast<int>(texels[index][2] * a + 128 * (1 - a) + 0.5), 3);
        }
        m_device->SetTexture(0, nullptr);
        texture->Release();
    }
}

TEST_F(Direct3DDevice8Pixels, UpdatingOneLevelChangesOnlyDrawsOfThatLevel)
{
    std::vector<std::vector<std::uint8_t>> levels;
    // The sides run 8, 4, 2 and 1, four red levels numbered 0 to 3.
    for (UINT side = 8; side >= 1; side /= 2)
    {
        levels.push_back(Solid(side * side, 0xFFFF0000));
    }
    IDirect3DTexture8* texture = m_test.MakeTexture(8, 8, D3DFMT_A8R8G8B8, levels, 0);
    m_device->SetTexture(0, texture);
    m_device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(D3D_OK, texture->LockRect(2, &locked, nullptr, 0));
    // Level 2 is 2 x 2 texels, so one row is 2 * 4 = 8 bytes. That also lets the 16 bytes below be
    // copied as one run.
    EXPECT_EQ(8, locked.Pitch);
    // Locking a level that is already locked must fail, as must a second unlock and a lock of
    // level 4, which does not exist.
    EXPECT_EQ(D3DERR_INVALIDCALL, texture->LockRect(2, &locked, nullptr, 0));
    const auto green = Solid(4, 0xFF00FF00);
    std::copy(green.begin(), green.end(), static_cast<std::uint8_t*>(locked.pBits));
    ASSERT_EQ(D3D_OK, texture->UnlockRect(2));
    EXPECT_EQ(D3DERR_INVALIDCALL, texture->UnlockRect(2));
    EXPECT_EQ(D3DERR_INVALIDCALL, texture->LockRect(4, &locked, nullptr, 0));

    // An 8 x 8 quad samples level 0, still red. A 2 x 2 quad shrinks 8 texels by 4, selects level
    // 2 and must show the new green.
    m_test.DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    m_test.DrawQuad(16, 0, 18, 2, 0xFFFFFFFF);
    m_test.ReadBack();
    ExpectRgb(m_test.At(3, 3), 255, 0, 0);
    ExpectRgb(m_test.At(16, 0), 0, 255, 0);
    texture->Release();
}

TEST_F(Direct3DDevice8Pixels, RepeatedUploadsStayConsistent)
{
    IDirect3DTexture8* texture = m_test.MakeTexture(512, 256, D3DFMT_X8R8G8B8, {});
    m_device->SetTexture(0, texture);
    PointFilter();
    for (int frame = 0; frame < 100; ++frame)
    {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, 0));
        // Rows are exactly 512 * 4 bytes, so index * 4 walks every texel of the 512 x 256 level
        // without gaps.
        ASSERT_EQ(512 * 4, locked.Pitch);
        auto* bytes = static_cast<std::uint8_t*>(locked.pBits);
        for (int index = 0; index < 512 * 256; ++index)
        {
            // Only the green byte is written, set to the frame number, so the last frame leaves
            // green 99. Red and blue are never written and must read as 0.
            bytes[index * 4 + 1] = static_cast<std::uint8_t>(frame);
        }
        texture->UnlockRect(0);
        // A draw follows every upload, so each frame's copy has to reach the texture before that
        // frame's draw.
        m_test.DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    }
    m_test.ReadBack();
    ExpectRgb(m_test.At(3, 3), 0, 99, 0);
    texture->Release();
}

TEST_F(Direct3DDevice8Pixels, SameFrameTwiceIsByteIdenticalWithAndWithoutStateCaching)
{
    IDirect3DTexture8* texture = m_test.MakeTexture(
        2, 2, D3DFMT_A8R8G8B8, {Texels({0x80FF0000, 0xFF00FF00, 0x400000FF, 0xFFFFFFFF})});
    // Sets every state it uses and draws the same two quads each time. The read-back must not
    // depend on the state the previous call left behind.
    auto frame = [&]
    {
        Clear(0xFF102030);
        m_device->SetTexture(0, texture);
        LinearFilter();
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_test.DrawQuad(3, 5, 60, 50, 0xC0FFFFFF, 0.1f, 0.2f, 0.9f, 0.7f);
        m_device->SetTexture(0, nullptr);
        m_test.DrawQuad(10, 10, 20, 40, 0x80FF8000);
        m_test.ReadBack();
        return m_test.Pixels();
    };
    const auto first = frame();
    EXPECT_EQ(first, frame());
    // With caching off every state call reaches the device, and the frame must still match the
    // cached first run byte for byte.
    compat::SetD3D8StateCaching(false);
    EXPECT_EQ(first, frame());
    texture->Release();
}

// A frame that sets only the projection, the texture and lighting, so the rest
// comes from the device's default states.
std::vector<BYTE> DefaultStateFrame(TestSupport::D3D8TestDevice& test)
{
    // Sets up its own projection, clear and scene, so it works on any test device, not only the
    // shared fixture.
    IDirect3DDevice8* device = test.Device();
    IDirect3DTexture8* texture = test.MakeTexture(
        2, 2, D3DFMT_A8R8G8B8, {Texels({0x80FF0000, 0xFF00FF00, 0x400000FF, 0xFFFFFFFF})});
    test.UsePixelProjection();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF102030,
                  1.0f, 0);
    device->BeginScene();
    device->SetTexture(0, texture);
    // u runs from -0.2 to 1.3, beyond 0..1, so the default addressing mode shows in the result.
    test.DrawQuad(4, 4, 40, 40, 0xFFFFC080, -0.2f, 0, 1.3f, 1, 0.3f);
    // At depth 0.8 this quad overlaps the 0.3 quad, so the default depth states decide which one
    // shows where they meet.
    test.DrawQuad(20, 20, 60, 60, 0x80FFFFFF, 0, 0, 1, 1, 0.8f); // partly behind
    // x runs from 60 down to 44, which reverses the winding, so the default cull mode decides
    // whether the quad appears.
    test.DrawQuad(60, 2, 44, 18, 0xFFFFFFFF);                    // counter-clockwise
    device->SetTexture(0, nullptr);
    device->EndScene();
    test.ReadBack();
    texture->Release();
    return test.Pixels();
}

// A format without stencil may still run stencil tests on the buffer's
// stencil bits; once one has, a depth clear must leave those bits alone.
TEST(Direct3DDevice8DepthClear, KeepsStencilBitsATestHasWritten)
{
    // A 16 x 8 device of its own. Its depth format is changed below, which the shared fixture
    // cannot allow.
    TestSupport::D3D8TestDevice test(16, 8);
    ASSERT_TRUE(test.Ok());
    D3DPRESENT_PARAMETERS parameters = TestSupport::WindowedParameters(test.Window(), 16, 8);
    parameters.AutoDepthStencilFormat = D3DFMT_D24X8;
    IDirect3DDevice8* device = test.Device();
    ASSERT_EQ(D3D_OK, device->Reset(&parameters));
    test.UsePixelProjection();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The clear leaves out D3DCLEAR_STENCIL, since D24X8 declares no stencil.
    ASSERT_EQ(D3D_OK,
              device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0));
    ASSERT_EQ(D3D_OK, device->BeginScene());
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    device->SetRenderState(D3DRS_STENCILREF, 0);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
    // Stencil starts at 0 and the equal-to-zero test with INCR raises x 0..7 to 1.
    test.DrawQuad(0, 0, 8, 8, 0xFFFF0000);
    // A depth-only clear. If it also zeroed stencil, the green quad would pass everywhere and
    // cover the red.
    ASSERT_EQ(D3D_OK, device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0));
    test.DrawQuad(0, 0, 16, 8, 0xFF00FF00);
    device->EndScene();
    test.ReadBack();
    // Red at x 4 shows that the stencil stayed 1 there; green at x 12 shows that the untouched
    // part still passed.
    ExpectRgb(test.At(4, 4), 255, 0, 0);
    ExpectRgb(test.At(12, 4), 0, 255, 0);
}

TEST(Direct3DDevice8Restore, ARestoredDeviceDrawsAsANewOne)
{
    TestSupport::D3D8TestDevice used;
    ASSERT_TRUE(used.Ok());
    IDirect3DDevice8* device = used.Device();
    IDirect3DTexture8* texture = used.MakeTexture(1, 1, D3DFMT_A8R8G8B8, {Texels({0xFF00FFFF})});
    // A translation of 7 along x in both the world and texture matrices. A leftover of either
    // would move the frame's quads or shift their texels.
    D3DMATRIX shifted = TestSupport::Identity();
    shifted._41 = 7.0f;
    device->SetTransform(D3DTS_WORLD, &shifted);
    device->SetTransform(D3DTS_TEXTURE0, &shifted);
    // A texture on stage 1 with COLOROP ADD. If it survived the restore, it would brighten the
    // later frame.
    device->SetTexture(1, texture);
    device->LightEnable(0, TRUE);
    for (auto [state, value] :
         std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>>{{D3DRS_ALPHABLENDENABLE, TRUE},
                                                           {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                                                           {D3DRS_CULLMODE, D3DCULL_NONE},
                                                           {D3DRS_ZFUNC, D3DCMP_ALWAYS},
                                                           {D3DRS_ZWRITEENABLE, FALSE},
                                                           {D3DRS_STENCILENABLE, TRUE},
                                                           {D3DRS_STENCILFUNC, D3DCMP_NEVER},
                                                           {D3DRS_ALPHATESTENABLE, TRUE},
                                                           {D3DRS_ALPHAREF, 0x90}})
    {
        device->SetRenderState(state, value);
    }
    for (auto [type, value] : std::vector<std::pair<D3DTEXTURESTAGESTATETYPE, DWORD>>{
             {D3DTSS_COLOROP, D3DTOP_SELECTARG2},
             {D3DTSS_ALPHAOP, D3DTOP_SELECTARG2},
             {D3DTSS_MAGFILTER, D3DTEXF_LINEAR},
             {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},
             {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2}})
    {
        device->SetTextureStageState(0, type, value);
    }
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    // Caching is off so that every call of the restore goes to the device.
    compat::SetD3D8StateCaching(false);
    // A failure is injected for Clear before the restore. RestoreDefaults is still expected to
    // return true, and the frame afterwards must match.
    compat::InjectD3D8Failure(compat::D3D8Call::Clear, D3DERR_INVALIDCALL);
    // The scene is left open and a draw made with all this state before the restore.
    ASSERT_EQ(D3D_OK, device->BeginScene());
    used.DrawQuad(0, 0, 64, 64, 0x20FFFFFF);
    ASSERT_TRUE(used.RestoreDefaults());
    texture->Release();
    // The frame is drawn after restoring, and its pixels are kept for comparison.
    const std::vector<BYTE> restored = DefaultStateFrame(used);

    TestSupport::D3D8TestDevice fresh;
    ASSERT_TRUE(fresh.Ok());
    // A new device drawing the same frame must give the same bytes, so no state set above may
    // survive the restore.
    EXPECT_EQ(DefaultStateFrame(fresh), restored);
}

} // namespace
