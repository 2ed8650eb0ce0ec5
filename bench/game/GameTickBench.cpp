// The main menu's frame with a player whose gameplays hold 500 quests each
// (the menu recounts both every frame), against the menu scene's own
// ScenePlayer::Update, in the same run: the menu may cost at most 1.1 times
// the scene; and 1,000 frames of the interface's screens against its scene's
// ScenePlayer::Update alone, at most 1.15 times. The game's whole frame
// (Game::Tick) is printed against the menu scene too, with the engine's own
// frame beside it: Tick also draws the GUI, which the scene's update does not.
// The game runs over a copy of the build's sample content started at the
// menu, in a window, headless when SDL_VIDEODRIVER says so. On a busy machine
// run with --benchmark_repetitions=N: they interleave, and each side's best
// time makes the ratio.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/game/BenchGame.h"
#include "bench/support/CheckRun.h"
#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "engine/gui/GUIManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/runtime/Engine.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/Game.h"
#include "game/shell/GameHandlerGameCredits.h"
#include "game/shell/GameHandlerGameCursor.h"
#include "game/shell/GameHandlerGameExit.h"
#include "game/shell/GameHandlerGameUI.h"
#include "game/shell/GameHandlerSounds.h"
#include "game/shell/GameHandlerVideo.h"
#include "game/shell/GameLoader.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "quests/HintSystem.h"
#include "quests/QuestGraph.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/QuestFiles.h"

namespace
{

constexpr std::size_t kQuests = 500;

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The sample content with 500 quests in each gameplay, starting at the menu.
std::wstring BenchInstall()
{
    const std::filesystem::path install =
        std::filesystem::temp_directory_path() / "quillmora_menu_bench";
    std::filesystem::remove_all(install);
    const std::filesystem::path sample(QM_SAMPLE_FOLDER);
    std::filesystem::create_directories(install);
    for (const char* part : {"data", "logos"})
        std::filesystem::copy(sample / part, install / part,
                              std::filesystem::copy_options::recursive);
    const TestSupport::GeneratedGameplay gameplay = TestSupport::GenerateGameplay(kQuests, 61);
    for (const char* name : {"se", "mn"})
    {
        const std::filesystem::path hints = install / "data" / "hint_system";
        WriteText(hints / ("quest_" + std::string(name) + ".xml"), gameplay.quests);
        WriteText(hints / ("navigation_" + std::string(name) + ".xml"), gameplay.navigation);
    }
    WriteText(install / "data" / "ui" / "skip_menus.txt", "bench");
    GameBench::AddLoadingStage(install);
    return compat::Utf8ToWide(install.string());
}

} // namespace

TheGame::Game& GameBench::SharedGame()
{
    static std::unique_ptr<TheGame::Game> game = []
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        GameFramework::GameIdentity identity;
        identity.maker = L"Quillmora bench";
        identity.title = TheGame::GameLoader::kTitle;
        identity.installFolder = BenchInstall();
        auto made = std::make_unique<TheGame::Game>(identity);
        for (int i = 0; i < 10; ++i)
            made->Tick();
        return made;
    }();
    return *game;
}

namespace
{

using GameBench::SharedGame;

std::size_t QuestCount(VovizUrozez::GameplayProgress& gameplay)
{
    VovizUrozez::HintSystem* hints = gameplay.GetHintSystem();
    return hints != nullptr ? hints->GetQuestGraph().GetQuests().size() : 0;
}

void Check(benchmark::State& state, TheGame::Game& game)
{
    auto* profile = static_cast<TheGame::Profile*>(game.GetProfileManager()->GetCurrent());
    if (profile == nullptr || game.GetMainMenu()->GetScenePlayer() == nullptr ||
        game.GetVariables().GetVar("MAIN_GAMEPLAY_PROGRESS") != "0.00")
        state.SkipWithError("the menu is not showing a player's progress");
    else if (QuestCount(profile->GetMainGameplay()) != kQuests ||
             QuestCount(profile->GetBonusGameplay()) != kQuests)
        state.SkipWithError("the player's gameplays do not hold the quests");
}

void MenuUpdate(benchmark::State& state)
{
    TheGame::Game& game = SharedGame();
    Check(state, game);
    TheGame::GameMainMenu& menu = *game.GetMainMenu();
    for (auto _ : state)
        menu.Update();
}

void MenuScene(benchmark::State& state)
{
    TheGame::Game& game = SharedGame();
    Check(state, game);
    SceneTools::ScenePlayer& scene = *game.GetMainMenu()->GetScenePlayer();
    for (auto _ : state)
        scene.Update();
}

void GameTick(benchmark::State& state)
{
    TheGame::Game& game = SharedGame();
    Check(state, game);
    for (auto _ : state)
        game.Tick();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The engine's steps and the drawing of the same GUI, without the game's
// work (catalogue, handlers, menu scene, debug commands).
void EngineFrame(benchmark::State& state)
{
    TheGame::Game& game = SharedGame();
    ZephraEngine::Engine& engine = *game.GetEngine();
    for (auto _ : state)
    {
        engine.BeginFrame();
        engine.Update();
        ZephraEngine::GUIManager::instance->Render();
        ZephraEngine::ModelManager::instance->BuildRenderLists();
        ZephraEngine::ModelManager::instance->Render();
        engine.EndFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

constexpr int kInterfaceFrames = 1000;

// The interface's screens in their frame order, the game UI's among them,
// which runs the interface scene.
void InterfaceHandlers(benchmark::State& state)
{
    TheGame::Game& game = SharedGame();
    Check(state, game);
    GameFramework::GameHandlerBase* const handlers[] = {
        game.GetExitHandler(),   game.GetGameUIHandler(),  game.GetCursorHandler(),
        game.GetSoundsHandler(), game.GetCreditsHandler(), game.GetVideoHandler(),
    };
    for (auto _ : state)
    {
        for (int frame = 0; frame < kInterfaceFrames; ++frame)
        {
            for (GameFramework::GameHandlerBase* handler : handlers)
                handler->Update();
        }
    }
}

void InterfaceScene(benchmark::State& state)
{
    TheGame::Game& game = SharedGame();
    Check(state, game);
    SceneTools::ScenePlayer& scene = *game.GetGameUI()->GetScenePlayer();
    for (auto _ : state)
    {
        for (int frame = 0; frame < kInterfaceFrames; ++frame)
            scene.Update();
    }
}

} // namespace

BENCHMARK(InterfaceScene)->Unit(benchmark::kMillisecond)->Apply(BenchSupport::SteadyRuns<1000, 10>);
BENCHMARK(InterfaceHandlers)
    ->Unit(benchmark::kMillisecond)
    ->Apply(BenchSupport::SteadyRuns<1000, 10>);
BENCHMARK(MenuScene)->Unit(benchmark::kMicrosecond)->Apply(BenchSupport::SteadyRuns<2000>);
BENCHMARK(MenuUpdate)->Unit(benchmark::kMicrosecond)->Apply(BenchSupport::SteadyRuns<2000>);
BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond)->Apply(BenchSupport::SteadyRuns<2000>);
BENCHMARK(GameTick)->Unit(benchmark::kMicrosecond)->Apply(BenchSupport::SteadyRuns<2000>);
