// The HTML log, written through line by line: a frame that logs nothing (its
// cost must stay nil) and a burst of 10,000 lines, against the same lines
// put through the C library's buffer without a flush.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"

using namespace ZephraEngine;

namespace
{

constexpr int kBurstLines = 10000;

class LogFolder
{
public:
    LogFolder()
    {
        char pattern[] = "/tmp/qm_log_bench_XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            m_path = pattern;
    }
    ~LogFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;

    std::wstring EnginePath() const { return NarrowToWide(m_path.string()); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::wstring BurstLine(int i)
{
    return L"Loading texture 'data\\scenes\\yard\\layer_" + IntToWString(i) + L".png'";
}

void BM_LogQuietFrame(benchmark::State& state)
{
    LogFolder folder;
    MessageManager log(L"Bench", L"log", true, false, folder.EnginePath());
    log.Write(L"started");
    for (auto _ : state)
    {
        // All a frame asks of the log when nothing is written.
        log.ClearFrameMessages();
        benchmark::DoNotOptimize(log.GetFrameMessages().data());
    }
}
BENCHMARK(BM_LogQuietFrame);

void BM_LogBurst(benchmark::State& state)
{
    LogFolder folder;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto log =
            std::make_unique<MessageManager>(L"Bench", L"log", true, false, folder.EnginePath());
        state.ResumeTiming();
        for (int i = 0; i < kBurstLines; ++i)
            log->Write(BurstLine(i));
        log->ClearFrameMessages();
        state.PauseTiming();
        log.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBurstLines);
}
BENCHMARK(BM_LogBurst)->Unit(benchmark::kMillisecond);

// The reference: the same lines' HTML through a stdio buffer, never flushed.
void BM_LogBurstBufferedReference(benchmark::State& state)
{
    LogFolder folder;
    const std::string path = (folder.Path() / "reference.html").string();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::FILE* file = std::fopen(path.c_str(), "wt");
        state.ResumeTiming();
        for (int i = 0; i < kBurstLines; ++i)
        {
            const std::string line = WideToNarrow(BurstLine(i)) + "<BR>";
            std::fputs(line.c_str(), file);
        }
        state.PauseTiming();
        std::fclose(file);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBurstLines);
}
BENCHMARK(BM_LogBurstBufferedReference)->Unit(benchmark::kMillisecond);

} // namespace
