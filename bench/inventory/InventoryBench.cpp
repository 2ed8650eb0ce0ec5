// The inventory bar's frame with 64 items and a page turn always running,
// against what that frame must call anyway (its scene's update and the 64
// slots' own updates, each of which updates its item's manager), in the same
// run: the bar may cost at most 1.3 times that. Headless: no device, no
// shaders.

#include <cstdio>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"
#include "engine/gui/GUIButton.h"
#include "fuzz/HeadlessInventoryBar.h"
#include "game/logic/Inventory.h"
#include "game/logic/InventorySlot.h"
#include "scenes/ScenePlayer.h"

namespace
{

constexpr int kItems = 64;
constexpr int kFrames = 100;
constexpr std::uint32_t kFrameMilliseconds = 20;

std::string Catalogue()
{
    std::string text = "<inventory>";
    for (int i = 0; i < kItems; ++i)
        text += "<i" + std::to_string(i) + " shader=\"flat\"/>";
    return text + "</inventory>";
}

struct Bench
{
    Bench() : bar(Catalogue())
    {
        inventory = bar.MakeInventory();
        for (int i = 0; i < kItems; ++i)
            inventory->AddItem("i" + std::to_string(i));
        inventory->SetPage(0);
    }

    TestSupport::HeadlessInventoryBar bar;
    std::unique_ptr<TheGame::Inventory> inventory;
    bool rightwards = true;
};

Bench& Shared()
{
    static Bench bench;
    return bench;
}

// The next page turn as soon as the last one has come to rest.
void KeepTurning(Bench& bench)
{
    TheGame::Inventory& inventory = *bench.inventory;
    const float rest = -TheGame::Inventory::kPageWidth * static_cast<float>(inventory.GetPage());
    if (inventory.GetScrollX() != rest)
        return;
    if (inventory.GetPage() >= inventory.GetLastPage())
        bench.rightwards = false;
    else if (inventory.GetPage() <= 0)
        bench.rightwards = true;
    // As the GUI reports a press and release on the arrow.
    (bench.rightwards ? inventory.GetScrollRightButton() : inventory.GetScrollLeftButton())
        .SetClicked(true);
}

void InventoryFrames(benchmark::State& state)
{
    Bench& bench = Shared();
    int turning = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kFrames; ++i)
        {
            bench.bar.Advance(kFrameMilliseconds);
            KeepTurning(bench);
            bench.inventory->Update(false);
            // A click lasts one frame: the GUI's next update of the button
            // clears it, and the headless bar has no GUI update.
            bench.inventory->GetScrollLeftButton().SetClicked(false);
            bench.inventory->GetScrollRightButton().SetClicked(false);
            if (bench.inventory->GetScrollX() !=
                -TheGame::Inventory::kPageWidth * static_cast<float>(bench.inventory->GetPage()))
                ++turning;
        }
    }
    // The share of frames with the strip between pages.
    state.counters["turning"] = benchmark::Counter(
        static_cast<double>(turning) / static_cast<double>(state.iterations() * kFrames));
}

void SceneAndItemsAlone(benchmark::State& state)
{
    Bench& bench = Shared();
    for (auto _ : state)
    {
        for (int i = 0; i < kFrames; ++i)
        {
            bench.bar.Advance(kFrameMilliseconds);
            bench.inventory->GetScene().Update();
            // A slot's update is its item manager's plus its own name and
            // flash, which every slot needs each frame whatever the bar does.
            for (std::size_t slot = 0; slot < bench.inventory->GetSlots().size(); ++slot)
                bench.inventory->GetSlot(slot).Update(false);
        }
    }
}

} // namespace

BENCHMARK(SceneAndItemsAlone)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(BenchSupport::SteadyRuns<500, 5>);
BENCHMARK(InventoryFrames)->Unit(benchmark::kMicrosecond)->Apply(BenchSupport::SteadyRuns<500, 5>);

int main(int argc, char** argv)
{
    Shared();
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;
    const BenchSupport::RatioCheck checks[] = {
        {"InventoryFrames", "SceneAndItemsAlone",
         "inventory bar frame / its scene and slot updates alone", 1.3},
    };
    const bool passed = BenchSupport::CheckRatios(reporter, checks);
    Shared().inventory.reset();
    return BenchSupport::LimitsStatus(passed);
}
