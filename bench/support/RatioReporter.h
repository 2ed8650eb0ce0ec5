#pragma once

// A console reporter that keeps each benchmark's best CPU time (and wall
// time) per iteration over its repetitions, for the ratios a benchmark
// prints: other work on the machine only ever slows a run down.

#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/CheckRun.h"

namespace BenchSupport
{

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            // "Name/arg" for a benchmark with arguments.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            const auto [slot, added] = times.emplace(name, 0.0);
            if (added || run.GetAdjustedCPUTime() < slot->second)
                slot->second = run.GetAdjustedCPUTime();
            const auto [real, realAdded] = realTimes.emplace(name, 0.0);
            if (realAdded || run.GetAdjustedRealTime() < real->second)
                real->second = run.GetAdjustedRealTime();
            for (const auto& [counterName, counter] : run.counters)
            {
                const auto [value, valueAdded] = counters[name].emplace(counterName, 0.0);
                if (valueAdded || counter.value < value->second)
                    value->second = counter.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times;
    // The same for the wall clock, for work that waits on the disk.
    std::map<std::string, double> realTimes;
    // The smallest value of each counter, by benchmark: for a figure a
    // benchmark measures itself, such as a ratio of turns.
    std::map<std::string, std::map<std::string, double>> counters;
};

// Runs the benchmarks the command line selects through the reporter; false
// when the command line holds an unknown flag.
inline bool RunBenchmarks(int& argc, char** argv, RatioReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

// RunBenchmarks with the repetitions interleaved, so load from elsewhere on
// the machine falls on both sides of a ratio alike; a flag on the command
// line still wins.
inline bool RunBenchmarksInterleaved(int argc, char** argv, RatioReporter& reporter)
{
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    return RunBenchmarks(count, arguments.data(), reporter);
}

// A benchmark against its reference in the same run: ours / plain at most
// limit, on the best CPU times, or on the best wall times for work that waits
// on the disk.
struct RatioCheck
{
    const char* ours;
    const char* plain;
    const char* text;
    double limit;
    bool wallClock = false;
};

// Reports each ratio whose two benchmarks both ran (a filter may select
// others), with the wall-clock ratio beside a CPU one; false when one is over
// its limit.
inline bool CheckRatios(const RatioReporter& reporter, std::span<const RatioCheck> checks)
{
    bool within = true;
    for (const RatioCheck& check : checks)
    {
        const auto ours = reporter.times.find(check.ours);
        const auto plain = reporter.times.find(check.plain);
        if (ours == reporter.times.end() || plain == reporter.times.end())
            continue;
        const double wall = reporter.realTimes.at(check.ours) / reporter.realTimes.at(check.plain);
        if (check.wallClock)
            within =
                ReportLimit(check.text, wall, check.limit, {check.ours, check.plain}) && within;
        else
            within = ReportLimit(check.text, ours->second / plain->second, check.limit,
                                 {check.ours, check.plain}, wall) &&
                     within;
    }
    return within;
}

// The whole main of a program whose limits are ratios of two of its
// benchmarks: they run interleaved, then each ratio meets its limit.
inline int RunCheckingRatios(int argc, char** argv, std::span<const RatioCheck> checks)
{
    RatioReporter reporter;
    if (!RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;
    return LimitsStatus(CheckRatios(reporter, checks));
}

// A benchmark's own ratio counter at most limit, over its best repetition.
struct CounterCheck
{
    const char* benchmark;
    const char* counter;
    const char* text;
    double limit;
};

// Reports each counter whose benchmark ran; false when one is over its limit.
inline bool CheckCounters(const RatioReporter& reporter, std::span<const CounterCheck> checks)
{
    bool within = true;
    for (const CounterCheck& check : checks)
    {
        const auto counters = reporter.counters.find(check.benchmark);
        if (counters == reporter.counters.end())
            continue;
        const auto value = counters->second.find(check.counter);
        if (value != counters->second.end())
            within =
                ReportLimit(check.text, value->second, check.limit, {check.benchmark}) && within;
    }
    return within;
}

// Prints a ratio beside the checked ones, for information, when both
// benchmarks ran.
inline void PrintRatio(const RatioReporter& reporter, const char* ours, const char* plain,
                       const char* text)
{
    const auto oursTime = reporter.times.find(ours);
    const auto plainTime = reporter.times.find(plain);
    if (oursTime != reporter.times.end() && plainTime != reporter.times.end())
        std::printf("%s: %.2f\n", text, oursTime->second / plainTime->second);
}

} // namespace BenchSupport
