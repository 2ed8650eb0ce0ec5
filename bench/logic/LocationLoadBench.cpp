// Loading a location of 2,000 layers, 5 close-ups and 300 inventory items
// through the game logic (construction and every load call, the setup of
// each scene included), against adding, restoring and starting the same
// scenes alone, in the same run: the game logic may cost at most 1.2 times
// the scenes. Leaving the location (its save) is not timed. The game runs
// over a copy of the build's sample content, headless when SDL_VIDEODRIVER
// says so.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"
#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "framework/GameIdentity.h"
#include "framework/ProfileManagerBase.h"
#include "game/logic/GameLogic.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/Game.h"
#include "game/shell/GameData.h"
#include "game/shell/GameLoader.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/LevelManager.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"

namespace
{

constexpr int kLayers = 2000;
constexpr int kCloseUps = 5;
constexpr int kItems = 300;

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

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
std::wstring BenchInstall()
{
    const std::filesystem::path install =
        std::filesystem::temp_directory_path() / "quillmora_location_bench";
    std::filesystem::remove_all(install);
    const std::filesystem::path sample(QM_SAMPLE_FOLDER);
    std::filesystem::create_directories(install);
    for (const char* part : {"data", "logos"})
        std::filesystem::copy(sample / part, install / part,
                              std::filesystem::copy_options::recursive);
    const std::filesystem::path data = install / "data";

    std::string layers;
    for (int i = 0; i < kLayers; ++i)
        layers += "<" + LayerName(i) + " position=\"" + std::to_string(i % 1000) + " " +
                  std::to_string(i % 700) + "\" size=\"13 11\" shader=\"location/crate\"" +
                  Attribute(i) + "/>";
    WriteText(data / "scenes" / "hall" / "hall.xml",
              "<scene><layers>" + layers + "</layers><maps/><scripts/></scene>");
    std::string items;
    for (int i = 0; i < kItems; ++i)
        items += "<item_" + std::to_string(i) + "/>";
    WriteText(data / "inventory" / "inventory.xml", "<inventory>" + items + "</inventory>");

    // A close-up's scene is listed under its root's name, which the glints
    // look its subscreen up by.
    std::string subscreens;
    for (int i = 0; i < kCloseUps; ++i)
    {
        const std::string name = CloseUpName(i);
        subscreens +=
            "<" + name + " scene_folder=\"" + name + "\" scene_file=\"" + name + ".xml\"/>";
        WriteText(
            data / "scenes" / name / (name + ".xml"),
            "<" + name + "><layers>" +
                "<vorlenik position=\"0 0\" size=\"1024 768\" shader=\"location/darkening\"/>" +
                "<picture position=\"262 184\" size=\"500 400\" shader=\"location/crate\"/>" +
                "<close_button position=\"702 524\" size=\"60 60\" shader=\"location/close\" "
                "type=\"button\"/></layers><maps/><scripts/></" +
                name + ">");
    }
    const std::filesystem::path levels = data / "levels" / "levels.xml";
    std::ifstream in(levels, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.insert(text.find("<stage place=\"lighthouse\""),
                "<stage place=\"hall\" scene_folder=\"hall\" scene_file=\"hall.xml\"><subscreens>" +
                    subscreens + "</subscreens></stage>");
    WriteText(levels, text);
    const std::filesystem::path navigation = data / "hint_system" / "navigation_se.xml";
    std::ifstream navigationIn(navigation, std::ios::binary);
    std::string graph((std::istreambuf_iterator<char>(navigationIn)),
                      std::istreambuf_iterator<char>());
    graph.insert(graph.rfind("</navigation>"), "<hall map_location=\"hall\"/>");
    WriteText(navigation, graph);
    return compat::Utf8ToWide(install.string());
}

struct Bench
{
    std::unique_ptr<TheGame::Game> game;
    // The location's resources, loaded once: both sides draw on them.
    std::unique_ptr<TheGame::GameLogicData> data;
    TheGame::Profile* profile = nullptr;
    GameFramework::StageInfo* stage = nullptr;
    GameFramework::LevelInfo* level = nullptr;
};

std::unique_ptr<TheGame::GameLogic> MakeLocation(Bench& bench);

Bench& Shared()
{
    static Bench bench = []
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Bench made;
        GameFramework::GameIdentity identity;
        identity.maker = L"Quillmora location bench";
        identity.title = TheGame::GameLoader::kTitle;
        identity.installFolder = BenchInstall();
        made.game = std::make_unique<TheGame::Game>(identity);
        GameFramework::ProfileManagerBase& profiles = *made.game->GetProfileManager();
        profiles.SetCurrent(profiles.AddProfile(L"Bench"));
        made.profile = static_cast<TheGame::Profile*>(profiles.GetCurrent());
        auto& levels = static_cast<TheGame::LevelManager&>(*made.game->GetLevelManager());
        const TheGame::LevelPosition position = levels.FindLevelByPlace("hall");
        made.stage = levels.GetStages()[position.level][position.stage].get();
        made.level = levels.GetLevels()[position.level].get();
        made.data = std::make_unique<TheGame::GameLogicData>();
        made.data->SetContinueWithinFrame(false);
        made.data->AddResourceFile("data\\scenes\\common\\resources.xml", false);
        made.data->LoadResources(GameTools::DataKeeper::kAllSteps, 0.0f);
        made.data->FinishLoading(GameTools::DataKeeper::kAllSteps);
        // One visit first: both sides then restore the same saved states.
        std::unique_ptr<TheGame::GameLogic> visit = MakeLocation(made);
        while (!visit->Load())
        {
        }
        visit.reset();
        return made;
    }();
    return bench;
}

std::unique_ptr<TheGame::GameLogic> MakeLocation(Bench& bench)
{
    TheGame::GameLogicContext context;
    context.gameUI = bench.game->GetGameUI();
    context.levelManager = static_cast<TheGame::LevelManager*>(bench.game->GetLevelManager());
    context.soundCatalogue = bench.game->GetSoundCatalogue();
    context.musicManager = bench.game->GetMusicManager();
    context.profile = bench.profile;
    context.cursor = bench.game->GetCursor();
    context.dataKeeper = bench.game->GetGameData();
    context.levelDataKeeper = bench.data.get();
    context.textTool = bench.game->GetTextTool();
    context.scenesWindow = context.gameUI->GetGameLogicBottom();
    context.parentWindow = context.gameUI->GetGameLogicUpper();
    return std::make_unique<TheGame::GameLogic>(*bench.stage, *bench.level, context);
}

void GameLogicLoad(benchmark::State& state)
{
    Bench& bench = Shared();
    for (auto _ : state)
    {
        std::unique_ptr<TheGame::GameLogic> logic = MakeLocation(bench);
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

// The same scenes in a group of their own: added, their saved states
// restored and started.
void ScenesAlone(benchmark::State& state)
{
    Bench& bench = Shared();
    for (auto _ : state)
    {
        SceneTools::SceneVariableManager& variables =
            bench.profile->GetCurrentGameplay().GetVariables();
        auto events = std::make_unique<SceneTools::SceneEventManager>();
        auto group = std::make_unique<SceneTools::ScenePlayersGroup>(
            *bench.data, bench.game->GetTextTool(), bench.game->GetSoundCatalogue(), variables,
            *events);
        SceneTools::ScenePlayer& hall = group->AddScene(
            "data\\scenes\\hall\\hall.xml", bench.game->GetGameUI()->GetGameLogicBottom(), "hall");
        bench.profile->LoadScene(hall, "hall");
        hall.Play();
        for (int i = 0; i < kCloseUps; ++i)
        {
            const std::string name = CloseUpName(i);
            SceneTools::ScenePlayer& closeUp =
                group->AddScene("data\\scenes\\" + name + "\\" + name + ".xml",
                                hall.GetLayers().GetLayersWindow(), name);
            bench.profile->LoadScene(closeUp, name);
            closeUp.Play();
        }
        state.PauseTiming();
        group.reset();
        events.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(ScenesAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);
BENCHMARK(GameLogicLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);

int main(int argc, char** argv)
{
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;
    const BenchSupport::RatioCheck checks[] = {
        {"GameLogicLoad", "ScenesAlone", "location load / its scenes alone", 1.2},
    };
    return BenchSupport::CheckRatios(reporter, checks) ? 0 : 1;
}
