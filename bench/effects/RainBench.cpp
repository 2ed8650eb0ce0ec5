// One frame of rain on a 1024 x 768 layer at density 100 (7,864 drops):
// Rain::Update against, in the same run, a plain struct-of-arrays loop with
// the same motion, the same re-spawns (five draws each) and the same rotated
// corners written as engine vertices. The ratio is the effect's overhead
// (target: at most 1.3). Headless: the in-memory render system, a fake clock
// giving frames of 20 ms.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/TimerManager.h"
#include "engine/resources/VertexBuffer.h"
#include "fuzz/HeadlessGui.h"
#include "game/logic/effects/Rain.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/SceneXml.h"
#include "tools/DataKeeper.h"

namespace
{

// The scene is written to this path and then loaded from it by the ScenePlayer.
constexpr const char* kScenePath = "data\\scenes\\rain.xml";
constexpr float kWidth = 1024;
constexpr float kHeight = 768;
// The layer area is 1024 × 768 = 786,432, and dividing by density 100 gives 7,864 after dropping
// the fraction. BM_RainUpdate rejects a Rain with any other drop count.
constexpr std::size_t kDrops = 7864;
// Speed is in pixels per second. The next three constants repeat the layer's rain_deviation,
// rain_shift and rain_die_area_height attributes.
constexpr float kSpeed = 500;
constexpr float kDeviation = 60;
constexpr float kShift = 20;
constexpr float kDieArea = 100;
// This is the largest allowed value of Rain::Update time divided by plain-loop time, checked by
// main.
constexpr double kLimit = 1.3;

// A rain layer covering the virtual screen, with frames of 20 ms.
struct RainScene
{
    RainScene()
    {
        TestSupport::SceneXml scene;
        scene.Layer("rain", {{"position", "0 0"},
                             {"size", "1024 768"},
                             {"effect", "rain"},
                             {"rain_density", "100"},
                             {"rain_deviation", "60"},
                             {"rain_shift", "20"},
                             {"rain_die_area_height", "100"}});
        // The scene must be written before the ScenePlayer below loads it.
        scene.Write(files, kScenePath);
        keeper = std::make_unique<GameTools::DataKeeper>();
        player = std::make_unique<SceneTools::ScenePlayer>(kScenePath, *keeper, nullptr, nullptr,
                                                           nullptr, nullptr, nullptr, false);
        // Advancing the fake clock by 20 ms and then updating the timer makes the frame time 0.02
        // s, which BM_RainUpdate checks before timing.
        gui.Clock().AdvanceMilliseconds(20);
        ZephraEngine::TimerManager::instance->Update();
    }

    ~RainScene()
    {
        player.reset();
        keeper.reset();
    }

    // The headless GUI is declared first, so it is built before the other members and destroyed
    // last. The constructor uses its clock.
    TestSupport::HeadlessGui gui;
    TestSupport::SceneFiles files;
    std::unique_ptr<GameTools::DataKeeper> keeper;
    std::unique_ptr<SceneTools::ScenePlayer> player;
};

void BM_RainUpdate(benchmark::State& state)
{
    RainScene scene;
    // BM_PlainLoop uses the same seed 1, so both benchmarks start from the same sequence of random
    // draws.
    ZephraEngine::SetRandomSeed(1);
    TheGame::Rain rain(*scene.player->GetLayer("rain"), *scene.keeper);
    if (rain.GetDrops().size() != kDrops ||
        ZephraEngine::TimerManager::instance->GetFrameTime() != 0.02f)
    {
        state.SkipWithError("wrong rain");
        return;
    }
    for (auto _ : state)
    {
        rain.Update(false);
        benchmark::DoNotOptimize(rain.GetModel().GetVertexBuffer().GetData());
    }
}
BENCHMARK(BM_RainUpdate)->Unit(benchmark::kMicrosecond);

struct EngineVertex
{
    // Position, normal, colour and texture coordinates make 36 bytes per vertex. The plain loop
    // writes only x, y and colour.
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t colour;
    float u, v;
};

// The same drops in plain arrays.
struct PlainRain
{
    std::vector<float> x, y, tilt, speedX, dieHeight;
    std::vector<std::uint32_t> colour;

    // Spawn makes five random draws. A new drop starts 64 px above a random height within the
    // layer, at a random x, with an alpha between 0.3 and 0.8.
    void Spawn(std::size_t i)
    {
        y[i] = ZephraEngine::RandomUnit() * kHeight + 64.0f;
        x[i] = ZephraEngine::RandomUnit() * kWidth;
        colour[i] = ZephraEngine::Color{1, 1, 1, 0.3f + 0.5f * ZephraEngine::RandomUnit()}.ToARGB();
        tilt[i] = speedX[i] / kSpeed;
        // For example, deviation 60 and shift 20 give a horizontal speed between -30 + 20 = -10
        // and 30 + 20 = 50 px/s.
        speedX[i] = -kDeviation / 2 + kDeviation * ZephraEngine::RandomUnit() + kShift;
        dieHeight[i] = ZephraEngine::RandomUnit() * kDieArea;
    }
};

void BM_PlainLoop(benchmark::State& state)
{
    ZephraEngine::SetRandomSeed(1);
    PlainRain rain;
    // The arrays are sized before any Spawn call because Spawn writes by index.
    for (auto* field : {&rain.x, &rain.y, &rain.tilt, &rain.speedX, &rain.dieHeight})
        field->assign(kDrops, 0.0f);
    rain.colour.assign(kDrops, 0);
    for (std::size_t i = 0; i < kDrops; ++i)
        rain.Spawn(i);
    // There are four corners per drop, so 7,864 drops need 31,456 vertices.
    std::vector<EngineVertex> vertices(kDrops * 4);
    const float step = 0.02f;
    for (auto _ : state)
    {
        EngineVertex* out = vertices.data();
        for (std::size_t i = 0; i < kDrops; ++i, out += 4)
        {
            rain.x[i] += rain.speedX[i] * step;
            // Each 20 ms frame moves a drop down by 500 × 0.02 = 10 px and across by its own speed
            // times the step.
            rain.y[i] -= kSpeed * step;
            // A drop respawns once it reaches its random die height, which lies between 0 and 100
            // px.
            if (rain.dieHeight[i] >= rain.y[i])
                rain.Spawn(i);
            const float c = std::cos(rain.tilt[i]);
            const float s = std::sin(rain.tilt[i]);
            // The corners describe an 8 × 64 quad centred on the drop. Each corner is rotated by
            // tilt as x + cx·cos − cy·sin and y + cx·sin + cy·cos.
            const float corners[4][2] = {{-4, -32}, {-4, 32}, {4, -32}, {4, 32}};
            for (int k = 0; k < 4; ++k)
            {
                out[k].x = rain.x[i] + corners[k][0] * c - corners[k][1] * s;
                out[k].y = rain.y[i] + corners[k][0] * s + corners[k][1] * c;
                out[k].colour = rain.colour[i];
            }
        }
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const BenchSupport::RatioCheck checks[] = {
        {"BM_RainUpdate", "BM_PlainLoop", "Rain::Update / plain loop", kLimit},
    };
    // The value returned by RunCheckingRatios becomes the exit status, so a ratio over 1.3 can
    // fail the run.
    return BenchSupport::RunCheckingRatios(argc, argv, checks);
}
