// A thousand frames of play on a location of 500 layers and three close-ups
// with nothing commanded, against the update of the same scenes alone, in
// the same run: the frame may cost at most 1.15 times its scene update. The
// game runs over a copy of the build's sample content, headless when
// SDL_VIDEODRIVER says so.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"
#include "compat/win32/Unicode.h"
#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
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
#include "scenes/ScenePlayersGroup.h"

namespace
{

constexpr int kLayers = 500;
constexpr int kCloseUps = 3;
constexpr int kFrames = 1000;

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The sample content with the location "square" in its first level.
std::wstring BenchInstall()
{
    const std::filesystem::path install =
        std::filesystem::temp_directory_path() / "quillmora_frame_bench";
    std::filesystem::remove_all(install);
    const std::filesystem::path sample(QM_SAMPLE_FOLDER);
    std::filesystem::create_directories(install);
    for (const char* part : {"data", "logos"})
        std::filesystem::copy(sample / part, install / part,
                              std::filesystem::copy_options::recursive);
    const std::filesystem::path data = install / "data";

    // Odd sizes and spread positions, so some layers overlap the mouse.
    std::string layers;
    for (int i = 0; i < kLayers; ++i)
        layers += "<layer_" + std::to_string(i) + " position=\"" + std::to_string(i * 7 % 1000) +
                  " " + std::to_string(i * 13 % 700) +
                  "\" size=\"37 29\" shader=\"location/crate\" cursor=\"finger\"/>";
    WriteText(data / "scenes" / "square" / "square.xml",
              "<scene><layers>" + layers + "</layers><maps/><scripts/></scene>");
    // Copies of the sample's close-up, each root named after its close-up
    // as the glints look it up.
    const std::string crate = ReadText(data / "scenes" / "crate" / "crate.xml");
    std::string subscreens;
    for (int i = 0; i < kCloseUps; ++i)
    {
        const std::string name = "close_" + std::to_string(i);
        std::string scene = crate;
        for (std::size_t at = scene.find("<crate>"); at != std::string::npos;
             at = scene.find("<crate>"))
            scene.replace(at + 1, 5, name);
        scene.replace(scene.rfind("</crate>") + 2, 5, name);
        WriteText(data / "scenes" / name / (name + ".xml"), scene);
        std::filesystem::copy_file(data / "scenes" / "crate" / "crate.lua",
                                   data / "scenes" / name / "crate.lua");
        subscreens +=
            "<" + name + " scene_folder=\"" + name + "\" scene_file=\"" + name + ".xml\"/>";
    }
    const std::filesystem::path levels = data / "levels" / "levels.xml";
    std::string text = ReadText(levels);
    text.insert(text.find("<stage place=\"lighthouse\""),
                "<stage place=\"square\" scene_folder=\"square\" scene_file=\"square.xml\">"
                "<subscreens>" +
                    subscreens + "</subscreens></stage>");
    WriteText(levels, text);
    const std::filesystem::path navigation = data / "hint_system" / "navigation_se.xml";
    std::string graph = ReadText(navigation);
    graph.insert(graph.rfind("</navigation>"), "<square map_location=\"square\"/>");
    WriteText(navigation, graph);
    return compat::Utf8ToWide(install.string());
}

struct Bench
{
    std::unique_ptr<TheGame::Game> game;
    std::unique_ptr<TheGame::GameLogicData> data;
    std::unique_ptr<TheGame::GameLogic> logic;
};

Bench& Shared()
{
    static Bench bench = []
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Bench made;
        GameFramework::GameIdentity identity;
        identity.maker = L"Quillmora frame bench";
        identity.title = TheGame::GameLoader::kTitle;
        identity.installFolder = BenchInstall();
        made.game = std::make_unique<TheGame::Game>(identity);
        GameFramework::ProfileManagerBase& profiles = *made.game->GetProfileManager();
        profiles.SetCurrent(profiles.AddProfile(L"Bench"));
        auto& levels = static_cast<TheGame::LevelManager&>(*made.game->GetLevelManager());
        const TheGame::LevelPosition position = levels.FindLevelByPlace("square");
        made.data = std::make_unique<TheGame::GameLogicData>();
        made.data->SetContinueWithinFrame(false);
        TheGame::GameLogicContext context;
        context.gameUI = made.game->GetGameUI();
        context.levelManager = &levels;
        context.soundCatalogue = made.game->GetSoundCatalogue();
        context.musicManager = made.game->GetMusicManager();
        context.profile = static_cast<TheGame::Profile*>(profiles.GetCurrent());
        context.cursor = made.game->GetCursor();
        context.dataKeeper = made.game->GetGameData();
        context.levelDataKeeper = made.data.get();
        context.textTool = made.game->GetTextTool();
        context.scenesWindow = context.gameUI->GetGameLogicBottom();
        context.parentWindow = context.gameUI->GetGameLogicUpper();
        made.logic = std::make_unique<TheGame::GameLogic>(
            *levels.GetStages()[position.level][position.stage],
            *levels.GetLevels()[position.level], context);
        while (!made.logic->Load())
        {
        }
        return made;
    }();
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

void ScenesAlone(benchmark::State& state)
{
    SceneTools::ScenePlayersGroup& scenes = *Shared().logic->GetScenes();
    for (auto _ : state)
    {
        for (int i = 0; i < kFrames; ++i)
            scenes.Update();
    }
}

} // namespace

BENCHMARK(ScenesAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(GameLogicFrames)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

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
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;
    const BenchSupport::RatioCheck checks[] = {
        {"GameLogicFrames", "ScenesAlone", "frame of play / its scene update alone", 1.15},
    };
    const bool passed = BenchSupport::CheckRatios(reporter, checks);
    // The game goes before the statics it needs.
    Shared().logic.reset();
    Shared().data.reset();
    Shared().game.reset();
    return passed ? 0 : 1;
}
