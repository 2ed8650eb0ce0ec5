// The game benchmarks' runner: repetitions interleaved, then each measured
// side against its scene alone and its limit; Game::Tick is printed for
// reference (it also draws the frame; EngineFrame is that part). Exits 1
// when a ratio is over.

#include <array>
#include <cstdio>

#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"

int main(int argc, char** argv)
{
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;
    const std::array<BenchSupport::RatioCheck, 4> checks{{
        {"MenuUpdate", "MenuScene", "menu Update / menu scene Update", 1.1},
        {"InterfaceHandlers", "InterfaceScene",
         "interface screens / interface scene (1,000 frames)", 1.15},
        {"LocationLoading", "KeeperLoading",
         "loading handler frame by frame / keeper at once (40 textures)", 1.1},
        {"PersonalWallpaper", "WallpaperCopy",
         "personal wallpaper / read and write of its picture (1920 x 1080)", 1.5},
    }};
    const bool within = BenchSupport::CheckRatios(reporter, checks);
    const auto tick = reporter.times.find("GameTick");
    const auto scene = reporter.times.find("MenuScene");
    if (tick != reporter.times.end() && scene != reporter.times.end())
        std::printf("Game::Tick / menu scene Update: %.2f (Tick also draws the frame; "
                    "EngineFrame is that part)\n",
                    tick->second / scene->second);
    return BenchSupport::LimitsStatus(within);
}
