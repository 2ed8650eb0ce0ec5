// Snow: both spawn forms against a re-computation with the sway of the main
// timer, visibility through the window's ancestors, the flake's size and a
// seeded flake drawn offscreen.

#include "game/logic/effects/Snow.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/Timer.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Model.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/game/logic/LayerEffectsSystem.h"

using namespace TestSupport;
using TheGame::FallingDrop;
using TheGame::Snow;

namespace
{

// The snow's settings as the tests write them.
struct SnowSettings
{
    float width = 200;
    float height = 100;
    float deviation = 20;
    float speed = 1000;
    float die = 10;
};

// The spawn rule, written out again: the first spawn scatters, later ones
// start in the strip above the top, less the way fallen past the die height.
void Respawn(FallingDrop& drop, const SnowSettings& snow, bool first)
{
    const float top = snow.height + 64.0f;
    if (first)
        drop.y = ZephraEngine::RandomUnit() * top;
    else
    {
        const float past = drop.dieHeight - drop.y;
        drop.y = top + ZephraEngine::RandomUnit() * 64.0f - std::fmod(past, top - drop.dieHeight);
    }
    drop.x = ZephraEngine::RandomUnit() * (snow.width + 200.0f) - 100.0f;
    drop.colour = ZephraEngine::Color{1, 1, 1, 0.3f + 0.5f * ZephraEngine::RandomUnit()}.ToARGB();
    drop.speedX = -snow.deviation / 2 + snow.deviation * ZephraEngine::RandomUnit();
    drop.tilt = drop.speedX / snow.speed;
    drop.dieHeight = ZephraEngine::RandomUnit() * snow.die;
}

class SnowTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_effects.Ok()); }
    void TearDown() override { m_snow.reset(); }

    // With a seed, the generator starts from it once the scene is loaded.
    void Make(XmlAttributes attributes, const std::string& position = "100 50",
              const std::string& size = "200 100", std::uint32_t seed = 0)
    {
        attributes.emplace_back("effect", "snow");
        m_effects.Load(attributes, position, size);
        if (seed != 0)
            ZephraEngine::SetRandomSeed(seed);
        m_snow = std::make_unique<Snow>(m_effects.Layer(), m_effects.Keeper());
    }

    void Frame(std::uint32_t milliseconds = 20, bool paused = false)
    {
        m_effects.Frame(milliseconds,
                        [&]
                        {
                            // The frame's own steps may draw numbers too.
                            m_seedBeforeUpdate = ZephraEngine::GetRandomSeed();
                            m_snow->Update(paused);
                        });
    }

    bool Shown() const { return (m_snow->GetModel().GetFlags() & ZephraEngine::Model::kVisible); }

    LayerEffectsSystem m_effects;
    std::uint32_t m_seedBeforeUpdate = 0;
    std::unique_ptr<Snow> m_snow;
};

TEST_F(SnowTest, FlakesScatterFirstThenStartAtTheTopAndSway)
{
    const SnowSettings settings;
    Make({{"snow_deviation", "20"},
          {"snow_speed", "1000"},
          {"snow_die_area_height", "10"},
          {"sin_period", "2"},
          {"sin_amplitude", "30"}},
         "100 50", "200 100", 5);
    ZephraEngine::SetRandomSeed(5);
    std::vector<FallingDrop> expected(20);
    for (FallingDrop& drop : expected)
        Respawn(drop, settings, true);

    bool respawned = false;
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame(100);
        const float time = ZephraEngine::TimerManager::instance->GetMainTimer().GetTime();
        const float sway = std::sin(2.0f * time) * 30.0f;
        ZephraEngine::SetRandomSeed(m_seedBeforeUpdate);
        for (FallingDrop& drop : expected)
        {
            drop.x += (drop.speedX + sway) * 0.1f;
            drop.y -= 1000.0f * 0.1f;
            if (drop.dieHeight >= drop.y)
            {
                Respawn(drop, settings, false);
                respawned = true;
            }
        }
        const std::vector<FallingDrop>& drops = m_snow->GetDrops();
        ASSERT_EQ(expected.size(), drops.size());
        for (std::size_t i = 0; i < drops.size(); ++i)
        {
            SCOPED_TRACE(std::to_string(frame) + " " + std::to_string(i));
            EXPECT_EQ(expected[i].x, drops[i].x);
            EXPECT_EQ(expected[i].y, drops[i].y);
            EXPECT_EQ(expected[i].colour, drops[i].colour);
            EXPECT_EQ(expected[i].tilt, drops[i].tilt);
            EXPECT_EQ(expected[i].speedX, drops[i].speedX);
            EXPECT_EQ(expected[i].dieHeight, drops[i].dieHeight);
        }
    }
    ASSERT_TRUE(respawned);
}

// The menu's snow after ten seconds of frames, some of them long (a load
// holding up the game): the flakes still cover the layer instead of falling
// in rows, whatever the die area.
TEST_F(SnowTest, FlakesStaySpreadOverTheLayer)
{
    for (const char* die : {"0", "40"})
    {
        SCOPED_TRACE(die);
        Make({{"snow_die_area_height", die}, {"snow_density", "2"}, {"snow_deviation", "20"}},
             "0 0", "1024 768", 9);
        const std::uint32_t frames[] = {16, 16, 700, 16, 16, 16, 1500, 16, 250, 16};
        for (int second = 0; second < 10; ++second)
            for (int frame = 0; frame < 60; ++frame)
                Frame(frame < 10 ? frames[frame] : 16);
        const std::vector<FallingDrop>& drops = m_snow->GetDrops();
        ASSERT_LT(100u, drops.size());
        // 64-unit strips of the layer; an even spread puts 1/12 in each.
        std::vector<std::size_t> strips(12, 0);
        std::size_t inside = 0;
        for (const FallingDrop& drop : drops)
            if (drop.y >= 0.0f && drop.y < 768.0f)
            {
                ++strips[std::size_t(drop.y / 64.0f)];
                ++inside;
            }
        EXPECT_LT(drops.size() / 2, inside);
        for (std::size_t strip = 0; strip < strips.size(); ++strip)
        {
            EXPECT_GT(inside / 5, strips[strip]) << "strip " << strip;
            EXPECT_LT(inside / 40, strips[strip]) << "strip " << strip;
        }
    }
}

TEST_F(SnowTest, FlakesScaleAndHideWithTheirAncestors)
{
    Make({{"snow_scale", "2"}, {"snow_density", "1"}, {"snow_speed", "0"}});
    Frame();
    const FallingDrop& flake = m_snow->GetDrops()[0];
    const ZephraEngine::VertexBuffer& vertices = m_snow->GetModel().GetVertexBuffer();
    const float corners[4][2] = {{-32, -32}, {-32, 32}, {32, -32}, {32, 32}};
    for (std::uint32_t corner = 0; corner < 4; ++corner)
    {
        float xy[2];
        std::memcpy(xy, vertices.GetData() + corner * vertices.GetStride(), sizeof xy);
        EXPECT_FLOAT_EQ(flake.x + corners[corner][0], xy[0]);
        EXPECT_FLOAT_EQ(flake.y + corners[corner][1], xy[1]);
    }
    EXPECT_TRUE(Shown());
    // Hidden through the window's parent, with its alpha untouched.
    ZephraEngine::GUIWindow& parent = *m_effects.Window().GetParent();
    parent.SetVisible(false);
    Frame();
    EXPECT_FALSE(Shown());
    parent.SetVisible(true);
    Frame();
    EXPECT_TRUE(Shown());
    m_snow.reset();
    EXPECT_EQ(L"Snow layer has zero size (fx)",
              SceneTestSystem::AbortMessage(
                  [&]
                  {
                      m_effects.Load({{"effect", "snow"}}, "0 0", "0.00001 0");
                      Snow(m_effects.Layer(), m_effects.Keeper());
                  }));
}

TEST_F(SnowTest, ASeededFlakeIsDrawnWhereItFalls)
{
    // One still flake on a 100 x 100 layer at (300, 200).
    Make({{"snow_density", "1"}, {"snow_speed", "0"}, {"sin_amplitude", "0"}}, "300 200", "100 100",
         3);
    ZephraEngine::SetRandomSeed(3);
    FallingDrop flake;
    Respawn(flake, {100, 100, 0, 1, 0}, true);
    Frame();
    m_effects.Draw();
    const float x = 300.0f + flake.x;
    const float y = 200.0f + flake.y;
    // White at the flake's alpha over black.
    const std::uint32_t grey = flake.colour >> 24;
    const std::uint32_t centre = m_effects.At(x, y);
    EXPECT_NEAR(double(grey), double(centre & 0xFF), 3.0);
    EXPECT_EQ(centre & 0xFF, (centre >> 16) & 0xFF);
    EXPECT_NEAR(double(grey), double(m_effects.At(x + 14, y - 14) & 0xFF), 3.0);
    EXPECT_EQ(0u, m_effects.At(x + 19, y));
    EXPECT_EQ(0u, m_effects.At(x, y - 19));
}

} // namespace
