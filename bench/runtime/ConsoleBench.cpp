// Console::Update while open, with 20 new log lines a frame, over a history
// of 100 lines against one of 100,000 in the same run (target: at most 1.2
// times; the frame's work must not grow with the lines kept).

#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/BenchFont.h"
#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"
#include "compat/win32/FileSystem.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Engine.h"

using namespace ZephraEngine;

namespace
{

constexpr int kLinesPerFrame = 20;
// Frames between two refills of the history, so it stays near its size.
constexpr std::int64_t kRefillEvery = 20;

// The engine on a folder of its own with a console in a fixed-width font.
class ConsoleScene
{
public:
    ConsoleScene()
    {
        const std::wstring folder = compat::AppDataFolder() + L"\\quillmora_console_bench";
        compat::MakeFolder(folder);
        compat::MakeFolder(folder + L"\\data");
        EngineSettings settings;
        settings.applicationName = L"Console bench";
        settings.rootFolder = folder;
        settings.configFolder = folder;
        settings.configName = L"bench";
        settings.usePacks = false;
        settings.forceDefaultVideoMode = true;
        settings.defaultVideoMode = "1024x768x32";
        m_engine = std::make_unique<Engine>(settings);
        GUIManager::instance->SetVirtualScreen(1024.0f, 768.0f);
        // Fixed-width glyphs for the characters the lines use.
        BenchSupport::LoadFixedWidthFont(folder, L"abcdefghijklmnopqrstuvwxyz0123456789 ]^|",
                                         GUIManager::instance->GetFontManager());
        Console::instance = new Console(nullptr, "bench", L"bench", 0.95f, 308.0f, 0.0f);
        Console::instance->Open();
        Console::instance->Update();
    }

    Console& Get() { return *Console::instance; }

    // The history back at size lines of varied length.
    void Refill(std::int64_t size)
    {
        Console& console = Get();
        console.ClearLines();
        for (std::int64_t i = 0; i < size; ++i)
            console.AddLine({1, 1, 1, 1}, L"stored line " + std::to_wstring(i * 7919 % 1000003));
    }

private:
    std::unique_ptr<Engine> m_engine;
};

void BM_ConsoleUpdateOpen(benchmark::State& state)
{
    ConsoleScene scene;
    Console& console = scene.Get();
    MessageManager& log = *MessageManager::instance;
    const std::int64_t stored = state.range(0);
    scene.Refill(stored);
    std::int64_t frame = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kLinesPerFrame; ++i)
            log.Write(L"frame line " + std::to_wstring(frame * kLinesPerFrame + i));
        console.Update();
        log.ClearFrameMessages();
        if (++frame % kRefillEvery == 0)
        {
            state.PauseTiming();
            scene.Refill(stored);
            state.ResumeTiming();
        }
    }
    if (console.GetState() != CONSOLE_OPEN || console.GetLineLabels().empty())
        state.SkipWithError("the console is not open with its lines shown");
    state.counters["stored"] = static_cast<double>(stored);
}

} // namespace

BENCHMARK(BM_ConsoleUpdateOpen)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    const BenchSupport::RatioCheck checks[] = {
        {"BM_ConsoleUpdateOpen/100000", "BM_ConsoleUpdateOpen/100",
         "console frame, 100,000 lines kept / 100", 1.2},
    };
    return BenchSupport::RunCheckingRatios(argc, argv, checks);
}
