// The scene benchmarks' one runner: repetitions interleaved, then each
// pair's ratio of best times against its limit. Exits 1 when one is over.

#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"

namespace
{

constexpr BenchSupport::RatioCheck kChecks[] = {
    {"BM_ScenePlayerUpdate", "BM_PlainLayerLoop", "ScenePlayer::Update / plain layer loop", 2.0},
    {"BM_GetLayerWithSteps", "BM_MapFindResolvedKeys", "GetLayer with steps / std::map::find", 3.0},
    {"BM_SceneStateSaveLoad", "BM_PlainFieldsSaveLoad", "scene state save + load / plain fields",
     1.5},
    {"LayerAnimations", "PlainAnimationLoop", "layer animations / plain loop", 1.5},
};

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;
    return BenchSupport::LimitsStatus(BenchSupport::CheckRatios(reporter, kChecks));
}
