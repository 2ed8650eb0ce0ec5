#include <cstdlib>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "compat/d3d8/D3D8Control.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "tests/saver/SaverHarness.h"

// The alley drawn offscreen: the walls, a lit window and the lamp's glow where
// the scene puts them, the same picture in every run, and close to the
// half-size picture kept beside the tests. After a deliberate change to the
// alley, QM_WRITE_SAVER_GOLDEN=<file.png> writes a new one.

using namespace TestSupport;

namespace
{

struct Rgb
{
    int red, green, blue;
};

// Frame 120 of the alley in a 1024 x 768 saver, rows top first (BGRA).
std::vector<BYTE> Frame120()
{
    SaverFixture fixture(AlleyPackItems(), 1024, 768);
    SaverHarness saver(fixture);
    if (saver.Open(1024, 768) == nullptr)
        return {};
    saver.Frames(120);
    auto* render =
        static_cast<ZephraEngine::RenderSystem_D3D8*>(ZephraEngine::RenderSystem_D3D8::instance);
    std::vector<BYTE> pixels;
    UINT width = 0;
    UINT height = 0;
    compat::ReadD3D8BackBuffer(render->GetDevice(), pixels, width, height);
    EXPECT_EQ(1024u, width);
    EXPECT_EQ(768u, height);
    DestroyWindow(saver.Window());
    return pixels;
}

Rgb At(const std::vector<BYTE>& pixels, int x, int y)
{
    const BYTE* pixel = &pixels[(static_cast<std::size_t>(y) * 1024 + x) * 4];
    return Rgb{pixel[2], pixel[1], pixel[0]};
}

bool Near(Rgb a, Rgb b)
{
    return std::abs(a.red - b.red) <= 8 && std::abs(a.green - b.green) <= 8 &&
           std::abs(a.blue - b.blue) <= 8;
}

bool Between(int value, int low, int high)
{
    return value >= low - 8 && value <= high + 8;
}

// Share of the rectangle's pixels that are brick; -1 when one is neither
// brick, mortar nor a filtered mix of the two.
double BrickShare(const std::vector<BYTE>& pixels, int x0, int y0, int x1, int y1, Rgb brick,
                  Rgb mortar)
{
    int bricks = 0;
    int total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const Rgb colour = At(pixels, x, y);
            if (!Between(colour.red, mortar.red, brick.red) ||
                !Between(colour.green, mortar.green, brick.green) ||
                !Between(colour.blue, mortar.blue, brick.blue))
                return -1.0;
            bricks += Near(colour, brick) ? 1 : 0;
            ++total;
        }
    return static_cast<double>(bricks) / total;
}

// The frame halved by 2 x 2 averages, RGB rows top first.
std::vector<std::uint8_t> HalfSize(const std::vector<BYTE>& pixels)
{
    std::vector<std::uint8_t> half;
    half.reserve(512 * 384 * 3);
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x)
        {
            const Rgb a = At(pixels, 2 * x, 2 * y);
            const Rgb b = At(pixels, 2 * x + 1, 2 * y);
            const Rgb c = At(pixels, 2 * x, 2 * y + 1);
            const Rgb d = At(pixels, 2 * x + 1, 2 * y + 1);
            half.push_back(static_cast<std::uint8_t>((a.red + b.red + c.red + d.red + 2) / 4));
            half.push_back(
                static_cast<std::uint8_t>((a.green + b.green + c.green + d.green + 2) / 4));
            half.push_back(static_cast<std::uint8_t>((a.blue + b.blue + c.blue + d.blue + 2) / 4));
        }
    return half;
}

png_image RgbImage(int width, int height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    return image;
}

bool ReadGolden(std::vector<std::uint8_t>& rgb)
{
    png_image image = RgbImage(0, 0);
    if (png_image_begin_read_from_file(&image, QM_SAVER_GOLDEN) == 0)
        return false;
    image.format = PNG_FORMAT_RGB;
    if (image.width != 512 || image.height != 384)
    {
        png_image_free(&image);
        return false;
    }
    rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

} // namespace

TEST(SaverPixels, TheAlleyIsDrawnAndEveryRunAlike)
{
    const std::vector<BYTE> first = Frame120();
    ASSERT_EQ(1024u * 768u * 4u, first.size());
    EXPECT_LT(0.5, BrickShare(first, 20, 400, 100, 600, {70, 52, 60}, {35, 30, 38}))
        << "the left wall";
    EXPECT_LT(0.5, BrickShare(first, 550, 400, 620, 600, {48, 56, 82}, {26, 30, 44}))
        << "the right wall";
    // The lit window (x 120..216, y 216..328 from the top), dimmed or not.
    const Rgb window = At(first, 150, 250);
    EXPECT_GT(window.red, window.blue + 25);
    // The lamp's glow is brightest at its centre.
    EXPECT_GT(At(first, 896, 372).red, 150);

    EXPECT_EQ(first, Frame120()) << "a second run draws the same frame";

    const std::vector<std::uint8_t> half = HalfSize(first);
    if (const char* update = std::getenv("QM_WRITE_SAVER_GOLDEN"))
    {
        png_image image = RgbImage(512, 384);
        ASSERT_NE(0, png_image_write_to_file(&image, update, 0, half.data(), 0, nullptr));
    }
    std::vector<std::uint8_t> golden;
    ASSERT_TRUE(ReadGolden(golden)) << QM_SAVER_GOLDEN;
    ASSERT_EQ(half.size(), golden.size());
    std::size_t differing = 0;
    for (std::size_t pixel = 0; pixel < half.size(); pixel += 3)
        for (std::size_t channel = 0; channel < 3; ++channel)
            if (std::abs(int(half[pixel + channel]) - int(golden[pixel + channel])) > 8)
            {
                ++differing;
                break;
            }
    EXPECT_LE(differing, 512u * 384u / 200u) << "pixels off the kept picture by more than 8";
}
