// The saver's frame and its start, each against its limit in the same run:
// Game::Tick on the alley against the scene's own ScenePlayer::Update plus
// the engine's frame called directly (at most 1.1 times), and the start up to
// the first present with the pack appended to the program against the same
// pack loose beside it in data/ (at most 1.1 times). The saver runs in a
// 1024 x 768 host window as the library makes it, headless when
// SDL_VIDEODRIVER says so; repetitions are interleaved and the best of each
// is compared. Exits 1 when a ratio is over its limit.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"
#include "compat/scrnsave/ScreenSaverRun.h"
#include "compat/scrnsave/ScrnSave.h"
#include "compat/win32/FileSystem.h"
#include "compat/win32/Win32Window.h"
#include "compat/win32/WindowSystem.h"
#include "engine/gui/GUIManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/runtime/Engine.h"
#include "saver/Game.h"
#include "saver/GameLoader.h"
#include "saver/GameLogic.h"
#include "saver/ScreenSaverGame.h"
#include "scenes/ScenePlayer.h"

namespace
{

constexpr const wchar_t* kClass = L"SaverBench";
constexpr int kTrailerSize = 7;

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The built program twice: as built (pack appended), and cut before its pack
// with the same pack bytes in data/saver.pak beside it.
struct Installs
{
    std::filesystem::path appended;
    std::filesystem::path loose;
};

const Installs& SaverInstalls()
{
    static const Installs installs = []
    {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / "quillmora_saver_bench";
        std::filesystem::remove_all(root);
        const std::string program = ReadAll(QM_SAVER_PROGRAM);
        Installs made{root / "appended" / "quillmora_saver", root / "loose" / "quillmora_saver"};
        // The trailer: the pack's length (u32, little-endian), then "APC".
        std::uint32_t packLength = 0;
        if (program.size() > kTrailerSize && program.compare(program.size() - 3, 3, "APC") == 0)
            for (int i = 3; i >= 0; --i)
                packLength = (packLength << 8) |
                             static_cast<unsigned char>(program[program.size() - kTrailerSize + i]);
        if (packLength == 0 || packLength > program.size() - kTrailerSize)
            return Installs{};
        const std::size_t packStart = program.size() - kTrailerSize - packLength;
        WriteAll(made.appended, program);
        WriteAll(made.loose, program.substr(0, packStart));
        WriteAll(made.loose.parent_path() / "data" / "saver.pak",
                 program.substr(packStart, packLength));
        return made;
    }();
    return installs;
}

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        compat::MarkHostWindow(window);
        compat::AttachSaverWindow(compat::SaverMode::Window, window);
    }
    return ScreenSaverProc(window, message, wParam, lParam);
}

// A saver window over the program at programPath: WM_CREATE starts the game.
// Its frame timer is stopped, so frames run only when the benchmark says.
class BenchSaver
{
public:
    explicit BenchSaver(const std::filesystem::path& programPath)
    {
        compat::SetExecutablePathOverride(programPath.wstring());
        compat::SetEndProcessHook([](int) {});
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.lpszClassName = kClass;
        RegisterClassW(&windowClass);
        m_window = CreateWindowExW(WS_EX_TOPMOST, kClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 1024,
                                   768, nullptr, nullptr, nullptr, nullptr);
        if (m_window != nullptr)
            KillTimer(m_window, ScenePlayer::GetFrameTimer());
    }

    ~BenchSaver()
    {
        if (IsWindow(m_window))
            DestroyWindow(m_window);
        compat::AttachSaverWindow(compat::SaverMode::Usage, nullptr);
        compat::SetEndProcessHook({});
        UnregisterClassW(kClass, nullptr);
        // The stop posts WM_QUIT; nothing else is waiting.
        MSG stale{};
        while (PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE))
        {
        }
    }

    BenchSaver(const BenchSaver&) = delete;
    BenchSaver& operator=(const BenchSaver&) = delete;

    // One frame as the library runs it.
    void Frame() { SendMessageW(m_window, WM_TIMER, ScenePlayer::kFrameTimerId, 0); }

    ScenePlayer::Game* GetGame() const
    {
        ScenePlayer::GameLoader* loader = ScenePlayer::GetCurrentLoader();
        return m_window != nullptr && loader != nullptr ? loader->GetGame() : nullptr;
    }

private:
    HWND m_window = nullptr;
};

// The saver of the appended pack after a few frames, or null with the error
// set: the scene must be playing before its frame is timed.
ScenePlayer::Game* PlayingGame(benchmark::State& state, BenchSaver& saver)
{
    for (int i = 0; i < 10; ++i)
        saver.Frame();
    ScenePlayer::Game* game = saver.GetGame();
    if (game == nullptr || game->GetGameLogic() == nullptr)
    {
        state.SkipWithError("the saver did not start the alley");
        return nullptr;
    }
    return game;
}

void SaverTick(benchmark::State& state)
{
    BenchSaver saver(SaverInstalls().appended);
    ScenePlayer::Game* game = PlayingGame(state, saver);
    if (game == nullptr)
        return;
    for (auto _ : state)
        game->Tick();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The same frame without the saver's own steps (suspend and video-mode
// checks, debug commands, the sprite manager, the window-change counter).
void SceneAndEngineFrame(benchmark::State& state)
{
    BenchSaver saver(SaverInstalls().appended);
    ScenePlayer::Game* game = PlayingGame(state, saver);
    if (game == nullptr)
        return;
    ZephraEngine::Engine& engine = *game->GetEngine();
    SceneTools::ScenePlayer& scene = game->GetGameLogic()->GetScenePlayer();
    for (auto _ : state)
    {
        engine.BeginFrame();
        scene.Update();
        engine.Update();
        ZephraEngine::GUIManager::instance->Render();
        ZephraEngine::ModelManager::instance->BuildRenderLists();
        ZephraEngine::ModelManager::instance->Render();
        engine.EndFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// From the saver window's creation (engine, resource lists) through the first
// frame (the scene made, drawn and presented); the teardown is not timed.
void StartUp(benchmark::State& state, const std::filesystem::path& program)
{
    if (program.empty())
    {
        state.SkipWithError("the built saver carries no pack");
        return;
    }
    for (auto _ : state)
    {
        auto saver = std::make_unique<BenchSaver>(program);
        saver->Frame();
        state.PauseTiming();
        ScenePlayer::Game* game = saver->GetGame();
        const bool playing = game != nullptr && game->GetGameLogic() != nullptr;
        saver.reset();
        state.ResumeTiming();
        if (!playing)
        {
            state.SkipWithError("the saver did not start the alley");
            break;
        }
    }
}

void StartUpAppendedPack(benchmark::State& state)
{
    StartUp(state, SaverInstalls().appended);
}

void StartUpLoosePack(benchmark::State& state)
{
    StartUp(state, SaverInstalls().loose);
}

constexpr BenchSupport::RatioCheck kChecks[] = {
    {"SaverTick", "SceneAndEngineFrame", "Game::Tick / ScenePlayer::Update + engine frame", 1.1},
    {"StartUpAppendedPack", "StartUpLoosePack",
     "start-up to first present, appended pack / loose .pak", 1.1},
};

} // namespace

BENCHMARK(SaverTick)->Unit(benchmark::kMicrosecond)->Apply(BenchSupport::SteadyRuns<1000, 5>);
BENCHMARK(SceneAndEngineFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(BenchSupport::SteadyRuns<1000, 5>);
BENCHMARK(StartUpAppendedPack)
    ->Unit(benchmark::kMillisecond)
    ->Apply(BenchSupport::SteadyRuns<2000, 5>);
BENCHMARK(StartUpLoosePack)
    ->Unit(benchmark::kMillisecond)
    ->Apply(BenchSupport::SteadyRuns<2000, 5>);

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Mesa's rasteriser on the calling thread, so CPU time holds the drawing.
    setenv("LP_NUM_THREADS", "0", 0);
    return BenchSupport::RunCheckingRatios(argc, argv, kChecks);
}
