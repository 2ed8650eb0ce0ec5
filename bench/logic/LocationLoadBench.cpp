// Loading a location of 2,000 layers, 5 close-ups and 300 inventory items
// through the game logic (construction and every load call, the setup of
// each scene included), against adding, restoring and starting the same
// scenes alone, in the same run: the game logic may cost at most 1.2 times
// the scenes. The scenes a location loads are its own and its close-ups,
// and the fixed ones of every location: the interface, the inventory bar,
// the diary and the map; the ratio over the location's own scenes alone is
// printed beside it. Leaving the location (its save) is not timed. The game
// runs over a copy of the build's sample content, headless when
// SDL_VIDEODRIVER says so.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/logic/LocationBenchGame.h"
#include "game/logic/GameLogic.h"
#include "game/logic/Inventory.h"
#include "game/logic/UI.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/Game.h"
#include "game/shell/GameData.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "quests/Map.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"

namespace
{

constexpr int kLayers = 2000;
constexpr int kCloseUps = 5;
constexpr int kItems = 300;

// Every fifth of the first 1,500 layers is an inventory item; a few more
// carry attributes the setup acts on.
std::string Attribute(int i)
{
    if (i % 97 == 0)
        return " accepts_items=\"item_" + std::to_string(i % kItems) + "\"";
    if (i % 89 == 0)
        return " always_allow_clicks=\"1\"";
    return "";
}

std::string CloseUpName(int i)
{
    return "close_" + std::to_string(i);
}

std::string LayerName(int i)
{
    return i % 5 == 0 && i / 5 < kItems ? "item_" + std::to_string(i / 5)
                                        : "layer_" + std::to_string(i);
}

// The sample content with the big location "hall" in its first level.
std::filesystem::path BenchInstall()
{
    using BenchSupport::LocationBenchGame;
    const std::filesystem::path data = LocationBenchGame::CopySample("quillmora_location_bench");
    std::string layers;
    for (int i = 0; i < kLayers; ++i)
        layers += "<" + LayerName(i) + " position=\"" + std::to_string(i % 1000) + " " +
                  std::to_string(i % 700) + "\" size=\"13 11\" shader=\"location/crate\"" +
                  Attribute(i) + "/>";
    std::string items;
    for (int i = 0; i < kItems; ++i)
        items += "<item_" + std::to_string(i) + "/>";
    LocationBenchGame::WriteText(data / "inventory" / "inventory.xml",
                                 "<inventory>" + items + "</inventory>");

    // A close-up's scene is listed under its root's name, which the glints
    // look its subscreen up by.
    std::vector<std::string> closeUps;
    for (int i = 0; i < kCloseUps; ++i)
    {
        const std::string name = CloseUpName(i);
        closeUps.push_back(name);
        LocationBenchGame::WriteText(
            data / "scenes" / name / (name + ".xml"),
            "<" + name + "><layers>" +
                "<vorlenik position=\"0 0\" size=\"1024 768\" shader=\"location/darkening\"/>" +
                "<picture position=\"262 184\" size=\"500 400\" shader=\"location/crate\"/>" +
                "<close_button position=\"702 524\" size=\"60 60\" shader=\"location/close\" "
                "type=\"button\"/></layers><maps/><scripts/></" +
                name + ">");
    }
    LocationBenchGame::AddStage(
        data, "hall", "<scene><layers>" + layers + "</layers><maps/><scripts/></scene>", closeUps);
    return data;
}

std::unique_ptr<BenchSupport::LocationBenchGame>& SharedSlot()
{
    static std::unique_ptr<BenchSupport::LocationBenchGame> bench;
    return bench;
}

BenchSupport::LocationBenchGame& Shared()
{
    std::unique_ptr<BenchSupport::LocationBenchGame>& bench = SharedSlot();
    if (bench == nullptr)
    {
        bench = std::make_unique<BenchSupport::LocationBenchGame>(
            BenchInstall(), L"Quillmora location bench", "hall");
        // One visit first: both sides then restore the same saved states.
        bench->LoadLocation().reset();
    }
    return *bench;
}

void GameLogicLoad(benchmark::State& state)
{
    BenchSupport::LocationBenchGame& bench = Shared();
    for (auto _ : state)
    {
        std::unique_ptr<TheGame::GameLogic> logic = bench.MakeLocation();
        int calls = 1;
        while (!logic->Load())
            ++calls;
        state.PauseTiming();
        if (calls != 5 || logic->GetScenes()->GetPlayers().size() != kCloseUps + 1)
            state.SkipWithError("the location did not load as expected");
        logic.reset();
        state.ResumeTiming();
    }
}

// The location's own scenes in a group of their own: added, their saved
// states restored and started.
struct LocationScenes
{
    std::unique_ptr<SceneTools::SceneEventManager> events;
    std::unique_ptr<SceneTools::ScenePlayersGroup> group;
};

LocationScenes AddLocationScenes(BenchSupport::LocationBenchGame& bench)
{
    TheGame::Game& game = bench.GetGame();
    TheGame::Profile& profile = bench.GetProfile();
    LocationScenes scenes;
    scenes.events = std::make_unique<SceneTools::SceneEventManager>();
    scenes.group = std::make_unique<SceneTools::ScenePlayersGroup>(
        bench.GetData(), game.GetTextTool(), game.GetSoundCatalogue(),
        profile.GetCurrentGameplay().GetVariables(), *scenes.events);
    SceneTools::ScenePlayer& hall = scenes.group->AddScene(
        "data\\scenes\\hall\\hall.xml", game.GetGameUI()->GetGameLogicBottom(), "hall");
    profile.LoadScene(hall, "hall");
    hall.Play();
    for (int i = 0; i < kCloseUps; ++i)
    {
        const std::string name = CloseUpName(i);
        SceneTools::ScenePlayer& closeUp =
            scenes.group->AddScene("data\\scenes\\" + name + "\\" + name + ".xml",
                                   hall.GetLayers().GetLayersWindow(), name);
        profile.LoadScene(closeUp, name);
        closeUp.Play();
    }
    return scenes;
}

void LocationScenesAlone(benchmark::State& state)
{
    BenchSupport::LocationBenchGame& bench = Shared();
    for (auto _ : state)
    {
        LocationScenes scenes = AddLocationScenes(bench);
        state.PauseTiming();
        scenes.group.reset();
        scenes.events.reset();
        state.ResumeTiming();
    }
}

// The location's scenes and the fixed ones every location loads (interface,
// inventory bar, diary, map), each made, restored where a visit restores it,
// and started, as the game logic does.
void ScenesAlone(benchmark::State& state)
{
    BenchSupport::LocationBenchGame& bench = Shared();
    TheGame::Game& game = bench.GetGame();
    TheGame::Profile& profile = bench.GetProfile();
    ZephraEngine::GUIWindow* parent = game.GetGameUI()->GetGameLogicUpper();
    for (auto _ : state)
    {
        LocationScenes scenes = AddLocationScenes(bench);
        VovizUrozez::GameplayProgress& gameplay = profile.GetCurrentGameplay();
        std::vector<std::unique_ptr<SceneTools::ScenePlayer>> fixed;
        for (const std::string& file :
             {std::string("data\\diary\\scene.xml"),
              VovizUrozez::Map::SceneFile(gameplay.GetName()), std::string(TheGame::UI::kSceneFile),
              std::string(TheGame::Inventory::kSceneFile)})
        {
            fixed.push_back(std::make_unique<SceneTools::ScenePlayer>(
                file, *game.GetGameData(), parent, game.GetTextTool(), game.GetSoundCatalogue(),
                &gameplay.GetVariables(), nullptr, false));
            fixed.back()->Play();
        }
        profile.LoadScene(*fixed[1], "_map");
        profile.LoadUIScene(*fixed[2]);
        state.PauseTiming();
        fixed.clear();
        scenes.group.reset();
        scenes.events.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(LocationScenesAlone)
    ->Unit(benchmark::kMillisecond)
    ->Apply(BenchSupport::SteadyRuns<2000, 5>);
BENCHMARK(ScenesAlone)->Unit(benchmark::kMillisecond)->Apply(BenchSupport::SteadyRuns<2000, 5>);
BENCHMARK(GameLogicLoad)->Unit(benchmark::kMillisecond)->Apply(BenchSupport::SteadyRuns<2000, 5>);

int main(int argc, char** argv)
{
    BenchSupport::RatioReporter reporter;
    const bool ran = BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter);
    const BenchSupport::RatioCheck checks[] = {
        {"GameLogicLoad", "ScenesAlone", "location load / its scenes alone", 1.2},
    };
    const bool passed = ran && BenchSupport::CheckRatios(reporter, checks);
    BenchSupport::PrintRatio(reporter, "GameLogicLoad", "LocationScenesAlone",
                             "location load / the location's own scenes alone");
    // The game goes before the statics it needs.
    SharedSlot().reset();
    return ran ? BenchSupport::LimitsStatus(passed) : 1;
}
