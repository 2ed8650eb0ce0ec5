// The game benchmarks' runner: repetitions interleaved, then the ratio of
// the interface's screens to its scene alone against its limit. Exits 1
// when it is over.

#include <cstdio>

#include "bench/support/RatioReporter.h"

int main(int argc, char** argv)
{
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;
    const auto ours = reporter.times.find("InterfaceHandlers");
    const auto plain = reporter.times.find("InterfaceScene");
    if (ours == reporter.times.end() || plain == reporter.times.end())
        return 0;
    constexpr double kLimit = 1.15;
    const double ratio = ours->second / plain->second;
    std::printf("interface screens / interface scene (1,000 frames): %.3f ms / %.3f ms = %.3f "
                "(at most %.2f)\n",
                ours->second, plain->second, ratio, kLimit);
    return ratio <= kLimit ? 0 : 1;
}
