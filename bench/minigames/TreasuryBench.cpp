// The treasury's crossing marks for 60 caps and 150 links, against a bare
// loop of the plain segment test over every ordered pair of the same links.
// Exits 1 when the marks take more than 1.2 times the bare loop.

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"
#include "game/minigames/TreasuryBoard.h"

using TheGame::TreasuryMinigame::Board;
using ZephraEngine::Vector2;

namespace
{

// Both counts are also written into the label of the ratio check below, so changing them means
// changing that label too.
constexpr int kCaps = 60;
constexpr int kLinks = 150;

// Each entry of centres is one cap's position; each link is a pair of indices into centres.
struct Scene
{
    std::vector<Vector2> centres;
    std::vector<std::pair<std::int32_t, std::int32_t>> links;
};

// Caps spread over the holder, each link joining two different caps.
const Scene& TheScene()
{
    // The lambda runs once and its seed is fixed, so both benchmarks and every run see the same
    // layout. Only a link from a cap to itself is refused, so the same pair of caps, in either
    // order, may be linked more than once.
    static const Scene scene = []
    {
        Scene made;
        std::mt19937 random(118);
        std::uniform_real_distribution<float> x(30.0f, 620.0f);
        std::uniform_real_distribution<float> y(30.0f, 460.0f);
        for (int i = 0; i < kCaps; ++i)
            made.centres.push_back({x(random), y(random)});
        std::uniform_int_distribution<int> cap(0, kCaps - 1);
        // Self-links are thrown away, so the loop may draw more than 150 pairs to fill the 150
        // links.
        while (static_cast<int>(made.links.size()) < kLinks)
        {
            const int a = cap(random);
            const int b = cap(random);
            if (a != b)
                made.links.emplace_back(a, b);
        }
        return made;
    }();
    return scene;
}

// The z part of the 2D cross product: its sign tells which side of u the vector v lies on.
float Cross(const Vector2& u, const Vector2& v)
{
    return u.x * v.y - u.y * v.x;
}

Vector2 Minus(const Vector2& a, const Vector2& b)
{
    return {a.x - b.x, a.y - b.y};
}

// The plain test: a link crosses when it crosses any other one that shares
// no cap with it.
void BareMarks(const Scene& scene, std::vector<std::uint8_t>& crossing)
{
    const std::size_t count = scene.links.size();
    crossing.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = 0; j < count; ++j)
        {
            const auto [a, b] = scene.links[i];
            const auto [c, d] = scene.links[j];
            // A link that shares a cap with another always touches it at that cap, so such pairs
            // are skipped. Repeated links share both caps and are skipped too.
            if (i == j || a == c || a == d || b == c || b == d)
                continue;
            const Vector2& s = scene.centres[a];
            const Vector2& r = scene.centres[b];
            const Vector2& q = scene.centres[c];
            const Vector2& p = scene.centres[d];
            // Each link's ends must lie on opposite sides of the other's line, or on it, since the
            // test is <= 0. With s=(0,0), r=(2,2), q=(0,2), p=(2,0), the first products are 4 and
            // -4 and the second are -4 and 4, so the link is marked.
            if (Cross(Minus(q, r), Minus(p, r)) * Cross(Minus(q, s), Minus(p, s)) <= 0.0f &&
                Cross(Minus(s, p), Minus(r, p)) * Cross(Minus(s, q), Minus(r, q)) <= 0.0f)
            {
                crossing[i] = 1;
                // One crossing is enough to mark a link, so the rest of its row is skipped, and
                // the loop's cost depends on where the first crossing falls.
                break;
            }
        }
}

void TreasuryCrossings(benchmark::State& state)
{
    const Scene& scene = TheScene();
    const Board board(scene.centres, scene.links);
    std::vector<std::uint8_t> crossing;
    std::vector<std::uint8_t> expected;
    board.FindCrossings(crossing);
    BareMarks(scene, expected);
    // The ratio only compares like with like if both produce the same marks, so a mismatch stops
    // this benchmark before any timing.
    if (crossing != expected)
    {
        state.SkipWithError("the marks differ from the bare loop's");
        return;
    }
    for (auto _ : state)
    {
        board.FindCrossings(crossing);
        // These keep the writes into crossing from being optimised away as unused.
        benchmark::DoNotOptimize(crossing.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TreasuryCrossings)->Apply(BenchSupport::SteadyRuns<0, 5>);

void BareSegmentLoop(benchmark::State& state)
{
    const Scene& scene = TheScene();
    std::vector<std::uint8_t> crossing;
    for (auto _ : state)
    {
        BareMarks(scene, crossing);
        benchmark::DoNotOptimize(crossing.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BareSegmentLoop)->Apply(BenchSupport::SteadyRuns<0, 5>);

} // namespace

int main(int argc, char** argv)
{
    // The board's marks may take at most 1.2 times as long as the bare loop.
    const std::array<BenchSupport::RatioCheck, 1> checks{{
        {"TreasuryCrossings", "BareSegmentLoop",
         "treasury crossings / bare segment loop (60 caps, 150 links)", 1.2},
    }};
    return BenchSupport::RunCheckingRatios(argc, argv, checks);
}
