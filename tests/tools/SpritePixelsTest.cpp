#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "tests/tools/SpriteTestSystem.h"
#include "tools/Sprite2D.h"
#include "tools/SpriteManager.h"

using namespace GameTools;
using namespace TestSupport;
using namespace ZephraEngine;

namespace
{

constexpr std::uint32_t kAtlasWidth = 64;
constexpr std::uint32_t kAtlasHeight = 32;
// A frame of 16 x 8 pixels as shown: unequal sides, so a missed exchange of
// width and height shows.
constexpr std::uint32_t kFrameWidth = 16;
constexpr std::uint32_t kFrameHeight = 8;

// Frames are 4 x 2 blocks of 4 x 4 pixels. Pixel centres fall on texel
// edges (the Direct3D convention), so a single texel may round either way;
// a block's middle pixel cannot leave its block.
constexpr std::uint32_t kBlock = 4;

// An opaque colour of its own for every block of a frame (x right, y up);
// seed tells pictures apart.
std::uint32_t FrameColour(std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    return (x / kBlock * 64 + 32) << 16 | (y / kBlock * 128 + 64) << 8 | (seed * 64 + 32);
}

Picture Atlas()
{
    Picture atlas;
    atlas.width = kAtlasWidth;
    atlas.height = kAtlasHeight;
    atlas.rgba.assign(std::size_t(kAtlasWidth) * kAtlasHeight * 4, 0);
    return atlas;
}

// Texel (s, t) of the texture, t counted from v = 0, which is the picture's
// bottom row.
void PutTexel(Picture& atlas, std::uint32_t s, std::uint32_t t, std::uint32_t colour)
{
    std::uint8_t* pixel = atlas.At(s, atlas.height - 1 - t);
    pixel[0] = static_cast<std::uint8_t>(colour >> 16);
    pixel[1] = static_cast<std::uint8_t>(colour >> 8);
    pixel[2] = static_cast<std::uint8_t>(colour);
    pixel[3] = 255;
}

// The frame stored upright with its lower left corner at texel (s, t).
PackFrameSpec PutUpright(Picture& atlas, std::uint32_t atlasIndex, std::uint32_t s, std::uint32_t t,
                         std::uint32_t seed)
{
    for (std::uint32_t y = 0; y < kFrameHeight; ++y)
        for (std::uint32_t x = 0; x < kFrameWidth; ++x)
            PutTexel(atlas, s + x, t + y, FrameColour(x, y, seed));
    PackFrameSpec frame;
    frame.textureIndex = atlasIndex;
    frame.minU = static_cast<float>(s) / kAtlasWidth;
    frame.minV = static_cast<float>(t) / kAtlasHeight;
    frame.maxU = static_cast<float>(s + kFrameWidth) / kAtlasWidth;
    frame.maxV = static_cast<float>(t + kFrameHeight) / kAtlasHeight;
    frame.width = kFrameWidth;
    frame.height = kFrameHeight;
    return frame;
}

// The frame stored turned a quarter, as packers save room: the frame's
// height runs along u and its width against v, so the region is 8 x 16
// texels.
PackFrameSpec PutTurned(Picture& atlas, std::uint32_t atlasIndex, std::uint32_t s, std::uint32_t t,
                        std::uint32_t seed)
{
    for (std::uint32_t y = 0; y < kFrameHeight; ++y)
        for (std::uint32_t x = 0; x < kFrameWidth; ++x)
            PutTexel(atlas, s + y, t + kFrameWidth - 1 - x, FrameColour(x, y, seed));
    PackFrameSpec frame;
    frame.textureIndex = atlasIndex;
    frame.minU = static_cast<float>(s) / kAtlasWidth;
    frame.minV = static_cast<float>(t) / kAtlasHeight;
    frame.maxU = static_cast<float>(s + kFrameHeight) / kAtlasWidth;
    frame.maxV = static_cast<float>(t + kFrameWidth) / kAtlasHeight;
    frame.rotated = true;
    // Stored as on the atlas; the reader exchanges them.
    frame.width = kFrameHeight;
    frame.height = kFrameWidth;
    return frame;
}

// Pack sprites drawn offscreen on an 800 x 600 virtual screen that is the
// back buffer: GUI point (x, y) is pixel (x, 599 - y).
class SpritePixels : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    // Unfiltered, so a pixel shows one texel, not a blend; opaque white
    // vertices, as a quad starts transparent black.
    std::unique_ptr<Sprite2D> Show(const std::string& pack, const std::string& layer,
                                   const std::string& more, float x, float y)
    {
        auto sprite = std::make_unique<Sprite2D>(
            m_system.Parse("<layer texture_pack=\"" + pack + "\" texture_name=\"" + layer +
                           "\" disable_filter=\"1\" color=\"1 1 1 1\" " + more + "/>"),
            m_system.Keeper());
        sprite->SetPosition({x, y});
        return sprite;
    }

    void Draw()
    {
        m_system.Sprites().Update();
        m_system.Sprites().Render();
        m_system.Draw();
    }

    std::uint32_t At(std::uint32_t x, std::uint32_t y)
    {
        const Pixel pixel = m_system.Resources().At(x, 599 - y);
        return static_cast<std::uint32_t>(pixel.r << 16 | pixel.g << 8 | pixel.b);
    }

    // The frame picture seed at (left, bottom), mirrored left to right when
    // asked: every block, and black just outside each side.
    void ExpectFrame(std::uint32_t left, std::uint32_t bottom, std::uint32_t seed,
                     bool mirrored = false)
    {
        for (std::uint32_t y = kBlock / 2; y < kFrameHeight; y += kBlock)
            for (std::uint32_t x = kBlock / 2; x < kFrameWidth; x += kBlock)
            {
                const std::uint32_t shown = mirrored ? kFrameWidth - 1 - x : x;
                EXPECT_EQ(FrameColour(shown, y, seed), At(left + x, bottom + y))
                    << "block at (" << x << ", " << y << ")";
            }
        EXPECT_EQ(0u, At(left - 1, bottom + 2)) << "left";
        EXPECT_EQ(0u, At(left + kFrameWidth, bottom + 2)) << "right";
        EXPECT_EQ(0u, At(left + 2, bottom - 1)) << "below";
        EXPECT_EQ(0u, At(left + 2, bottom + kFrameHeight)) << "above";
    }

    SpriteTestSystem m_system;
};

TEST_F(SpritePixels, RotatedRegionDrawsUprightAtItsFrameSize)
{
    std::vector<Picture> atlases = {Atlas(), Atlas()};
    const PackFrameSpec upright = PutUpright(atlases[0], 0, 8, 4, 1);
    const PackFrameSpec turned = PutTurned(atlases[1], 1, 40, 8, 1);
    m_system.MakePack("atlas", {{"upright", 0.0f, {upright}}, {"turned", 0.0f, {turned}}}, atlases);
    auto plain = Show("atlas", "upright", "", 100, 100);
    auto rotated = Show("atlas", "turned", "", 200, 100);
    Draw();
    {
        SCOPED_TRACE("upright region");
        ExpectFrame(100, 100, 1);
    }
    {
        SCOPED_TRACE("turned region");
        ExpectFrame(200, 100, 1);
    }
}

TEST_F(SpritePixels, FlippedSpriteStaysFlippedOnItsNextFrame)
{
    std::vector<Picture> atlases = {Atlas()};
    const PackFrameSpec first = PutUpright(atlases[0], 0, 0, 0, 1);
    // Turned on the atlas, where the region runs along v across the screen.
    const PackFrameSpec second = PutTurned(atlases[0], 0, 32, 8, 2);
    // Ten frames a second: the second frame shows after 100 ms.
    m_system.MakePack("walker", {{"walk", 10.0f, {first, second}}}, atlases);
    auto flipped = Show("walker", "walk", "flip_uv=\"v\"", 100, 100);
    auto plain = Show("walker", "walk", "", 200, 100);
    Draw();
    {
        SCOPED_TRACE("first frame");
        ExpectFrame(100, 100, 1, true);
        ExpectFrame(200, 100, 1);
    }
    m_system.Frame(150);
    Draw();
    ASSERT_EQ(1, flipped->GetShownFrame());
    {
        SCOPED_TRACE("second frame");
        ExpectFrame(100, 100, 2, true);
        ExpectFrame(200, 100, 2);
    }
}

} // namespace
