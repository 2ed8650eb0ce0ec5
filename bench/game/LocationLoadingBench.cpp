// A stage of 40 textures through the loading handler, frame by frame with
// its 0.25 s budget, against a keeper that loads the same list at once
// (DataKeeper::LoadResources with every step), in the same run: the handler
// may take at most 1.1 times as long. Each iteration makes, loads and
// deletes one keeper on both sides.

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/game/BenchGame.h"
#include "bench/support/CheckRun.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/Game.h"
#include "game/shell/GameHandlerGameLogicLoading.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneVariableManager.h"

namespace GameBench
{
namespace
{

constexpr int kTextures = 40;
constexpr const char* kList = "data\\bench_stage\\resources.xml";

// An uncompressed 32-bit TGA of seeded noise.
std::string Tga(std::uint16_t width, std::uint16_t height, std::mt19937& random)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 8;
    for (std::size_t i = 0; i < std::size_t(width) * height * 4; ++i)
        bytes += static_cast<char>(random() & 0xFF);
    return bytes;
}

} // namespace

void AddLoadingStage(const std::filesystem::path& install)
{
    const std::filesystem::path folder = install / "data" / "bench_stage";
    std::filesystem::create_directories(folder);
    std::mt19937 random(61);
    std::string list = "<resources><bench>\n";
    for (int i = 0; i < kTextures; ++i)
    {
        const std::string name = "texture_" + std::to_string(i);
        // Odd sizes up to 256 x 256, so the textures differ in cost.
        const auto width = static_cast<std::uint16_t>(64 + (random() % 193));
        const auto height = static_cast<std::uint16_t>(64 + (random() % 193));
        std::ofstream(folder / (name + ".tga"), std::ios::binary) << Tga(width, height, random);
        list += "  <shader name=\"" + name + "\" texture_name=\"" + name + "\"/>\n";
    }
    std::ofstream(folder / "resources.xml") << list << "</bench></resources>\n";

    const std::filesystem::path levels = install / "data" / "levels" / "levels.xml";
    std::string text;
    {
        std::ifstream in(levels);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string anchor = "  </level>";
    text.insert(text.find(anchor),
                std::string("    <stage place=\"bench\"><resources><list file_name=\"") + kList +
                    "\"/></resources></stage>\n");
    std::ofstream(levels, std::ios::trunc) << text;
}

namespace
{

bool PlaceThePlayer(benchmark::State& state, TheGame::Game& game)
{
    auto* profile = static_cast<TheGame::Profile*>(game.GetProfileManager()->GetCurrent());
    if (profile == nullptr)
    {
        state.SkipWithError("no player");
        return false;
    }
    profile->GetCurrentGameplay().levelIndex = 0;
    profile->GetCurrentGameplay().stageIndex = kLoadingStage;
    return true;
}

void LocationLoading(benchmark::State& state)
{
    TheGame::Game& game = SharedGame();
    if (!PlaceThePlayer(state, game))
        return;
    std::string& loading =
        game.GetVariables().GetOrCreateVar("_engine_loading_game_logic_data_state");
    TheGame::GameHandlerGameLogicLoading& handler = *game.GetLoadingHandler();
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        loading = "can_load";
        do
        {
            handler.Update();
            ++frames;
        } while (loading != "loaded");
    }
    if (game.GetLocationResources() == nullptr ||
        game.GetLocationResources()->GetQueue().size() != kTextures)
        state.SkipWithError("the stage's list was not loaded");
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    // A stage without lists replaces the keeper: textures it kept would make
    // the other side's loads free.
    auto* profile = static_cast<TheGame::Profile*>(game.GetProfileManager()->GetCurrent());
    profile->GetCurrentGameplay().stageIndex = 1;
    loading = "can_load";
    while (loading != "loaded")
        handler.Update();
}

void KeeperLoading(benchmark::State& state)
{
    SharedGame();
    for (auto _ : state)
    {
        TheGame::GameLogicData keeper;
        keeper.AddResourceFile(kList, false);
        keeper.LoadResources(GameTools::DataKeeper::kAllSteps, 0.0f);
        keeper.FinishLoading(GameTools::DataKeeper::kAllSteps);
        benchmark::DoNotOptimize(keeper.GetProcessed());
    }
}

} // namespace

BENCHMARK(LocationLoading)->Unit(benchmark::kMillisecond)->Apply(BenchSupport::SteadyRuns<1000, 5>);
BENCHMARK(KeeperLoading)->Unit(benchmark::kMillisecond)->Apply(BenchSupport::SteadyRuns<1000, 5>);

} // namespace GameBench
