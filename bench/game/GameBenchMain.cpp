// The game benchmarks' runner: repetitions interleaved, then each measured
// side against its scene alone and its limit; Game::Tick is printed for
// reference (it also draws the frame; EngineFrame is that part). Exits 1
// when a ratio is over.

#include <cstdio>

#include "bench/support/RatioReporter.h"

int main(int argc, char** argv)
{
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;
    const auto& times = reporter.times;
    const auto ratio = [&](const char* measured, const char* plain) -> double
    {
        const auto a = times.find(measured);
        const auto b = times.find(plain);
        return a != times.end() && b != times.end() ? a->second / b->second : -1.0;
    };
    bool within = true;
    const struct
    {
        const char* measured;
        const char* plain;
        double limit;
        const char* label;
    } checks[] = {
        {"MenuUpdate", "MenuScene", 1.1, "menu Update / menu scene Update"},
        {"InterfaceHandlers", "InterfaceScene", 1.15,
         "interface screens / interface scene (1,000 frames)"},
    };
    for (const auto& check : checks)
    {
        const double value = ratio(check.measured, check.plain);
        if (value < 0.0)
            continue;
        std::printf("%s: %.3f (at most %.2f)\n", check.label, value, check.limit);
        within = within && value <= check.limit;
    }
    const double tick = ratio("GameTick", "MenuScene");
    if (tick >= 0.0)
        std::printf("Game::Tick / menu scene Update: %.2f (Tick also draws the frame; "
                    "EngineFrame is that part)\n",
                    tick);
    return within ? 0 : 1;
}
