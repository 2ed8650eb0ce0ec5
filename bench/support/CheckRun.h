#pragma once

// A check run (QM_BENCH_CHECK=1, as scripts/bench-check sets) only shows
// that every benchmark runs, with times too short for any figure: the
// command line's minimum time and repetitions hold over a benchmark's own,
// and missed limits are printed, not failed.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <benchmark/benchmark.h>

namespace BenchSupport
{

inline bool IsCheckRun()
{
    const char* value = std::getenv("QM_BENCH_CHECK");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

// For ->Apply: the minimum time in milliseconds (0: the default) and the
// repetitions a benchmark needs for steady figures, outside a check run.
template <int MinTimeMs, int Repetitions = 1>
void SteadyRuns(benchmark::internal::Benchmark* benchmark)
{
    if (IsCheckRun())
        return;
    if constexpr (MinTimeMs > 0)
        benchmark->MinTime(MinTimeMs / 1000.0);
    if constexpr (Repetitions > 1)
        benchmark->Repetitions(Repetitions);
}

// What a program returns after checking its limits.
inline int LimitsStatus(bool within)
{
    if (within || !IsCheckRun())
        return within ? 0 : 1;
    std::printf("(a check run: limits are not enforced)\n");
    return 0;
}

} // namespace BenchSupport
