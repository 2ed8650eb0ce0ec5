// Sprite groups and particle systems drawn through the model manager into
// the offscreen device, with pixels read back.

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/resources/Camera.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/SpriteGroup.h"
#include "tests/resources/ParticleServices.h"
#include "tests/support/ParticleFiles.h"
#include "tests/support/ShaderDescriptionFiles.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// The offscreen target's size; the camera below spans the same numbers, so one world unit is one
// pixel and sprite positions are pixel coordinates.
constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;

// Each test gets fresh services, a camera measured in pixels and a blended shader file. Draw must
// follow an update of whatever is to be seen, and At or Screen only read what the last Draw read
// back.
class ParticlePixels : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then does not run the test body on services
        // that did not start.
        ASSERT_TRUE(m_services.Ok());
        // World units are pixels, y up, as for the interface.
        m_camera = m_services.System().Cameras().CreateCamera(true);
        m_camera->SetWidth(float(kWidth));
        m_camera->SetHeight(float(kHeight));
        // Near and far lie on either side of zero, so sprites at z of -1 and -5 both fall between
        // them.
        m_camera->SetNear(500.0f);
        m_camera->SetFar(-500.0f);
        m_services.System().Cameras().Update();

        // Blended by source alpha (engine codes 4 and 5), without textures.
        ZesrfDescription blended;
        blended.alphaBlend = true;
        blended.sourceBlend = 4;
        blended.destinationBlend = 5;
        // The description is written into the test folder first, so the descriptor can name it as
        // a file.
        const Bytes srf = MakeZesrf(blended);
        m_services.System().Folder().WriteFile("blended.srf", std::string(srf.begin(), srf.end()));
        m_blended = ShaderDescriptor("blended.srf");
    }

    // Render lists are built before rendering, and the readback comes last so that At sees this
    // frame and not an earlier one.
    void Draw()
    {
        m_services.Models().BuildRenderLists();
        m_services.Models().Render();
        m_services.System().ReadBack();
    }

    // Row by row, so pixel (x, y) lands at index y * 640 + x, 307200 entries in all.
    std::vector<Pixel> Screen()
    {
        std::vector<Pixel> pixels;
        for (std::uint32_t y = 0; y < kHeight; ++y)
            for (std::uint32_t x = 0; x < kWidth; ++x)
                pixels.push_back(m_services.System().At(x, y));
        return pixels;
    }

    ParticleServices m_services;
    Camera* m_camera = nullptr;
    ShaderDescriptor m_blended;
};

// Alpha is left out: only red, green and blue are compared, and vectors of different lengths never
// match.
bool SamePixels(const std::vector<Pixel>& a, const std::vector<Pixel>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b)
            return false;
    return true;
}

} // namespace

TEST_F(ParticlePixels, TheFarthestSpriteIsDrawnFirst)
{
    struct Case
    {
        float redZ;
        float blueZ;
        bool blueOnTop;
    };
    // The camera looks along +z, so the lower z is farther and drawn first.
    for (const Case c : {Case{-5, -1, true}, Case{-1, -5, false}})
    {
        SCOPED_TRACE(c.blueOnTop);
        SpriteGroup* group = new SpriteGroup(2, m_blended, false);
        m_services.Groups().GetPool().Add(group);
        group->SetCamera(m_camera);
        group->AddSprite({300, 240, c.redZ}, 40, {1, 0, 0, 0.5f});
        group->AddSprite({340, 240, c.blueZ}, 40, {0, 0, 1, 0.5f});
        // The groups are updated before Draw so that the two sprites added in this case are part
        // of the frame.
        m_services.Groups().Update();
        Draw();

        // Half over black alone; in the overlap the later sprite holds half.
        const Pixel red = m_services.System().At(280, 240);
        const Pixel blue = m_services.System().At(360, 240);
        const Pixel both = m_services.System().At(320, 240);
        // Worked numbers: half of 255 over black is about 128. In the overlap the sprite drawn
        // first keeps half of its 128, so 64, and the later one adds its own 128. With blue on top
        // that gives red 64 and blue 128.
        EXPECT_NEAR(128, red.r, 2);
        EXPECT_EQ(0, red.b);
        EXPECT_NEAR(128, blue.b, 2);
        EXPECT_EQ(0, blue.r);
        EXPECT_NEAR(c.blueOnTop ? 64 : 128, both.r, 2);
        EXPECT_NEAR(c.blueOnTop ? 128 : 64, both.b, 2);
        EXPECT_EQ(0, m_services.System().At(100, 100).r);

        // The group leaves the pool before it is deleted, so later updates and draws cannot reach
        // a freed group.
        m_services.Groups().GetPool().Remove(group);
        delete group;
    }
}

TEST_F(ParticlePixels, ASeededFrameIsDrawnTheSameTwice)
{
    ZepsfSystem file;
    file.particleCount = 300;
    file.emission = {200, 100, 300, 100, 200, 100};
    file.gravity = 0.5f;
    file.floorHeight = -2.0f;
    file.direction = {{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}};
    file.lifetimeSpread = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    file.speedSpread = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    file.size = {8, 6, 5, 4, 3, 2};
    for (std::size_t k = 0; k < 6; ++k)
        file.color[k] = {1, 0.2f * float(k), 0.5f, 1 - 0.15f * float(k)};
    const Bytes srf = MakeZesrf(ZesrfDescription{true, true, 4, 5, {}});
    WriteZepsf(m_services.System().Folder(), "fountain", MakeZepsf(file), srf);
    std::unique_ptr<ParticleSystem> source = ParticleSystem::Load("fountain.psf", false);

    std::vector<std::vector<Pixel>> frames;
    for (int run = 0; run < 2; ++run)
    {
        ParticleSystem& system = *m_services.Particles().CreateParticleSystem(*source);
        system.GetSpriteGroup().SetCamera(m_camera);
        system.offset = {320, 100, 0};
        system.emissionShape = ParticleSystem::EMIT_IN_BOX;
        system.loop = true;
        system.emitting = true;
        // Seeded after the system is set up and before its first frame, so both runs start the
        // random sequence at the same place.
        SetRandomSeed(2024);
        // Thirty frames of 125 ms each give 3.75 s of emission.
        for (int frame = 0; frame < 30; ++frame)
            m_services.Frame(125);
        ASSERT_GT(system.GetLiveCount(), 20u);
        Draw();
        frames.push_back(Screen());
        // Released before the next run, so the second run's frame holds only the second system's
        // sprites.
        m_services.Particles().ReleaseParticleSystem(&system);
    }
    EXPECT_TRUE(SamePixels(frames[0], frames[1]));
    // Something was drawn.
    EXPECT_FALSE(SamePixels(frames[0], std::vector<Pixel>(frames[0].size(), Pixel{0, 0, 0, 0})));
}
