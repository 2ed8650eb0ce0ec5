#pragma once

// A check run (QM_BENCH_CHECK=1, as scripts/bench-check sets): the command
// line's minimum time and repetitions hold over a benchmark's own, and missed
// limits are printed, not failed; the check reads the printed limits and
// decides with a margin for the machine's noise.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string>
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

// Prints a ratio against its limit as the one line scripts/bench-check reads,
//   limit: <text>: <ratio> (at most <limit>[; wall clock <ratio>]) [<benchmark>; ...]
// naming the benchmarks it is measured on, so the check can run those alone
// and longer. A negative wall ratio is left out. True when within the limit.
inline bool ReportLimit(std::string_view text, double ratio, double limit,
                        std::span<const std::string_view> benchmarks, double wall = -1.0)
{
    std::string names;
    for (std::string_view name : benchmarks)
        names.append(names.empty() ? "" : "; ").append(name);
    // Small ratios (a cost against a much larger one) keep their digits.
    const int decimals = std::fabs(ratio) < 0.1 ? 4 : 2;
    std::string wallText;
    if (wall >= 0.0)
    {
        char text[48];
        std::snprintf(text, sizeof text, "; wall clock %.*f", decimals, wall);
        wallText = text;
    }
    std::printf("limit: %.*s: %.*f (at most %g%s) [%s]\n", static_cast<int>(text.size()),
                text.data(), decimals, ratio, limit, wallText.c_str(), names.c_str());
    return ratio <= limit;
}

inline bool ReportLimit(std::string_view text, double ratio, double limit,
                        std::initializer_list<std::string_view> benchmarks, double wall = -1.0)
{
    return ReportLimit(text, ratio, limit, std::span(benchmarks.begin(), benchmarks.size()), wall);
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
