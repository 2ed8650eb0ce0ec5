/*
 * Times the engine's string helpers on seeded random text. BM_ReplaceAll measures throughput at
 * three lengths. MeasureGrowth runs ReplaceAll, ReplaceAllNoCase and RemoveAll on short and long
 * texts in alternating turns and reports how the cost per byte changes. BM_NarrowToWide times the
 * conversion of the same kind of text. Each timed operation works on a fresh copy because the
 * helpers edit the string in place.
 */
#include <algorithm>
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"

using namespace ZephraEngine;

namespace
{

// Seeded text of odd length with the pattern scattered through it.
std::string MakeText(std::size_t length)
{
    // Reseeding on every call gives the same text for the same length, so different benchmarks and
    // runs work on identical input.
    SetRandomSeed(999);
    std::string text;
    text.reserve(length);
    // Each step adds either the four-byte pattern (one draw in eight) or a single letter, so the
    // result can be up to three bytes longer than requested.
    while (text.size() < length)
        text += RandomBelow(8) == 0 ? std::string("\\..\\") : std::string(1, 'a' + RandomBelow(26));
    return text;
}

void BM_ReplaceAll(benchmark::State& state)
{
    const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        // Without this copy, the first iteration would remove every pattern and later iterations
        // would have nothing to replace. The copy's cost is part of the timing.
        std::string copy = text;
        ReplaceAll(copy, "\\..\\", "/");
        benchmark::DoNotOptimize(copy);
    }
    // The requested length is counted rather than the exact text size, for example 999 bytes per
    // iteration for the first argument.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplaceAll)->Arg(999)->Arg(49999)->Arg(99999);

// An operation on 100 texts of 999 bytes and on one of 99,999 in turns;
// "per_byte_growth" is the long text's cost per byte over the short ones',
// of the best turns: about 1 while the cost grows with the length alone.
template <typename Operation>
void MeasureGrowth(benchmark::State& state, Operation operation)
{
    constexpr int kShortTexts = 100;
    const std::string shortText = MakeText(999);
    const std::string longText = MakeText(99999);
    using Clock = std::chrono::steady_clock;
    // Both minima start above any real duration, so the first turn always sets them.
    double bestShort = 1e30;
    double bestLong = 1e30;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        for (int i = 0; i < kShortTexts; ++i)
        {
            std::string copy = shortText;
            operation(copy);
            benchmark::DoNotOptimize(copy);
        }
        const auto middle = Clock::now();
        std::string copy = longText;
        operation(copy);
        benchmark::DoNotOptimize(copy);
        const auto end = Clock::now();
        bestShort = std::min(bestShort, std::chrono::duration<double>(middle - start).count());
        bestLong = std::min(bestLong, std::chrono::duration<double>(end - middle).count());
    }
    // For example, if the best short turn takes 1 ms for 99,900 bytes and the best long turn takes
    // 1.2 ms for 99,999 bytes, the counter is about (1.2e-3 / 99999) / (1e-3 / 99900) ≈ 1.2.
    state.counters["per_byte_growth"] =
        (bestLong / static_cast<double>(longText.size())) /
        (bestShort / static_cast<double>(kShortTexts * shortText.size()));
}

void BM_ReplaceAllGrowth(benchmark::State& state)
{
    MeasureGrowth(state, [](std::string& text) { ReplaceAll(text, "\\..\\", "/"); });
}
BENCHMARK(BM_ReplaceAllGrowth);

void BM_ReplaceAllNoCaseGrowth(benchmark::State& state)
{
    MeasureGrowth(state, [](std::string& text) { ReplaceAllNoCase(text, "\\..\\", "/"); });
}
BENCHMARK(BM_ReplaceAllNoCaseGrowth);

void BM_RemoveAllGrowth(benchmark::State& state)
{
    MeasureGrowth(state, [](std::string& text) { RemoveAll(text, "\\..\\"); });
}
BENCHMARK(BM_RemoveAllGrowth);

void BM_NarrowToWide(benchmark::State& state)
{
    // The two extra bytes at the end are converted but not counted in SetBytesProcessed.
    const std::string text = MakeText(static_cast<std::size_t>(state.range(0))) + "\xC3\xA9";
    for (auto _ : state)
        benchmark::DoNotOptimize(NarrowToWide(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NarrowToWide)->Arg(999)->Arg(99999);

} // namespace
