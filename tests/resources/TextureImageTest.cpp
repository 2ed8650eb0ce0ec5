/*
 * Tests how TextureImage finds, decodes, pads and builds mip levels for texture pictures, and how
 * Texture2D decides whether to ask a deferred texture for its size. Each test first builds a
 * TextureFolder, which points the global Config and TextureInfoBox at a temporary data folder and
 * puts them back on exit. Each texture is declared after its folder, so it is destroyed while the
 * folder's services are still installed. Pictures come from the fixture helpers as encoded bytes
 * and are written before a TextureImage is constructed, because construction already resolves the
 * file names. Pixels are compared through Pixel4, and log warnings are counted through Warnings.
 */
#include "engine/resources/TextureImage.h"

#include <array>
#include <memory>

#include <gtest/gtest.h>
#include <png.h>

#include "engine/core/Config.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureInfoBox.h"
#include "tests/resources/ImageTestHelpers.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using namespace TestSupport;
using ResourceTests::PixelAt;

namespace
{

using Rgba = std::array<int, 4>;

// Reads one pixel as four ints. For images that are not 32 bits per pixel the alpha slot is -1, so
// a 24-bit pixel matches only an expectation of the form {r, g, b, -1}.
Rgba Pixel4(const Image& image, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* pixel = PixelAt(image, x, y);
    return {pixel[0], pixel[1], pixel[2], image.GetBitsPerPixel() == 32 ? pixel[3] : -1};
}

// A data folder with a file manager, a log, settings and texture information.
class TextureFolder
{
public:
    // Members are initialised in declaration order, so m_dir exists before the file manager and
    // the config use its engine path. Each previous global pointer is captured before the body
    // replaces it. The info box is built from a TSF made from the given entries, so only the
    // listed names have entries and every other name is resolved by probing the folder.
    explicit TextureFolder(const std::vector<TsfEntry>& entries = {})
        : m_files(m_dir.EnginePath(), false), m_config(m_dir.EnginePath() + L"\\settings", L"game",
                                                       false, "", false, true, false, false),
          m_previousConfig(Config::instance), m_info(L"textures.tsf", MakeTsf(entries)),
          m_previousInfo(TextureInfoBox::instance)
    {
        // Installing both globals here lets the texture code reach this folder's settings and
        // texture information without being handed them.
        Config::instance = &m_config;
        TextureInfoBox::instance = &m_info;
    }
    // Puts back the pointers saved at construction, so folders made one after another each leave
    // the globals as they found them. The members are destroyed only after this body has run.
    ~TextureFolder()
    {
        Config::instance = m_previousConfig;
        TextureInfoBox::instance = m_previousInfo;
    }

    // The bytes are copied into a std::string unchanged and written as a file relative to the
    // temporary folder.
    void Write(const std::string& name, const Bytes& bytes)
    {
        m_dir.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }
    Config& Settings() { return m_config; }
    ScopedLog& Log() { return m_log; }

private:
    TempDir m_dir;
    ScopedFileManager m_files;
    ScopedLog m_log;
    Config m_config;
    Config* m_previousConfig;
    TextureInfoBox m_info;
    TextureInfoBox* m_previousInfo;
};

// Counts only warning-level entries among the log's frame messages, so messages of other levels do
// not change the total.
std::size_t Warnings(ScopedLog& log)
{
    std::size_t count = 0;
    for (const LogMessage& message : log.Log().GetFrameMessages())
        count += message.level == MESSAGE_WARNING ? 1 : 0;
    return count;
}

} // namespace

// A 100 x 60 picture is padded up to 128 x 64, the next powers of two, and all four channels of
// the padding are zero. The checks probe the two real corners and the first padded column and row.
// Exactly one warning is logged, and it is about the size.
TEST(TextureImage, PadsToPowersOfTwoWithTransparentBlack)
{
    TextureFolder folder;
    folder.Write("pic.png", MakePng(PatternPicture(100, 60), PNG_COLOR_TYPE_RGB_ALPHA));
    TextureImage texture("pic", false, false);
    EXPECT_EQ("pic.png", texture.GetFile());
    texture.Load();
    ASSERT_NE(nullptr, texture.GetSource());
    EXPECT_EQ(128u, texture.GetWidth());
    EXPECT_EQ(64u, texture.GetHeight());
    EXPECT_EQ(32u, texture.GetBitsPerPixel());
    EXPECT_EQ(3u, texture.GetFormatCode());
    const Image& source = *texture.GetSource();
    const Picture picture = PatternPicture(100, 60);
    // The picture's lowest row is image row 0, its left column column 0.
    const std::uint8_t* corner = picture.At(0, 59);
    EXPECT_EQ((Rgba{corner[0], corner[1], corner[2], corner[3]}), Pixel4(source, 0, 0));
    const std::uint8_t* top = picture.At(99, 0);
    EXPECT_EQ((Rgba{top[0], top[1], top[2], top[3]}), Pixel4(source, 99, 59));
    // Column 100 and row 60 are the first cells past the 100 x 60 picture.
    EXPECT_EQ((Rgba{0, 0, 0, 0}), Pixel4(source, 100, 0));
    EXPECT_EQ((Rgba{0, 0, 0, 0}), Pixel4(source, 0, 60));
    EXPECT_EQ(1u, Warnings(folder.Log()));
    EXPECT_TRUE(
        folder.Log().Contains(L"Texture Image: 'pic.png' image size should be power of two"));
}

// A JPEG picture finds its alpha picture through the _alpha suffix at construction. At load, the 8
// x 8 alpha picture is scaled to the 16 x 16 size of the colour picture and a warning is logged.
// The merged texture is then 32 bits per pixel.
TEST(TextureImage, SeparateAlphaPictureIsScaledToTheColourPicture)
{
    TextureFolder folder;
    folder.Write("t.jpg", MakeJpeg(SmoothPicture(16, 16)));
    Picture alpha = PatternPicture(8, 8);
    folder.Write("t_alpha.tga", MakeTga(alpha, {8}));
    TextureImage texture("t", false, false);
    EXPECT_EQ("t.jpg", texture.GetFile());
    EXPECT_EQ("t_alpha.tga", texture.GetAlphaFile());
    texture.Load();
    EXPECT_TRUE(folder.Log().Contains(
        L"Texture Image: 't_alpha.tga' image size should be the same as 't.jpg'"));
    ASSERT_NE(nullptr, texture.GetAlpha());
    EXPECT_EQ(16u, texture.GetAlpha()->GetWidth());
    EXPECT_EQ(32u, texture.GetBitsPerPixel());
    EXPECT_EQ(3u, texture.GetFormatCode());

    // Alpha pictures are looked for only next to JPEG and BMP files.
    folder.Write("p.png", MakePng(PatternPicture(4, 4), PNG_COLOR_TYPE_RGB));
    // The alpha file is present here too, so the empty alpha name comes from the PNG extension and
    // not from a missing file.
    folder.Write("p_alpha.tga", MakeTga(alpha, {8}));
    TextureImage png("p", false, false);
    EXPECT_EQ("p.png", png.GetFile());
    EXPECT_EQ("", png.GetAlphaFile());
}

// Each name fails in a different way: no file at all, a DDS cut to 60 bytes, a PVR cut to 70
// bytes, and a PNG of three bytes. The TSF entries make "broken" and "cut" resolve to their own
// extensions. All four still have a source after Load: the same 64-wide, 24-bit placeholder whose
// first pixel is (255, 255, 0).
TEST(TextureImage, MissingOrDamagedFilesGiveThePlaceholder)
{
    TextureFolder folder(
        {{"broken", ".dds", "", 0, 0, 0, 0, 0}, {"cut", ".pvr", "", 0, 0, 0, 0, 0}});
    folder.Write("broken.dds", Truncated(MakeDds({}, Bytes(8, 0)), 60));
    folder.Write("cut.pvr", Truncated(MakePvr({}, Bytes(32, 0)), 70));
    folder.Write("bad.png", Bytes{1, 2, 3});
    for (const char* name : {"missing", "broken", "cut", "bad"})
    {
        SCOPED_TRACE(name);
        TextureImage texture(name, true, false);
        texture.Load();
        ASSERT_NE(nullptr, texture.GetSource());
        EXPECT_EQ(64u, texture.GetWidth());
        EXPECT_EQ(24u, texture.GetBitsPerPixel());
        EXPECT_EQ(1u, texture.GetFormatCode());
        EXPECT_EQ((Rgba{255, 255, 0, -1}), Pixel4(*texture.GetSource(), 0, 0));
    }
    // With no file and no entry, the name resolves to the .bmp fallback.
    TextureImage missing("missing", false, false);
    EXPECT_EQ("missing.bmp", missing.GetFile());
}

// Each level halves both sides and stops at 1, so a 256 x 64 source gives eight levels down to 1 x
// 1. The height reaches 1 at 4 x 1 and stays there while the width keeps halving. The level count
// of 9 is these eight levels plus the source.
TEST(TextureImage, BuildsTheMipChainByAveraging)
{
    TextureFolder folder;
    auto source = std::make_unique<Image>();
    source->Create(256, 64, 24, true);
    source->Fill(Color{0.5f, 0.25f, 1.0f, 1.0f});
    // One 2 x 2 square of values 0, 1, 2, 4 averages to (7 + 2) / 4 = 2.
    const std::uint8_t values[4] = {0, 1, 2, 4};
    // Writes each value into all three channels of one pixel of the top-left 2 x 2 block. i / 2
    // picks row 0 or 1, and (i % 2) * 3 picks the byte offset of column 0 or 1 in a 24-bit row.
    for (std::uint32_t i = 0; i < 4; ++i)
        std::fill_n(source->GetRow(i / 2) + (i % 2) * 3, 3, values[i]);
    TextureImage texture(std::move(source), nullptr, true, false);
    texture.Load();
    const auto& levels = texture.GetMipLevels();
    ASSERT_EQ(8u, levels.size());
    const std::uint32_t sizes[8][2] = {{128, 32}, {64, 16}, {32, 8}, {16, 4},
                                       {8, 2},    {4, 1},   {2, 1},  {1, 1}};
    for (std::size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(sizes[i][0], levels[i]->GetWidth()) << i;
        EXPECT_EQ(sizes[i][1], levels[i]->GetHeight()) << i;
    }
    EXPECT_EQ((Rgba{2, 2, 2, -1}), Pixel4(*levels[0], 0, 0));
    // The 1 x 1 level still shows the bytes of the fill colour.
    EXPECT_EQ((Rgba{127, 63, 255, -1}), Pixel4(*levels[7], 0, 0));
    EXPECT_EQ(9u, texture.GetLevelCount());

    // Made from images: the source stays for the next upload, levels go.
    texture.FreeImages();
    EXPECT_EQ(1u, texture.GetLevelCount());
    EXPECT_NE(nullptr, texture.GetSource());
}

// A 2 x 2 grey source at 8 bits per pixel, merged with a 32-bit alpha picture, makes the texture
// 32 bits per pixel even before Load. The only mip level is 1 x 1. Its alpha is the rounded
// average of the alpha bytes, (0 + 10 + 20 + 255 + 2) / 4 = 71, and grey 100 averages to 100 in
// each colour channel.
TEST(TextureImage, FirstLevelMergesTheAlphaPicture)
{
    TextureFolder folder;
    auto source = std::make_unique<Image>();
    source->Create(2, 2, 8, true);
    std::fill_n(source->GetData(), 4, 100);
    auto alpha = std::make_unique<Image>();
    alpha->Create(2, 2, 32, true);
    const std::uint8_t alphas[4] = {0, 10, 20, 255};
    // Only byte 3 of each 32-bit alpha pixel is set; the other channels keep whatever Create left
    // in them.
    for (std::uint32_t i = 0; i < 4; ++i)
        alpha->GetData()[4 * i + 3] = alphas[i];
    TextureImage texture(std::move(source), std::move(alpha), true, false);
    EXPECT_EQ(32u, texture.GetBitsPerPixel());
    texture.Load();
    ASSERT_EQ(1u, texture.GetMipLevels().size());
    EXPECT_EQ((Rgba{100, 100, 100, 71}), Pixel4(*texture.GetMipLevels()[0], 0, 0));
}

// The table shows four rules. With r_use_mip_mapping set to "0", no levels are built even when
// both are requested. With it on, a texture that asks for neither gets none. Asking only for
// display still builds the two levels of a 4 x 4 source. When r_show_mip_maps is on, level 1 is a
// flat colour instead of the average: green when only mips were requested, and red when only
// display was.
TEST(TextureImage, SettingsDecideMipLevels)
{
    struct Case
    {
        const char* useMipMapping;
        const char* showMipMaps;
        bool mipRequested;
        bool showRequested;
        std::size_t levels;
        Rgba colour;
    };
    const Case cases[] = {
        {"0", "0", true, true, 0, {}},
        {"1", "0", false, false, 0, {}},
        {"1", "0", true, false, 2, {10, 10, 10, -1}},
        {"1", "1", true, false, 2, {0, 255, 0, -1}},
        {"1", "1", false, true, 2, {255, 0, 0, -1}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.useMipMapping << test.showMipMaps
                                        << test.mipRequested << test.showRequested);
        // A new folder for each case gives it fresh settings, so values set in one case never
        // reach the next.
        TextureFolder folder;
        folder.Settings().SetValue("r_use_mip_mapping", test.useMipMapping);
        folder.Settings().SetValue("r_show_mip_maps", test.showMipMaps);
        auto source = std::make_unique<Image>();
        source->Create(4, 4, 24, true);
        std::fill_n(source->GetData(), 48, 10);
        TextureImage texture(std::move(source), nullptr, test.mipRequested, test.showRequested);
        texture.Load();
        ASSERT_EQ(test.levels, texture.GetMipLevels().size());
        // Level 1 is the 1 x 1 level of the 4 x 4 source. With display off, it averages the
        // uniform 10 bytes back to 10.
        if (test.levels != 0)
        {
            EXPECT_EQ(test.colour, Pixel4(*texture.GetMipLevels()[1], 0, 0));
        }
    }
}

// DDS and PVR files carry their own mip levels, which are read and not computed. The DDS payload
// is three DXT1 blocks, one per level, because the 4 x 4 level and its 2 x 2 and 1 x 1 levels each
// fill one block. The pixel checks expect the first block to decode to red and the other two to
// green.
TEST(TextureImage, ReadsDdsAndPvrLevelsFromTheirFiles)
{
    TextureFolder folder(
        {{"block", ".dds", "", 0, 0, 0, 0, 0}, {"tiles", ".pvr", "", 0, 0, 0, 0, 0}});
    Bytes payload = Dxt1Block(0xF800, 0xF800, 0);
    const Bytes small = Dxt1Block(0x07E0, 0x07E0, 0);
    payload.insert(payload.end(), small.begin(), small.end());
    payload.insert(payload.end(), small.begin(), small.end());
    DdsOptions dds;
    dds.mipMapCount = 3;
    folder.Write("block.dds", MakeDds(dds, payload));
    PvrOptions pvr;
    pvr.pixelType = 0x12;
    pvr.width = 2;
    pvr.height = 2;
    pvr.bitsPerPixel = 32;
    pvr.mipMapCount = 2;
    // The PVR payload is 16 + 4 bytes: the 2 x 2 level at 32 bits per pixel takes 16 bytes and its
    // 1 x 1 level takes 4, all set to 200.
    folder.Write("tiles.pvr", MakePvr(pvr, Bytes(16 + 4, 200)));

    // The entry's size fields are zero, so the width of 4 reported here does not come from the
    // TSF.
    TextureImage info("block", true, false);
    info.ReadInfo();
    EXPECT_EQ(4u, info.GetWidth());
    EXPECT_EQ(32u, info.GetBitsPerPixel());
    EXPECT_EQ(3u, info.GetFormatCode()); // no device: decoded here
    EXPECT_TRUE(info.UseMipLevels());

    TextureImage texture("block", true, false);
    texture.Load();
    ASSERT_EQ(3u, texture.GetLevelCount());
    EXPECT_EQ((Rgba{255, 0, 0, 255}), Pixel4(*texture.GetLevel(0), 3, 3));
    EXPECT_EQ((Rgba{0, 255, 0, 255}), Pixel4(*texture.GetLevel(2), 0, 0));

    // Without a mip request, only the first of the file's three levels is kept and UseMipLevels is
    // false.
    TextureImage noMips("block", false, false);
    noMips.Load();
    EXPECT_EQ(1u, noMips.GetLevelCount());
    EXPECT_FALSE(noMips.UseMipLevels());

    TextureImage tiles("tiles", true, false);
    tiles.Load();
    ASSERT_EQ(2u, tiles.GetLevelCount());
    EXPECT_EQ(3u, tiles.GetFormatCode());
    EXPECT_EQ((Rgba{200, 200, 200, 200}), Pixel4(*tiles.GetLevel(1), 0, 0));

    // FreeImages drops what was read from files.
    tiles.FreeImages();
    // Levels read from files leave nothing behind. A texture built from a source image keeps a
    // count of 1 after the same call.
    EXPECT_EQ(0u, tiles.GetLevelCount());
}

// An entry that gives a size lets ReadInfo answer without any file, and GetInfoFlag reports the
// entry's last field, 1. Without an entry, ReadInfo opens the picture itself, here a 30 x 16 BMP,
// and logs the power-of-two warning.
TEST(TextureImage, ReadInfoPrefersTheInformationFile)
{
    TextureFolder folder({{"known", ".png", "", 512, 256, 32, 3, 1}});
    TextureImage known("known", false, false);
    known.ReadInfo(); // no file needed
    EXPECT_EQ(512u, known.GetWidth());
    EXPECT_EQ(256u, known.GetHeight());
    EXPECT_TRUE(known.GetInfoFlag());

    folder.Write("odd.bmp", MakeBmp(PatternPicture(30, 16)));
    TextureImage odd("odd", false, false);
    odd.ReadInfo();
    EXPECT_EQ(30u, odd.GetWidth());
    EXPECT_EQ(24u, odd.GetBitsPerPixel());
    EXPECT_EQ(1u, odd.GetFormatCode());
    EXPECT_TRUE(folder.Log().Contains(L"'odd.bmp' image size should be power of two"));
}

// Zero is rejected, and so is 65536 although it is a power of two, so the largest accepted value
// among these is 32768.
TEST(TextureImage, PowerOfTwoTest)
{
    const std::pair<std::uint32_t, bool> cases[] = {{0, false},   {1, true},     {2, true},
                                                    {3, false},   {32768, true}, {65536, false},
                                                    {1024, true}, {1000, false}};
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(expected, TextureImage::IsPowerOfTwo(n)) << n;
}

namespace
{

// Empty Release and Upload let a Texture2D be built and queried without a graphics device.
class InertTexture : public Texture2D
{
public:
    using Texture2D::Texture2D;
    void Release() override {}
    void Upload() override {}
};

} // namespace

// The arguments are the name, the mip request, the size-query skip, the deferred flag and the
// display request, in the same order as the factory's CreateTexture. Only a deferred texture that
// does not skip the query takes the 256 x 128 size from the TSF entry; the other two stay at width
// 0. A new texture starts with one reference.
TEST(Texture2D, DeferredTexturesQuerySizeUnlessTold)
{
    TextureFolder folder({{"sized", ".png", "", 256, 128, 24, 1, 0}});
    const InertTexture deferred("sized", false, false, true, false);
    EXPECT_EQ(256u, deferred.GetWidth());
    EXPECT_EQ(128u, deferred.GetHeight());
    EXPECT_EQ(1, deferred.GetReferences());
    const InertTexture skipped("sized", false, true, true, false);
    EXPECT_EQ(0u, skipped.GetWidth());
    const InertTexture immediate("sized", false, false, false, false);
    EXPECT_EQ(0u, immediate.GetWidth());
}
