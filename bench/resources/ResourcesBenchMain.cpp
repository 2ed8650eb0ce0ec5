// The resource benchmarks' runner: repetitions interleaved, then the growth
// of a shader's release per doubling of the layers that share it, the
// engine's picture loads against the libraries alone, and the limits of
// skinning, particles and geometry.

#include <cstdio>
#include <string>

#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"

namespace
{

// Time per shader at 2n over time per shader at n.
void PrintGrowth(const BenchSupport::RatioReporter& reporter, const char* name, int from)
{
    const std::string small = std::string(name) + "/" + std::to_string(from);
    const std::string large = std::string(name) + "/" + std::to_string(2 * from);
    const auto first = reporter.times.find(small);
    const auto second = reporter.times.find(large);
    if (first != reporter.times.end() && second != reporter.times.end())
        std::printf("%s per shader, %d / %d layers: %.2f\n", name, 2 * from, from,
                    second->second / first->second / 2.0);
}

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;
    for (const char* name : {"ShaderRelease", "ShaderCreate"})
        for (int from : {1000, 2000})
            PrintGrowth(reporter, name, from);
    BenchSupport::PrintRatio(reporter, "ShaderRelease/2000", "ShaderCreate/2000",
                             "release / make (2,000 layers on one shader)");
    BenchSupport::PrintRatio(reporter, "BM_PngEngineLoad", "BM_PngLibraryDecode",
                             "PNG engine load / libpng alone");
    BenchSupport::PrintRatio(reporter, "BM_JpegEngineLoad", "BM_JpegLibraryDecode",
                             "JPEG engine load / libjpeg alone");
    // The limits each benchmark's own comment gives; the engine's buffers
    // keep at least 0.9 of direct drawing's frame rate.
    const BenchSupport::RatioCheck checks[] = {
        {"ModelUpdate", "FlatLoop", "re-skinning / flat loop", 1.25},
        {"EngineFrame", "PlainLoop", "particle frame / plain loop", 1.3},
        {"EngineBuffers", "DirectUP", "engine buffers / direct DrawIndexedPrimitiveUP", 1.0 / 0.9},
    };
    return BenchSupport::LimitsStatus(BenchSupport::CheckRatios(reporter, checks));
}
