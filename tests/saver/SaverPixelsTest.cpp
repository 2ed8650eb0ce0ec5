#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "tests/saver/SaverHarness.h"

// The alley drawn offscreen: the walls, a lit window and the lamp's glow where
// the scene puts them, and the same picture in every run.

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
}
