// A thousand frames of play on a location of 500 layers and three close-ups
// with nothing commanded, against the update of the same scenes alone, in
// the same run: the frame may cost at most 1.15 times its scene update. The
// scenes a frame updates are the location's group and the fixed ones of
// every location: the interface, the inventory bar, the diary and the map;
// the ratio over the group alone is printed beside it. The game runs over a
// copy of the build's sample content, headless when SDL_VIDEODRIVER says so.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/logic/LocationBenchGame.h"
#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "game/logic/GameLogic.h"
#include "game/logic/Inventory.h"
#include "game/logic/UI.h"
#include "quests/Diary.h"
#include "quests/Map.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"

namespace
{

constexpr int kLayers = 500;
constexpr int kCloseUps = 3;
constexpr int kFrames = 1000;

// The sample content with the location "square" in its first level.
std::filesystem::path BenchInstall()
{
    using BenchSupport::LocationBenchGame;
    const std::filesystem::path data = LocationBenchGame::CopySample("quillmora_frame_bench");
    // Odd sizes and spread positions, so some layers overlap the mouse.
    std::string layers;
    for (int i = 0; i < kLayers; ++i)
        layers += "<layer_" + std::to_string(i) + " position=\"" + std::to_string(i * 7 % 1000) +
                  " " + std::to_string(i * 13 % 700) +
                  "\" size=\"37 29\" shader=\"location/crate\" cursor=\"finger\"/>";
    // Copies of the sample's close-up, each root named after its close-up
    // as the glints look it up.
    const std::string crate = LocationBenchGame::ReadText(data / "scenes" / "crate" / "crate.xml");
    std::vector<std::string> closeUps;
    for (int i = 0; i < kCloseUps; ++i)
    {
        const std::string name = "close_" + std::to_string(i);
        std::string scene = crate;
        for (std::size_t at = scene.find("<crate>"); at != std::string::npos;
             at = scene.find("<crate>"))
            scene.replace(at + 1, 5, name);
        scene.replace(scene.rfind("</crate>") + 2, 5, name);
        LocationBenchGame::WriteText(data / "scenes" / name / (name + ".xml"), scene);
        std::filesystem::copy_file(data / "scenes" / "crate" / "crate.lua",
                                   data / "scenes" / name / "crate.lua");
        closeUps.push_back(name);
    }
    LocationBenchGame::AddStage(data, "square",
                                "<scene><layers>" + layers + "</layers><maps/><scripts/></scene>",
                                closeUps);
    return data;
}

struct Bench
{
    std::unique_ptr<BenchSupport::LocationBenchGame> game;
    std::unique_ptr<TheGame::GameLogic> logic;
};

Bench& Shared()
{
    static Bench bench;
    if (bench.game == nullptr)
    {
        bench.game = std::make_unique<BenchSupport::LocationBenchGame>(
            BenchInstall(), L"Quillmora frame bench", "square");
        bench.logic = bench.game->LoadLocation();
    }
    return bench;
}

void GameLogicFrames(benchmark::State& state)
{
    TheGame::GameLogic& logic = *Shared().logic;
    if (logic.GetScenes()->GetPlayers().size() != kCloseUps + 1)
        state.SkipWithError("the location did not load as expected");
    for (auto _ : state)
    {
        for (int i = 0; i < kFrames; ++i)
            logic.Update();
    }
    if (logic.GetStatus() != TheGame::PlayableGameLogic::kRunning)
        state.SkipWithError("the frame ended the visit");
}

void LocationScenesAlone(benchmark::State& state)
{
    SceneTools::ScenePlayersGroup& scenes = *Shared().logic->GetScenes();
    for (auto _ : state)
    {
        for (int i = 0; i < kFrames; ++i)
            scenes.Update();
    }
}

// The group and the fixed scenes, each updated once a frame as the frame
// updates it.
void ScenesAlone(benchmark::State& state)
{
    TheGame::GameLogic& logic = *Shared().logic;
    SceneTools::ScenePlayersGroup& scenes = *logic.GetScenes();
    SceneTools::ScenePlayer* const fixed[] = {
        &logic.GetUI()->GetScene(), &logic.GetInventory()->GetScene(),
        &logic.GetDiary()->GetPlayer(), &logic.GetMap()->GetPlayer()};
    for (auto _ : state)
    {
        for (int i = 0; i < kFrames; ++i)
        {
            scenes.Update();
            for (SceneTools::ScenePlayer* scene : fixed)
                scene->Update();
        }
    }
}

} // namespace

BENCHMARK(LocationScenesAlone)
    ->Unit(benchmark::kMillisecond)
    ->Apply(BenchSupport::SteadyRuns<1000, 5>);
BENCHMARK(ScenesAlone)->Unit(benchmark::kMillisecond)->Apply(BenchSupport::SteadyRuns<1000, 5>);
BENCHMARK(GameLogicFrames)->Unit(benchmark::kMillisecond)->Apply(BenchSupport::SteadyRuns<1000, 5>);

int main(int argc, char** argv)
{
    try
    {
        Shared();
    }
    catch (const ZephraEngine::Error& error)
    {
        std::fprintf(stderr, "frame bench: %s\n",
                     ZephraEngine::WideToNarrow(error.GetMessageText()).c_str());
        return 1;
    }
    BenchSupport::RatioReporter reporter;
    const bool ran = BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter);
    const BenchSupport::RatioCheck checks[] = {
        {"GameLogicFrames", "ScenesAlone", "frame of play / its scene updates alone", 1.15},
    };
    const bool passed = ran && BenchSupport::CheckRatios(reporter, checks);
    BenchSupport::PrintRatio(reporter, "GameLogicFrames", "LocationScenesAlone",
                             "frame of play / the location's scene group alone");
    // The game goes before the statics it needs.
    Shared().logic.reset();
    Shared().game.reset();
    return ran ? BenchSupport::LimitsStatus(passed) : 1;
}
