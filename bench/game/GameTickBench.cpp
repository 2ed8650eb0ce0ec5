// The game's whole frame (GameBase::Tick) while the credits rise, against
// the engine's own frame drawing the same GUI, in the same run: the game's
// frame must keep at least 0.9 of the engine's rate. The game runs over the
// build's sample content, in a window, headless when SDL_VIDEODRIVER says so.

#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "engine/gui/GUIManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/runtime/Engine.h"
#include "framework/CreditsBuilder.h"
#include "game/shell/Game.h"
#include "game/shell/GameHandlerPreview.h"
#include "game/shell/GameLoader.h"

namespace
{

using State = TheGame::GameHandlerPreview::State;

// One game for every benchmark of the run, its logos skipped to the credits.
TheGame::Game& SharedGame()
{
    static std::unique_ptr<TheGame::Game> game = []
    {
        const std::string data = compat::WideToUtf8(compat::AppDataFolder());
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        GameFramework::GameIdentity identity;
        identity.maker = L"Quillmora bench";
        identity.title = TheGame::GameLoader::kTitle;
        identity.installFolder = QM_SAMPLE_FOLDER;
        auto made = std::make_unique<TheGame::Game>(identity);
        while (made->GetPreview()->GetState() != State::Credits)
            made->Tick();
        // Long enough for the credits to fill the screen.
        for (int i = 0; i < 600; ++i)
            made->Tick();
        return made;
    }();
    return *game;
}

void GameTick(benchmark::State& state)
{
    TheGame::Game& game = SharedGame();
    for (auto _ : state)
        game.Tick();
    state.counters["labels"] =
        static_cast<double>(game.GetPreview()->GetCredits()->GetLabels().size());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The engine's steps and the drawing of the same GUI, without the game's
// work (catalogue, handlers, credits, sprites, debug commands).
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

} // namespace

BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(GameTick)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
