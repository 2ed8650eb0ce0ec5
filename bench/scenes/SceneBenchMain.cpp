// The scene benchmarks' one runner: repetitions interleaved, then each
// pair's ratio of best times against its limit. Exits 1 when one is over.

#include <cstdio>

#include "bench/support/RatioReporter.h"

namespace
{

struct RatioCheck
{
    const char* ours;
    const char* plain;
    const char* text;
    double limit;
};

constexpr RatioCheck kChecks[] = {
    {"BM_ScenePlayerUpdate", "BM_PlainLayerLoop", "ScenePlayer::Update / plain layer loop", 2.0},
    {"BM_GetLayerWithSteps", "BM_MapFindResolvedKeys", "GetLayer with steps / std::map::find", 3.0},
    {"LayerAnimations", "PlainAnimationLoop", "layer animations / plain loop", 1.5},
    {"BM_SceneStateSaveLoad", "BM_PlainFieldsSaveLoad", "scene state save + load / plain fields",
     1.5},
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;
    bool within = true;
    for (const RatioCheck& check : kChecks)
    {
        // Only when both ran: a filter may select other benchmarks.
        const auto ours = reporter.times.find(check.ours);
        const auto plain = reporter.times.find(check.plain);
        if (ours == reporter.times.end() || plain == reporter.times.end())
            continue;
        const double ratio = ours->second / plain->second;
        std::printf("%s: %.2f (at most %.1f)\n", check.text, ratio, check.limit);
        within = within && ratio <= check.limit;
    }
    return within ? 0 : 1;
}
