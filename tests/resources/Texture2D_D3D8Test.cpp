/*
 * Tests cover a Direct3D 8 texture that loads picture files or takes in-memory images, converts
 * them to device formats and uploads them, with optional mip chains, compressed blocks and
 * deferred creation. The fixture builds on a shared device and adds a temporary data folder with a
 * file manager, a Config installed as Config::instance, a TextureInfoBox installed as its global,
 * and texture device caps. TearDown restores those globals and clears injected device failures.
 * Each test writes fixture files with Write, builds a texture, and checks either the uploaded
 * bytes through LevelBytes or the screen read back through Draw. SetUp installs every global
 * before any test constructs a texture.
 */
#include "engine/resources/Texture2D_D3D8.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>
#include <png.h>

#include "compat/d3d8/D3D8Control.h"
#include "engine/core/Config.h"
#include "engine/resources/DxtDecoder.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureDeviceCaps.h"
#include "engine/resources/TextureInfoBox.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/render/SharedD3D8DeviceTest.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// A device drawing 1:1 with point sampling, a data folder with the file
// manager, settings and texture information, and the device's DXT formats
// announced to the texture readers.
class Texture2D_D3D8Test : public SharedD3D8DeviceTest
{
protected:
    void SetUp() override
    {
        SharedD3D8DeviceTest::SetUp();
        // Nothing below runs when the shared device setup already failed fatally.
        if (HasFatalFailure())
        {
            return;
        }
        // File lookups are rooted at the temporary folder's engine path, where Write puts its
        // files.
        m_files = std::make_unique<ScopedFileManager>(m_dir.EnginePath(), false);
        m_config = std::make_unique<Config>(m_dir.EnginePath() + L"\\settings", L"game", false, "",
                                            false, true, false, false);
        // The previous global is kept so TearDown can put it back. Installing this Config is what
        // lets SetValue("r_show_mip_maps") in a test take effect.
        m_previousConfig = Config::instance;
        Config::instance = m_config.get();
        // An empty info table is the default. Tests that load .dds or .pvr files install entries
        // naming them.
        UseInfo({});
        TextureDeviceCaps caps;
        caps.present = true;
        caps.textureFormats = 0xF80;
        caps.maxTextureWidth = 4096;
        caps.maxTextureHeight = 4096;
        // Caps go in before any texture is built. TearDown resets them to a default-constructed
        // set.
        SetCurrentTextureDeviceCaps(caps);
        // With lighting off, no culling and point sampling without mips, each screen pixel shows
        // exactly one texel in the quad's white vertex colour.
        m_test.UsePixelProjection();
        m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        m_device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
        m_device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    }

    // The TextureInfoBox global is cleared here, before the member it points to is destroyed.
    // Injected failures are cleared so they cannot reach the next test.
    void TearDown() override
    {
        SetCurrentTextureDeviceCaps(TextureDeviceCaps{});
        Config::instance = m_previousConfig;
        TextureInfoBox::instance = nullptr;
        compat::ClearD3D8Failures();
    }

    // Builds a .tsf table from the entries and makes it the global instance, replacing the
    // previous table.
    void UseInfo(const std::vector<TsfEntry>& entries)
    {
        m_info = std::make_unique<TextureInfoBox>(L"textures.tsf", MakeTsf(entries));
        TextureInfoBox::instance = m_info.get();
    }

    void Write(const std::string& name, const Bytes& bytes)
    {
        m_dir.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }

    // Draws the texture over [0, width) x [0, height) and reads the screen
    // back; screen row y shows device row y.
    void Draw(IDirect3DBaseTexture8* texture, UINT width, UINT height)
    {
        // Clearing to opaque black leaves undrawn pixels distinct. Unbinding afterwards keeps the
        // texture off stage 0 for later draws.
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        ASSERT_EQ(D3D_OK, m_device->BeginScene());
        m_device->SetTexture(0, texture);
        m_test.DrawQuad(0, 0, static_cast<float>(width), static_cast<float>(height), 0xFFFFFFFF);
        m_device->SetTexture(0, nullptr);
        m_device->EndScene();
        m_test.ReadBack();
    }

    // The bytes of one device level as last uploaded.
    std::vector<std::uint8_t> LevelBytes(IDirect3DTexture8* texture, UINT level, std::size_t size)
    {
        // The bytes are copied before UnlockRect, because pBits is valid only while the level is
        // locked. Callers ask for no more than one row.
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(D3D_OK, texture->LockRect(level, &locked, nullptr, 0));
        const auto* bytes = static_cast<const std::uint8_t*>(locked.pBits);
        std::vector<std::uint8_t> copy(bytes, bytes + size);
        texture->UnlockRect(level);
        return copy;
    }

    TempDir m_dir;
    std::unique_ptr<ScopedFileManager> m_files;
    ScopedLog m_log;
    std::unique_ptr<Config> m_config;
    Config* m_previousConfig = nullptr;
    std::unique_ptr<TextureInfoBox> m_info;
};

// With tolerance 0 each channel must match exactly. The array is read as r, g, b.
void ExpectRgb(const Pixel& pixel, const std::uint8_t* rgb, int tolerance = 0)
{
    EXPECT_NEAR(rgb[0], pixel.r, tolerance);
    EXPECT_NEAR(rgb[1], pixel.g, tolerance);
    EXPECT_NEAR(rgb[2], pixel.b, tolerance);
}

} // namespace

TEST_F(Texture2D_D3D8Test, TexturesFromEveryFormatDraw)
{
    // The DDS and PVR readers need table entries naming these files.
    UseInfo({{"dds", ".dds", "", 0, 0, 0, 0, 0}, {"pvr", ".pvr", "", 0, 0, 0, 0, 0}});
    const Picture picture = PatternPicture(16, 16, 3);
    const Picture smooth = SmoothPicture(16, 16);
    Write("bmp.bmp", MakeBmp(picture));
    Write("tga.tga", MakeTga(picture, {32, false, true}));
    Write("png.png", MakePng(picture, PNG_COLOR_TYPE_RGB_ALPHA));
    Write("jpg.jpg", MakeJpeg(smooth, 3, 100));
    PvrOptions pvr;
    pvr.width = 16;
    pvr.height = 16;
    pvr.pixelType = 0x12;
    pvr.bitsPerPixel = 32;
    Write("pvr.pvr", MakePvr(pvr, picture.rgba)); // rows in file order
    // Each DXT1 block uses colour 0 for all 16 texels, because every index is 0.
    Bytes blocks;
    for (int i = 0; i < 16; ++i)
    {
        const Bytes block = Dxt1Block(static_cast<std::uint16_t>(0xF800 | i), 0x001F, 0);
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    DdsOptions dds;
    dds.width = 16;
    dds.height = 16;
    Write("dds.dds", MakeDds(dds, blocks));

    for (const char* name : {"bmp", "tga", "png", "jpg", "pvr", "dds"})
    {
        SCOPED_TRACE(name);
        Texture2D_D3D8 texture(m_device, name, false, true, false, false);
        ASSERT_NE(nullptr, texture.GetDeviceTexture());
        EXPECT_EQ(16u, texture.GetWidth());
        // Uncompressed 16 x 16 RGBA is 1024 bytes. The DXT1 file holds 16 blocks of 8 bytes, so
        // 128 * 8 brings it to the same figure.
        EXPECT_EQ(16u * 16u * 4u, texture.GetMemorySize() * (std::string(name) == "dds" ? 8 : 1));
        Draw(texture.GetDeviceTexture(), 16, 16);
        for (UINT y : {1u, 6u, 14u})
            for (UINT x : {2u, 9u, 13u})
            {
                const std::string kind = name;
                // Pictures are stored bottom row first, so device row y holds
                // the picture's row 15 - y; PVR and DDS keep the file's order.
                const bool fileOrder = kind == "pvr" || kind == "dds";
                const UINT pictureRow = fileOrder ? y : 15 - y;
                if (kind == "dds")
                {
                    // red 248 + the block's own low bits, expanded
                    EXPECT_NEAR(255, m_test.At(x, y).r, 0);
                    continue;
                }
                // JPEG is lossy, so the smooth picture is compared with a tolerance of 8 per
                // channel.
                if (kind == "jpg")
                    ExpectRgb(m_test.At(x, y), smooth.At(x, pictureRow), 8);
                else
                    ExpectRgb(m_test.At(x, y), picture.At(x, pictureRow));
            }
    }
}

TEST_F(Texture2D_D3D8Test, ImageRowZeroIsTheBottomOfAnUpsideDownQuad)
{
    auto image = std::make_unique<Image>();
    // The 4 x 4 image is 24-bit and filled green; rows 0 and 3 are then overwritten.
    image->Create(4, 4, 24, true);
    image->Fill(Color{0.0f, 1.0f, 0.0f, 1.0f});
    std::memcpy(image->GetRow(0), "\xFF\0\0\xFF\0\0\xFF\0\0\xFF\0\0", 12); // red bottom row
    std::memcpy(image->GetRow(3), "\0\0\xFF\0\0\xFF\0\0\xFF\0\0\xFF", 12); // blue top row
    Texture2D_D3D8 texture(m_device, "flip", std::move(image), nullptr, false, false, false);
    ASSERT_NE(nullptr, texture.GetDeviceTexture());
    // The engine's y-up cameras take v = 1 at the top of the screen.
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(D3D_OK, m_device->BeginScene());
    m_device->SetTexture(0, texture.GetDeviceTexture());
    // The last four arguments flip v across the quad, so screen row 31, the bottom, samples image
    // row 0.
    m_test.DrawQuad(0, 0, 32, 32, 0xFFFFFFFF, 0, 1, 1, 0);
    m_device->EndScene();
    m_test.ReadBack();
    EXPECT_EQ(255, m_test.At(10, 31).r);
    EXPECT_EQ(0, m_test.At(10, 31).b);
    // Row 0 samples exactly at v = 1, which wraps; row 1 is inside.
    EXPECT_EQ(255, m_test.At(10, 1).b);
    // The middle row falls on the untouched green rows.
    EXPECT_EQ(255, m_test.At(10, 16).g);
}

TEST_F(Texture2D_D3D8Test, UploadConvertsToBlueGreenRedAlpha)
{
    struct Case
    {
        const char* name;
        std::uint32_t sourceBits;
        std::int32_t formatCode;
        std::uint32_t alphaBits;
        std::vector<std::uint8_t> source;
        std::vector<std::uint8_t> alpha;
        D3DFORMAT format;
        std::vector<std::uint8_t> expected;
    };
    // Each case is a single pixel uploaded as B, G, R, A bytes. RGB 1, 2, 3 becomes 3, 2, 1 and
    // gets alpha 255 when there is no alpha source. Format code 5 passes bytes through unchanged,
    // and an 8-bit grey value is repeated into all three colour bytes.
    const Case cases[] = {
        {"24 bits", 24, 0, 0, {1, 2, 3}, {}, D3DFMT_X8R8G8B8, {3, 2, 1, 255}},
        {"32 bits", 32, 0, 0, {1, 2, 3, 4}, {}, D3DFMT_A8R8G8B8, {3, 2, 1, 4}},
        {"card order", 32, 5, 0, {1, 2, 3, 4}, {}, D3DFMT_A8R8G8B8, {1, 2, 3, 4}},
        {"8 bits", 8, 0, 0, {7}, {}, D3DFMT_X8R8G8B8, {7, 7, 7, 255}},
        {"24 + 8-bit alpha", 24, 0, 8, {1, 2, 3}, {99}, D3DFMT_A8R8G8B8, {3, 2, 1, 99}},
        {"32 + 32-bit alpha",
         32,
         0,
         32,
         {1, 2, 3, 4},
         {5, 6, 7, 88},
         D3DFMT_A8R8G8B8,
         {3, 2, 1, 88}},
        {"8 + 24-bit alpha", 8, 0, 24, {7}, {44, 0, 0}, D3DFMT_A8R8G8B8, {7, 7, 7, 44}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        auto source = std::make_unique<Image>();
        source->Create(1, 1, test.sourceBits, true, 0, test.formatCode);
        std::memcpy(source->GetData(), test.source.data(), test.source.size());
        // When present, the separate alpha image supplies the alpha byte. The cases take byte 0 of
        // an 8-bit or 24-bit alpha image and byte 3 of a 32-bit one.
        std::unique_ptr<Image> alpha;
        if (test.alphaBits != 0)
        {
            alpha = std::make_unique<Image>();
            alpha->Create(1, 1, test.alphaBits, true);
            std::memcpy(alpha->GetData(), test.alpha.data(), test.alpha.size());
        }
        Texture2D_D3D8 texture(m_device, "t", std::move(source), std::move(alpha), false, false,
                               false);
        ASSERT_NE(nullptr, texture.GetDeviceTexture());
        // Mips were not requested, so there is one level and the memory size is 1 * 1 * 4.
        EXPECT_EQ(1u, texture.GetDeviceTexture()->GetLevelCount());
        EXPECT_EQ(test.expected, LevelBytes(texture.GetDeviceTexture(), 0, 4));
        EXPECT_EQ(4u, texture.GetMemorySize());
    }
}

TEST_F(Texture2D_D3D8Test, MipLevelsCreateTheChainThatIsUploaded)
{
    auto image = std::make_unique<Image>();
    image->Create(256, 256, 24, true);
    image->Fill(Color{1.0f, 0.0f, 0.0f, 1.0f});
    m_config->SetValue("r_show_mip_maps", "1");
    Texture2D_D3D8 shown(m_device, "chain", std::move(image), nullptr, true, false, false);
    ASSERT_NE(nullptr, shown.GetDeviceTexture());
    // With mips, 256 pixels give levels 256 down to 1, which is 9.
    EXPECT_EQ(9u, shown.GetDeviceTexture()->GetLevelCount());
    // Drawn at a quarter of its size with mip filtering, a painted level shows.
    m_device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    // At 64 pixels the texture is minified 4:1, so point mip filtering samples level 2. With the
    // setting on, that level reads green with no red, unlike the all-red source.
    Draw(shown.GetDeviceTexture(), 64, 64);
    EXPECT_EQ(255, m_test.At(20, 20).g);
    EXPECT_EQ(0, m_test.At(20, 20).r);

    // A DDS with two of its four possible levels gets a two-level texture.
    UseInfo({{"two", ".dds", "", 0, 0, 0, 0, 0}});
    DdsOptions dds;
    dds.width = 8;
    dds.height = 8;
    dds.mipMapCount = 2;
    Bytes blocks;
    // Level 0 (8 x 8) takes four red blocks and level 1 (4 x 4) takes one green block. The memory
    // size is 4 * 8 + 8 bytes.
    for (int i = 0; i < 5; ++i)
    {
        const Bytes block = Dxt1Block(static_cast<std::uint16_t>(i == 4 ? 0x07E0 : 0xF800), 0, 0);
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    Write("two.dds", MakeDds(dds, blocks));
    Texture2D_D3D8 two(m_device, "two", true, true, false, false);
    ASSERT_NE(nullptr, two.GetDeviceTexture());
    EXPECT_EQ(2u, two.GetDeviceTexture()->GetLevelCount());
    EXPECT_EQ(32u + 8u, two.GetMemorySize());

    // The same file without mips requested uploads only its top level.
    Texture2D_D3D8 single(m_device, "two", false, true, false, false);
    EXPECT_EQ(1u, single.GetDeviceTexture()->GetLevelCount());
}

TEST_F(Texture2D_D3D8Test, CompressedBlocksDrawAsTheProcessorDecodesThem)
{
    UseInfo({{"dxt", ".dds", "", 0, 0, 0, 0, 0}});
    struct Case
    {
        const char* fourCC;
        std::uint32_t kind;
        Bytes block;
    };
    // Index pattern: pixel n takes colour n % 4.
    std::uint32_t indices = 0;
    std::uint64_t nibbles = 0;
    std::uint64_t alphaIndices = 0;
    for (int n = 0; n < 16; ++n)
    {
        indices |= std::uint32_t(n % 4) << (2 * n);
        nibbles |= std::uint64_t(15 - n) << (4 * n);
        alphaIndices |= std::uint64_t(n % 8) << (3 * n);
    }
    const Case cases[] = {
        {"DXT1", 1, Dxt1Block(0xF81F, 0x07E0, indices)},
        {"DXT1", 1, Dxt1Block(0x07E0, 0xF81F, indices)}, // three colours, index 3 transparent
        {"DXT3", 3, Dxt3Block(nibbles, 0x07E0, 0xF81F, indices)},
        {"DXT5", 5, Dxt5Block(200, 20, alphaIndices, 0xFFE0, 0x001F, indices)},
    };
    // Blended over white, colour and alpha both show in the picture.
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // Source-alpha blending over a white clear turns each texel into rgb * a + 255 * (255 - a),
    // scaled by 1/255.
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.fourCC);
        DdsOptions dds;
        dds.fourCC = test.fourCC;
        Write("dxt.dds", MakeDds(dds, test.block));
        Texture2D_D3D8 texture(m_device, "dxt", false, true, false, false);
        ASSERT_NE(nullptr, texture.GetDeviceTexture());
        // The loaded image's format code equals 6 plus the DXT kind, so it is 7, 9 or 11.
        EXPECT_EQ(6u + test.kind, texture.GetImage().GetFormatCode());
        std::uint8_t decoded[64];
        // The software decoder's RGBA output for the block is the reference the screen is checked
        // against.
        DecodeDxtBlock(test.kind, test.block.data(), decoded);

        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
        ASSERT_EQ(D3D_OK, m_device->BeginScene());
        m_device->SetTexture(0, texture.GetDeviceTexture());
        m_test.DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
        m_device->EndScene();
        m_test.ReadBack();
        for (UINT n = 0; n < 16; ++n)
        {
            const std::uint8_t* rgba = decoded + 4 * n;
            const int a = rgba[3];
            for (int c = 0; c < 3; ++c)
            {
                // This is integer rounding of the blend. For example, a = 0 gives 255, a = 255
                // gives the texel colour itself, and rgb 0 at a = 128 gives (127 * 255 + 127) /
                // 255 = 127.
                const int expected = (rgba[c] * a + 255 * (255 - a) + 127) / 255;
                // The 4 x 4 quad is drawn 1:1, so texel n lands at column n % 4 and row n / 4.
                const Pixel pixel = m_test.At(n % 4, n / 4);
                const int got = c == 0 ? pixel.r : c == 1 ? pixel.g : pixel.b;
                // The card may round block colours and blends by a few steps.
                EXPECT_NEAR(expected, got, 6) << "pixel " << n << " channel " << c;
            }
        }
    }
}

TEST_F(Texture2D_D3D8Test, AFailedLockStopsTheUpload)
{
    auto image = std::make_unique<Image>();
    image->Create(8, 8, 32, true);
    image->Fill(Color{1.0f, 1.0f, 1.0f, 1.0f});
    // The injected LockRect failure makes the constructor's upload fail. The device texture still
    // exists, but no memory is counted and the log names the constructor.
    compat::InjectD3D8Failure(compat::D3D8Call::LockRect, D3DERR_INVALIDCALL, 1);
    Texture2D_D3D8 texture(m_device, "locked", std::move(image), nullptr, true, false, false);
    ASSERT_NE(nullptr, texture.GetDeviceTexture());
    EXPECT_EQ(0u, texture.GetMemorySize());
    EXPECT_TRUE(m_log.Contains(L"Direct3D Subsystem (Texture2D_D3D8::Texture2D_D3D8)"));
    // Made from an image, the texture keeps its source (the generated levels
    // went with FreeImages) and uploads it again later.
    texture.Upload();
    // A later Upload succeeds and counts 8 * 8 * 4 = 256 bytes for the single level it sends.
    EXPECT_EQ(8u * 8 * 4, texture.GetMemorySize());

    // With CreateTexture failing there is no device texture at all, and a later Upload counts
    // nothing.
    compat::InjectD3D8Failure(compat::D3D8Call::CreateTexture, D3DERR_OUTOFVIDEOMEMORY, 1);
    auto other = std::make_unique<Image>();
    other->Create(4, 4, 24, true);
    Texture2D_D3D8 none(m_device, "none", std::move(other), nullptr, false, false, false);
    EXPECT_EQ(nullptr, none.GetDeviceTexture());
    none.Upload();
    EXPECT_EQ(0u, none.GetMemorySize());
}

TEST_F(Texture2D_D3D8Test, DeferredTexturesWaitForTheirFirstUse)
{
    Write("later.bmp", MakeBmp(PatternPicture(8, 4)));
    // No device texture is created yet, although reading the header already gave the width.
    Texture2D_D3D8 texture(m_device, "later", false, false, true, false);
    EXPECT_EQ(nullptr, texture.GetDeviceTexture());
    EXPECT_EQ(8u, texture.GetWidth()); // size known from the header
    texture.CreateDeviceTexture();
    ASSERT_NE(nullptr, texture.GetDeviceTexture());
    // 8 * 4 * 4 = 128 bytes once the device texture exists.
    EXPECT_EQ(8u * 4 * 4, texture.GetMemorySize());
    texture.Release();
    EXPECT_EQ(nullptr, texture.GetDeviceTexture());
    EXPECT_EQ(0u, texture.GetMemorySize());
    texture.CreateDeviceTexture(); // read again from the file
    EXPECT_NE(nullptr, texture.GetDeviceTexture());

    // Without a device, no device texture is made.
    Texture2D_D3D8 notReady(nullptr, "later", false, true, false, false);
    EXPECT_EQ(nullptr, notReady.GetDeviceTexture());
}

TEST_F(Texture2D_D3D8Test, FiltersMagnifyAndOneLevelTexturesStayComplete)
{
    auto image = std::make_unique<Image>();
    image->Create(2, 2, 24, true);
    // Texels in data order are red, green, blue and white, so texel i sits at column i % 2 and row
    // i / 2.
    const std::uint8_t texels[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int i = 0; i < 4; ++i)
        std::memcpy(image->GetData() + 3 * i, texels[i], 3);
    Texture2D_D3D8 texture(m_device, "four", std::move(image), nullptr, false, false, false);
    ASSERT_EQ(1u, texture.GetDeviceTexture()->GetLevelCount());

    // Point sampling: 8 x 8 blocks of exactly one texel each. A mip filter on
    // a one-level texture must not turn texturing off.
    m_device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    Draw(texture.GetDeviceTexture(), 16, 16);
    for (int i = 0; i < 4; ++i)
    {
        // Drawn 16 x 16, each texel covers an 8 x 8 block, sampled at its centre (4 + 8 * column,
        // 4 + 8 * row).
        const Pixel pixel = m_test.At(4 + 8 * (i % 2), 4 + 8 * (i / 2));
        EXPECT_EQ(texels[i][0], pixel.r) << i;
        EXPECT_EQ(texels[i][1], pixel.g) << i;
        EXPECT_EQ(texels[i][2], pixel.b) << i;
    }

    // Linear: at the centre of the quad the four texels mix equally.
    m_device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    m_device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    Draw(texture.GetDeviceTexture(), 16, 16);
    const Pixel centre = m_test.At(8, 8);
    // The centre mixes all four texels equally, so each channel is (255 + 255) / 4 = 127.5 with a
    // tolerance of 2.
    EXPECT_NEAR(127, centre.r, 2);
    EXPECT_NEAR(127, centre.g, 2);
    EXPECT_NEAR(127, centre.b, 2);
}

TEST_F(Texture2D_D3D8Test, RepeatedUploadsOfAFrameStayConsistent)
{
    // A video-style texture: a card-order image changed and uploaded every frame.
    auto frame = std::make_unique<Image>();
    frame->Create(512, 256, 32, true, 0, 5);
    // The raw pointer stays usable after the move because the texture keeps its source image,
    // which lets the loop rewrite the pixels it uploads.
    Image* pixels = frame.get();
    Texture2D_D3D8 texture(m_device, "video", std::move(frame), nullptr, false, false, false);
    ASSERT_NE(nullptr, texture.GetDeviceTexture());
    for (int i = 0; i < 100; ++i)
    {
        // Each frame sets every byte to i. Format code 5 uploads bytes unchanged, so the last
        // frame leaves 99 everywhere.
        std::memset(pixels->GetData(), i, pixels->GetByteSize());
        texture.Upload();
    }
    // Repeated uploads do not add up: the size stays at one 512 * 256 * 4 level.
    EXPECT_EQ(512u * 256 * 4, texture.GetMemorySize());
    // Only the first row of 2048 bytes is read back, which stays within one locked row whatever
    // the pitch.
    const std::vector<std::uint8_t> bytes = LevelBytes(texture.GetDeviceTexture(), 0, 512 * 4);
    EXPECT_EQ(std::vector<std::uint8_t>(512 * 4, 99), bytes);
    Draw(texture.GetDeviceTexture(), 64, 64);
    EXPECT_EQ(99, m_test.At(5, 5).r);
}
