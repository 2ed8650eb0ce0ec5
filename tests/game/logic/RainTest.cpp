// Rain and its splashes: seeded spawns against a re-computation, the drop
// count's limits, tilt, colour, texture coordinates and the vertices of a
// turned drop, visibility and pause; splashes that have played start again
// elsewhere.

#include "game/logic/effects/Rain.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Model.h"
#include "engine/resources/VertexBuffer.h"
#include "game/logic/effects/RainSplashes.h"
#include "tests/game/logic/LayerEffectsSystem.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using TheGame::FallingDrop;
using TheGame::Rain;
using TheGame::RainSplashes;

namespace
{

using Vertex = TheGame::FallingDrops::Vertex;

// Copies vertex number index out of the model's raw vertex buffer bytes, which works only while
// the buffer holds Vertex records packed back to back.
Vertex VertexOf(ZephraEngine::Model& model, std::uint32_t index)
{
    Vertex vertex;
    std::memcpy(&vertex, model.GetVertexBuffer().GetData() + std::size_t(index) * sizeof vertex,
                sizeof vertex);
    return vertex;
}

// The rain's settings as the test writes them.
struct RainSettings
{
    // The defaults match what the rain reads when no attribute is given: the 200 by 100 layer size
    // Make uses, and speed 500, which the tilt test relies on (shift 100 / 500 = 0.2).
    float width = 200;
    float height = 100;
    float deviation = 0;
    float shift = 0;
    float speed = 500;
    float die = 0;
    ZephraEngine::Color colour{1, 1, 1, 1};
};

// The spawn rule, written out again.
void Respawn(FallingDrop& drop, const RainSettings& rain)
{
    // The random draws come in a fixed order (y, x, alpha, drift, death height), and the order
    // must match the rain's own, or the seeded comparison drifts apart from the first drop on.
    drop.y = ZephraEngine::RandomUnit() * rain.height + 64.0f;
    drop.x = ZephraEngine::RandomUnit() * rain.width;
    ZephraEngine::Color colour = rain.colour;
    // Alpha replaces the colour's own, so it lies in 0.3 to 0.8, which is 76 to 204 once turned
    // into a byte.
    colour.a = 0.3f + 0.5f * ZephraEngine::RandomUnit();
    drop.colour = colour.ToARGB();
    // The drift lies in shift ± deviation / 2: with deviation 40 and shift 10 it runs from -10 to
    // 30 units a second.
    drop.speedX = -rain.deviation / 2 + rain.deviation * ZephraEngine::RandomUnit() + rain.shift;
    drop.tilt = drop.speedX / rain.speed;
    drop.dieHeight = ZephraEngine::RandomUnit() * rain.die;
}

// Floats are compared exactly because both sides do the same arithmetic on the same draws; the
// size is asserted first so the loop cannot index past the shorter vector.
void ExpectSame(const std::vector<FallingDrop>& expected, const std::vector<FallingDrop>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].x, actual[i].x);
        EXPECT_EQ(expected[i].y, actual[i].y);
        EXPECT_EQ(expected[i].colour, actual[i].colour);
        EXPECT_EQ(expected[i].tilt, actual[i].tilt);
        EXPECT_EQ(expected[i].speedX, actual[i].speedX);
        EXPECT_EQ(expected[i].dieHeight, actual[i].dieHeight);
    }
}

class RainTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_effects.Ok()); }
    void TearDown() override { m_rain.reset(); }

    // With a seed, the generator starts from it once the scene is loaded.
    void Make(XmlAttributes attributes, const std::string& size = "200 100", std::uint32_t seed = 0)
    {
        // The window is placed at 100 50, which the world matrix check later reads back.
        attributes.emplace_back("effect", "rain");
        m_effects.Load(attributes, "100 50", size);
        // Seeding after Load keeps draws made while loading out of the sequence, so the rain's
        // constructor spawns its drops from the seed itself.
        if (seed != 0)
            ZephraEngine::SetRandomSeed(seed);
        m_rain = std::make_unique<Rain>(m_effects.Layer(), m_effects.Keeper());
    }

    void Frame(std::uint32_t milliseconds = 20, bool paused = false)
    {
        // The seed is taken right before Update so a test can replay exactly the draws that Update
        // makes.
        m_effects.Frame(milliseconds,
                        [&]
                        {
                            // The frame's own steps may draw numbers too.
                            m_seedBeforeUpdate = ZephraEngine::GetRandomSeed();
                            m_rain->Update(paused);
                        });
    }

    bool Shown() const { return (m_rain->GetModel().GetFlags() & ZephraEngine::Model::kVisible); }

    LayerEffectsSystem m_effects;
    std::uint32_t m_seedBeforeUpdate = 0;
    std::unique_ptr<Rain> m_rain;
};

TEST_F(RainTest, SeededDropsFollowTheSpawnRule)
{
    // The colour's alpha differs from the attribute's 0.1, which does not matter because Respawn
    // overwrites alpha.
    const RainSettings settings{200, 100, 40, 10, 2000, 30, {0.5f, 0.25f, 1, 1}};
    Make({{"rain_deviation", "40"},
          {"rain_shift", "10"},
          {"rain_speed", "2000"},
          {"rain_die_area_height", "30"},
          {"rain_color", "0.5 0.25 1 0.1"}},
         "200 100", 7);
    // Twenty drops follow from 200 × 100 / 10000 × the default density 10; reseeding with 7
    // replays the constructor's spawns.
    ZephraEngine::SetRandomSeed(7);
    std::vector<FallingDrop> expected(20);
    for (FallingDrop& drop : expected)
        Respawn(drop, settings);
    ExpectSame(expected, m_rain->GetDrops());

    // 2000 units a second: within three frames of 40 ms every drop has died
    // and been spawned again at least once.
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame(40);
        // Respawns inside Update draw from the seed it started with, so the replay restarts the
        // generator there.
        ZephraEngine::SetRandomSeed(m_seedBeforeUpdate);
        for (FallingDrop& drop : expected)
        {
            // Each 40 ms frame moves a drop 80 units down, so after three frames it has fallen 240
            // units, more than the 164 a drop can start at.
            drop.x += drop.speedX * 0.04f;
            drop.y -= 2000.0f * 0.04f;
            // A drop dies once its height reaches its death height or goes below it, and is
            // spawned again in the same frame.
            if (drop.dieHeight >= drop.y)
                Respawn(drop, settings);
        }
        ExpectSame(expected, m_rain->GetDrops());
    }
}

TEST_F(RainTest, DropCountFollowsAreaAndDensity)
{
    struct Case
    {
        const char* size;
        const char* density; // null: the default 10
        std::size_t drops;
    };
    // 1024 × 768 / 10000 × 10 = 786.4, truncated to 786; a density that is zero, negative, NaN or
    // not a number gives no drops, and 1e30 is held at kMaxDrops.
    const Case cases[] = {
        {"1024 768", nullptr, 786},
        {"1024 768", "0", 0},
        {"0 100", nullptr, 0},
        {"1024 768", "nan", 0},
        {"1024 768", "-5", 0},
        {"1024 768", "abc", 0},
        {"1024 768", "1e30", Rain::kMaxDrops},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.size) + " " + (c.density != nullptr ? c.density : "-"));
        XmlAttributes attributes;
        if (c.density != nullptr)
            attributes.emplace_back("rain_density", c.density);
        // The old rain is released before the layer is loaded again for the next case.
        m_rain.reset();
        Make(attributes, c.size);
        EXPECT_EQ(c.drops, m_rain->GetDrops().size());
        // Each drop owns four vertices and six indices, also when there are no drops.
        EXPECT_EQ(c.drops * 4, m_rain->GetModel().GetVertexBuffer().GetCount());
        EXPECT_EQ(c.drops * 6, m_rain->GetModel().GetIndexBuffer().GetCount());
        // A frame also runs on an empty rain.
        Frame();
    }
    EXPECT_TRUE(m_effects.Log().Contains(L"Layer 'fx' asks for more than 16383 drops; 16383 are "
                                         L"made!"));
    // Only both sides under 0.0001 are refused.
    m_rain.reset();
    m_effects.Load({{"effect", "rain"}}, "0 0", "0 0");
    EXPECT_EQ(L"Rain layer has zero size (fx)",
              SceneTestSystem::AbortMessage([&] { Rain(m_effects.Layer(), m_effects.Keeper()); }));
}

TEST_F(RainTest, DropsLeanWithTheirDriftFromTheStart)
{
    // With the default deviation 0, every drop drifts exactly 100 units a second, so its tilt is
    // 100 / 500 = 0.2.
    Make({{"rain_shift", "100"}, {"rain_density", "1"}});
    for (const FallingDrop& drop : m_rain->GetDrops())
        EXPECT_FLOAT_EQ(0.2f, drop.tilt);
    // 100 / 500 units a second fall more than 164 units in 0.4 s.
    Frame(400);
    for (const FallingDrop& drop : m_rain->GetDrops())
        EXPECT_FLOAT_EQ(0.2f, drop.tilt);

    // The turned corners of drop 0, at its place.
    const FallingDrop& drop = m_rain->GetDrops()[0];
    // The corners of an 8 by 64 quad centred on the drop.
    const float corners[4][2] = {{-4, -32}, {-4, 32}, {4, -32}, {4, 32}};
    for (std::uint32_t corner = 0; corner < 4; ++corner)
    {
        const Vertex vertex = VertexOf(m_rain->GetModel(), corner);
        const float x = corners[corner][0];
        const float y = corners[corner][1];
        // Each corner is turned by the tilt, taken as radians, and then moved to the drop's place.
        EXPECT_NEAR(drop.x + x * std::cos(0.2f) - y * std::sin(0.2f), vertex.x, 1e-3f);
        EXPECT_NEAR(drop.y + x * std::sin(0.2f) + y * std::cos(0.2f), vertex.y, 1e-3f);
        EXPECT_EQ(0.0f, vertex.z);
        EXPECT_EQ(drop.colour, vertex.colour);
    }
    // The model stands at the window's place, at its draw key.
    const ZephraEngine::Matrix4 world = m_rain->GetModel().GetWorldMatrix();
    // The translation sits at matrix entries 3 and 7.
    EXPECT_EQ(100.0f, world.m[3]);
    EXPECT_EQ(50.0f, world.m[7]);
    EXPECT_EQ(-m_effects.Window().GetDepth(), m_rain->GetModel().depth);
}

TEST_F(RainTest, ATwoNumberColourLeavesBlueAtZero)
{
    // Red and green 0.5 give 127 (0.5 × 255 = 127.5, truncated), and the missing blue reads 0; the
    // colour is packed as ARGB with alpha in the top byte.
    Make({{"rain_color", "0.5 0.5"}, {"rain_density", "1"}});
    for (const FallingDrop& drop : m_rain->GetDrops())
    {
        EXPECT_EQ(127u, (drop.colour >> 16) & 0xFF);
        EXPECT_EQ(127u, (drop.colour >> 8) & 0xFF);
        EXPECT_EQ(0u, drop.colour & 0xFF);
        const std::uint32_t alpha = drop.colour >> 24;
        EXPECT_GE(alpha, 76u);
        EXPECT_LE(alpha, 204u);
    }
}

TEST_F(RainTest, DropsTakeTheirPictureOfTheStrip)
{
    // Density 5 on the 200 by 100 layer gives 10 drops, so the five pictures are each used twice.
    Make({{"rain_density", "5"}});
    ASSERT_EQ(10u, m_rain->GetDrops().size());
    const std::uint32_t indices[6] = {0, 1, 2, 2, 1, 3};
    for (std::uint32_t drop = 0; drop < 10; ++drop)
    {
        SCOPED_TRACE(drop);
        // The 40-pixel strip is padded to a 64-pixel texture: picture i mod 5
        // at u = 8 (i mod 5) / 64.
        const float u0 = float(drop % 5) * 8.0f / 64.0f;
        // Each picture is 8 / 64 = 0.125 wide; drop 7, for example, takes u from 0.25 to 0.375.
        const float u1 = u0 + 0.125f;
        const float expected[4][2] = {{u0, 1}, {u0, 0}, {u1, 1}, {u1, 0}};
        for (std::uint32_t corner = 0; corner < 4; ++corner)
        {
            const Vertex vertex = VertexOf(m_rain->GetModel(), drop * 4 + corner);
            EXPECT_FLOAT_EQ(expected[corner][0], vertex.u);
            EXPECT_EQ(expected[corner][1], vertex.v);
        }
        // Each quad is drawn as the two triangles 0 1 2 and 2 1 3 of its own four vertices.
        for (std::uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(drop * 4 + indices[i],
                      m_rain->GetModel().GetIndexBuffer().GetIndex(drop * 6 + i));
    }
}

TEST_F(RainTest, WithoutATextureEachDropShowsTheWholeOfIt)
{
    // A keeper without the rain's shader gives its default one.
    GameTools::DataKeeper keeper;
    m_effects.Load({{"effect", "rain"}, {"rain_density", "1"}});
    m_rain = std::make_unique<Rain>(m_effects.Layer(), keeper);
    ASSERT_EQ(2u, m_rain->GetDrops().size());
    // Two drops give eight corners; the first two corners of each quad have u 0 and the last two u
    // 1, and the warning is logged only once.
    for (std::uint32_t corner = 0; corner < 8; ++corner)
        EXPECT_EQ(corner % 4 < 2 ? 0.0f : 1.0f, VertexOf(m_rain->GetModel(), corner).u);
    EXPECT_EQ(1, m_effects.LogCount(L"each drop shows the whole texture"));
}

TEST_F(RainTest, PausedRainStandsStillButFollowsTheAlpha)
{
    Make({{"rain_density", "1"}});
    Frame();
    const std::vector<FallingDrop> before = m_rain->GetDrops();
    Frame(20, true);
    ExpectSame(before, m_rain->GetDrops());
    EXPECT_TRUE(Shown());
    // An alpha this small hides the model even while the rain is paused.
    m_effects.Window().SetAlpha(0.00005f);
    Frame(20, true);
    EXPECT_FALSE(Shown());
    // Hidden, it does not fall either.
    Frame(20);
    ExpectSame(before, m_rain->GetDrops());
    m_effects.Window().SetAlpha(1.0f);
    Frame(20);
    EXPECT_TRUE(Shown());
    // Shown again, the rain falls once more.
    EXPECT_NE(before[0].y, m_rain->GetDrops()[0].y);
}

class RainSplashesTest : public RainTest
{
protected:
    void TearDown() override { m_splashes.reset(); }

    void MakeSplashes(XmlAttributes attributes)
    {
        attributes.emplace_back("effect", "rain_splashes");
        m_effects.Load(attributes);
        m_splashes = std::make_unique<RainSplashes>(m_effects.Layer(), m_effects.Keeper());
    }

    std::unique_ptr<RainSplashes> m_splashes;
};

TEST_F(RainSplashesTest, SplashesThatHavePlayedStartAgainElsewhere)
{
    // Scale 2 halves the default density of 10.
    MakeSplashes({{"splash_scale", "2"}, {"splash_speed", "12"}});
    // 200 x 100 / 10000 x (10 / 2).
    ASSERT_EQ(10u, m_splashes->GetSplashes().size());
    // The first splashes already lie apart over the layer, not in its corner.
    std::set<std::pair<float, float>> places;
    for (const auto& each : m_splashes->GetSplashes())
    {
        const ZephraEngine::Vector2 place = each->GetPosition();
        EXPECT_TRUE(place.x >= 0.0f && place.x <= 200.0f && place.y >= 0.0f && place.y <= 100.0f);
        places.emplace(place.x, place.y);
    }
    // Ten different places show that no two splashes start at the same spot.
    EXPECT_EQ(10u, places.size());
    GameTools::Sprite2D& splash = *m_splashes->GetSplashes()[3];
    EXPECT_EQ(&m_effects.Window(), splash.GetControl()->GetParent());
    // 64 is the base size 32 times scale 2.
    EXPECT_EQ(64.0f, splash.GetControl()->GetSize().x);
    ZephraEngine::AnimationControl& animation = *splash.GetAnimation();
    EXPECT_EQ(12.0f, animation.speed);
    EXPECT_FALSE(animation.loop);
    EXPECT_TRUE(animation.playing);

    // The animation is marked as having played by hand; a paused update leaves it stopped.
    animation.playing = false;
    animation.finished = true;
    animation.time = 3;
    m_effects.Frame(20, [&] { m_splashes->Update(true); });
    EXPECT_FALSE(animation.playing);

    // An unpaused update restarts the finished splash at a random place: the first draw times the
    // width gives x, the second times the height gives y, and the animation starts again from time
    // 0.
    ZephraEngine::SetRandomSeed(11);
    m_effects.Frame(20, [&] { m_splashes->Update(false); });
    ZephraEngine::SetRandomSeed(11);
    const float x = ZephraEngine::RandomUnit() * 200.0f;
    const float y = ZephraEngine::RandomUnit() * 100.0f;
    EXPECT_EQ(x, splash.GetPosition().x);
    EXPECT_EQ(y, splash.GetPosition().y);
    EXPECT_TRUE(animation.playing);
    EXPECT_FALSE(animation.finished);
    EXPECT_EQ(0.0f, animation.time);
}

TEST_F(RainSplashesTest, AScaleNotAboveZeroReadsOne)
{
    // Each of these four values falls back to scale 1, so the splash is 32 wide and density 5
    // gives 200 × 100 / 10000 × 5 = 10 splashes, with one warning logged per value.
    for (const char* scale : {"0", "-2", "nan", "inf"})
    {
        SCOPED_TRACE(scale);
        m_splashes.reset();
        MakeSplashes({{"splash_scale", scale}, {"splash_density", "5"}});
        EXPECT_EQ(10u, m_splashes->GetSplashes().size());
        EXPECT_EQ(32.0f, m_splashes->GetSplashes()[0]->GetControl()->GetSize().x);
    }
    EXPECT_EQ(4, m_effects.LogCount(L"has a splash_scale that is not above 0; 1 is used!"));
    m_splashes.reset();
    // A huge density is held at kMaxSplashes.
    MakeSplashes({{"splash_density", "1e9"}});
    EXPECT_EQ(RainSplashes::kMaxSplashes, m_splashes->GetSplashes().size());
}

} // namespace
