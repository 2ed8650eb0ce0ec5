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
    SetRandomSeed(999);
    std::string text;
    text.reserve(length);
    while (text.size() < length)
        text += RandomBelow(8) == 0 ? std::string("\\..\\") : std::string(1, 'a' + RandomBelow(26));
    return text;
}

void BM_ReplaceAll(benchmark::State& state)
{
    const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        std::string copy = text;
        ReplaceAll(copy, "\\..\\", "/");
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplaceAll)->Arg(999)->Arg(49999)->Arg(99999);

void BM_NarrowToWide(benchmark::State& state)
{
    const std::string text = MakeText(static_cast<std::size_t>(state.range(0))) + "\xC3\xA9";
    for (auto _ : state)
        benchmark::DoNotOptimize(NarrowToWide(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NarrowToWide)->Arg(999)->Arg(99999);

} // namespace
