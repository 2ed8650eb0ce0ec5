/*
 * Builds the screen saver's content as loose files below a work folder, then packs those files.
 * Small pixel helpers paint pictures in code: brick walls, a glow, a lit window with frames and a
 * cat's walk atlas. WriteSaverContent encodes them as PNG or TGA beside template-filled XML and
 * Lua, a console font and an empty texture list. PackItemsUnder reads back every file under data,
 * names each one relative to data with backslashes and sorts them by name. MakeSaverPackTail runs
 * both steps in that order, so the pack also takes in any other files already lying under the work
 * folder's data.
 */
#include "sample/SaverPack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "sample/ContentTemplate.h"
#include "sample/SampleFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/TexturePackWriter.h"
#include "tests/support/fonts/FontMaker.h"

namespace SampleContent
{
namespace
{

// One pixel's four channels, in the byte order the picture's rgba buffer uses.
struct Rgba
{
    std::uint8_t red, green, blue, alpha;
};

// Every pixel gets the same colour; the byte count is computed in size_t so width times height
// times four is not done in 32 bits.
TestSupport::Picture Filled(std::uint32_t width, std::uint32_t height, Rgba colour)
{
    TestSupport::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
    {
        picture.rgba[i] = colour.red;
        picture.rgba[i + 1] = colour.green;
        picture.rgba[i + 2] = colour.blue;
        picture.rgba[i + 3] = colour.alpha;
    }
    return picture;
}

void Put(TestSupport::Picture& picture, std::uint32_t x, std::uint32_t y, Rgba colour)
{
    std::uint8_t* pixel = picture.At(x, y);
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
    pixel[3] = colour.alpha;
}

// A brick wall: mortar lines every 32 rows, joints staggered by row.
TestSupport::Picture Wall(Rgba brick, Rgba mortar)
{
    TestSupport::Picture picture = Filled(256, 256, brick);
    for (std::uint32_t y = 0; y < 256; ++y)
        for (std::uint32_t x = 0; x < 256; ++x)
        {
            // The first three rows of each 32-row course are mortar.
            const bool row = y % 32 < 3;
            // Joints are three pixels wide every 64 columns, and odd courses shift them by 32: at
            // y = 40 (course 1), (x + 32) % 64 < 3 puts joints at x = 32 to 34, 96 to 98 and so
            // on.
            const bool joint = (x + (y / 32 % 2) * 32) % 64 < 3;
            if (row || joint)
                Put(picture, x, y, mortar);
        }
    return picture;
}

// Warm light fading out from the centre.
TestSupport::Picture Glow()
{
    // The colour is fixed and only alpha varies, starting fully transparent.
    TestSupport::Picture picture = Filled(128, 128, {255, 220, 130, 0});
    for (std::uint32_t y = 0; y < 128; ++y)
        for (std::uint32_t x = 0; x < 128; ++x)
        {
            // Distance from the pixel's centre to the picture's centre, in units of the 64-pixel
            // radius: 0 in the middle, 1 at the edge midpoints, above 1 in the corners.
            const double distance = std::hypot(x + 0.5 - 64.0, y + 0.5 - 64.0) / 64.0;
            const double strength = std::clamp(1.0 - distance, 0.0, 1.0);
            // Squared falloff: distance 0.5 gives strength 0.5 and alpha 255 × 0.25, truncated to
            // 63; corners beyond the radius clamp to 0.
            picture.At(x, y)[3] = static_cast<std::uint8_t>(255.0 * strength * strength);
        }
    return picture;
}

// A lit window with a dark cross of frames.
TestSupport::Picture LitWindow()
{
    TestSupport::Picture picture = Filled(64, 64, {240, 200, 90, 255});
    for (std::uint32_t i = 0; i < 64; ++i)
        for (std::uint32_t band = 0; band < 4; ++band)
        {
            const std::uint32_t line = band < 2 ? band * 63 : 30 + band - 2;
            Put(picture, i, line, {30, 25, 20, 255});
            Put(picture, line, i, {30, 25, 20, 255});
        }
    return picture;
}

// Four frames of a walking cat's silhouette in a 256 x 32 atlas: a body, a
// head with ears, a tail and legs that swing from frame to frame.
void WriteCat(const std::filesystem::path& folder)
{
    constexpr std::uint32_t kFrames = 4;
    constexpr std::uint32_t kWidth = 64;
    constexpr std::uint32_t kHeight = 32;
    const Rgba fur{12, 10, 14, 255};
    TestSupport::Picture atlas = Filled(kWidth * kFrames, kHeight, {0, 0, 0, 0});
    TestSupport::PackLayerSpec layer{"walk", 8.0f, {}};
    for (std::uint32_t frame = 0; frame < kFrames; ++frame)
    {
        // Left edge of this frame's 64-pixel cell in the atlas.
        const std::uint32_t left = frame * kWidth;
        // Rows from the picture's top; the legs are at the bottom.
        const auto fill =
            [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1)
        {
            for (std::uint32_t y = y0; y < y1; ++y)
                for (std::uint32_t x = x0; x < x1; ++x)
                    Put(atlas, left + x, y, fur);
        };
        fill(14, 12, 46, 22); // body
        fill(44, 6, 56, 16);  // head
        fill(45, 3, 48, 6);   // ears
        fill(52, 3, 55, 6);
        fill(4, 8, 14, 11); // tail
        // Odd frames move the first and third legs 4 pixels right and the other two 4 pixels left,
        // so frames 0 and 2 share one pose and frames 1 and 3 the other.
        const std::uint32_t swing = frame % 2 == 0 ? 0 : 4;
        fill(16 + swing, 22, 19 + swing, 31); // legs
        fill(26 - swing, 22, 29 - swing, 31);
        fill(36 + swing, 22, 39 + swing, 31);
        fill(42 - swing, 22, 45 - swing, 31);

        TestSupport::PackFrameSpec spec;
        // Horizontal texture range of this cell: frame 1 spans 64 / 256 = 0.25 to 128 / 256 = 0.5;
        // each frame covers the full height.
        spec.minU = static_cast<float>(left) / (kWidth * kFrames);
        spec.maxU = static_cast<float>(left + kWidth) / (kWidth * kFrames);
        spec.minV = 0.0f;
        spec.maxV = 1.0f;
        spec.width = kWidth;
        spec.height = kHeight;
        layer.frames.push_back(spec);
    }
    TestSupport::ZesrfDescription description;
    description.alphaBlend = true;
    description.sourceBlend = 4;
    description.destinationBlend = 5;
    description.layers.push_back({});
    description.layers[0].kind = 2;
    description.layers[0].frameCount = 1;
    // The layer's name matches the atlas file written just below, cat0.tga.
    description.layers[0].name = "cat0";
    // Written at 32 bits per pixel so the atlas keeps its alpha channel and the transparent
    // background around the cat.
    WriteBytes(folder / "cat0.tga", TestSupport::MakeTga(atlas, {.bits = 32}));
    WriteBytes(folder / "cat.srf", TestSupport::MakeZesrf(description));
    WriteText(folder / "cat.gtp", TestSupport::MakeTexturePack({layer}));
}

// Path below root, with backslash separators like the engine's own names:
// data/scenes/alley/cat.srf under data gives "scenes\\alley\\cat.srf".
std::string Relative(const std::filesystem::path& path, const std::filesystem::path& root)
{
    std::string name = std::filesystem::relative(path, root).generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

} // namespace

void WriteSaverContent(const std::filesystem::path& folder, const std::string& fontFace)
{
    const std::filesystem::path data = folder / "data";
    const std::filesystem::path alley = data / "scenes" / "alley";
    // Virtual 1024 x 768 screen, origin at the lower left. The windows
    // flicker at random moments; the engine's seeded random numbers make
    // every run flicker alike.
    WriteText(alley / "alley.xml", ContentTemplate::Sample("saver/alley.xml").Fill());
    WriteText(alley / "alley.lua", ContentTemplate::Sample("saver/alley.lua").Fill());
    WriteText(alley / "resources.xml", ContentTemplate::Sample("saver/resources.xml").Fill());
    // Each wall tile is the same brick pattern in its own pair of brick and mortar colours.
    WriteBytes(alley / "wall_left.png",
               TestSupport::MakePng(Wall({70, 52, 60, 255}, {35, 30, 38, 255}), 6));
    WriteBytes(alley / "wall_right.png",
               TestSupport::MakePng(Wall({48, 56, 82, 255}, {26, 30, 44, 255}), 6));
    WriteBytes(alley / "window.png", TestSupport::MakePng(LitWindow(), 6));
    WriteBytes(alley / "lamp_glow.png", TestSupport::MakePng(Glow(), 6));
    WriteCat(alley);
    WriteText(data / "scenes" / "common" / "resources.xml",
              ContentTemplate::Sample("saver/common_resources.xml").Fill());
    WriteBytes(data / "console" / "console.png",
               TestSupport::MakePng(Filled(64, 64, {20, 24, 40, 230}), 6));
    WriteText(data / "texts" / "texts.xml", ContentTemplate::Sample("saver/texts.xml").Fill());
    // An empty texture list.
    WriteBytes(data / "textures.tsf", TestSupport::MakeTsf({}));

    TestSupport::FontMakerOptions options;
    options.face = fontFace;
    options.pixels = 16;
    // A 16-pixel console font built from the given face, written under data/fonts/console and
    // named by its backslash path.
    TestSupport::WriteFontFolder(TestSupport::MakeFont(options), data / "fonts" / "console",
                                 "data\\fonts\\console\\font");
}

std::vector<TestSupport::PackItem> PackItemsUnder(const std::filesystem::path& dataFolder)
{
    std::vector<TestSupport::PackItem> items;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder))
    {
        // Directories and any other non-regular entries are skipped; only file contents go into
        // the pack.
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        items.push_back({Relative(entry.path(), dataFolder), std::move(bytes)});
    }
    // Sorting by the backslash name, byte by byte, makes the pack's order independent of the order
    // in which the directory walk returns files.
    std::sort(items.begin(), items.end(),
              [](const TestSupport::PackItem& a, const TestSupport::PackItem& b)
              { return a.path < b.path; });
    return items;
}

std::string MakeSaverPackTail(const std::filesystem::path& workFolder, const std::string& fontFace)
{
    WriteSaverContent(workFolder, fontFace);
    // The loose files must exist before they are read back. With an empty first argument the
    // result holds only the pack and its trailer, ready to be appended to the program's bytes.
    return TestSupport::AppendPack("", TestSupport::MakePack(PackItemsUnder(workFolder / "data")));
}

} // namespace SampleContent
