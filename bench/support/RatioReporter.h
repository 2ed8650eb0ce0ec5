#pragma once

// A console reporter that keeps each benchmark's best CPU time (and wall
// time) per iteration over its repetitions, for the ratios a benchmark prints: other work on the
// machine only ever slows a run down.

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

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
            const auto [slot, added] = times.emplace(run.run_name.function_name, 0.0);
            if (added || run.GetAdjustedCPUTime() < slot->second)
                slot->second = run.GetAdjustedCPUTime();
            const auto [real, realAdded] = realTimes.emplace(run.run_name.function_name, 0.0);
            if (realAdded || run.GetAdjustedRealTime() < real->second)
                real->second = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times;
    // The same for the wall clock, for work that waits on the disk.
    std::map<std::string, double> realTimes;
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

} // namespace BenchSupport
