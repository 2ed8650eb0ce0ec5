// The core benchmarks' runner: repetitions interleaved, then the figures
// that are ratios: ReplaceAll's cost per byte as the text grows, and a large
// pack entry read against the C library reading the same bytes.

#include <cstdio>
#include <string>

#include "bench/support/RatioReporter.h"

namespace
{

// Time per byte at large over time per byte at small.
void PrintPerByte(const BenchSupport::RatioReporter& reporter, const char* name, int small,
                  int large)
{
    const auto first = reporter.times.find(std::string(name) + "/" + std::to_string(small));
    const auto second = reporter.times.find(std::string(name) + "/" + std::to_string(large));
    if (first != reporter.times.end() && second != reporter.times.end())
        std::printf("%s per byte, %d / %d bytes: %.2f\n", name, large, small,
                    (second->second / large) / (first->second / small));
}

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;
    PrintPerByte(reporter, "BM_ReplaceAll", 999, 99999);
    PrintPerByte(reporter, "BM_ReplaceAll", 49999, 99999);
    BenchSupport::PrintRatio(reporter, "BM_PackRead64MiBCached", "BM_PlainFreadWhole64MiB",
                             "cached 64 MiB pack entry / one whole fread");
    BenchSupport::PrintRatio(reporter, "BM_PackRead64MiBStreamed", "BM_PlainFread64MiB",
                             "streamed 64 MiB pack entry / fread in 1 MiB chunks");
    return 0;
}
