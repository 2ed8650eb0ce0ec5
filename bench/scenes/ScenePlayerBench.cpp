// (a) ScenePlayer::Update of a running 1,000-layer scene without scripts
// against a plain loop doing its per-layer work (layer time, hover test,
// under-cursor list) over the same controls: target at most 2 x the loop.
// (b) 10,000 SceneLayerContainer::GetLayer lookups with "./" and ".." paths
// against std::map::find on the resolved keys: target at most 3 x.
// Headless: the GUI runs on the fuzz targets' in-memory render system.

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/scenes/SceneBenchServices.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/SceneXml.h"

using namespace ZephraEngine;
using SceneTools::SceneLayer;
using SceneTools::ScenePlayer;

namespace
{

constexpr int kGroups = 100;
constexpr int kChildren = 9; // 100 groups + 900 children: 1,000 layers
// Each timed iteration walks all 10,000 lookups, and items processed counts them that way.
constexpr int kLookups = 10000;

// Appends the parts; g++ 12 at -O3 misreads "literal" + std::string as an
// overlapping copy.
std::string Joined(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (std::string_view part : parts)
        out.append(part);
    return out;
}

// Writes a scene of groups g0 to g99, each with children c0 to c8 as g<n>/c<k>, into the shared
// files, then plays it and marks hover on every third layer.
class Scene
{
public:
    Scene()
    {
        BenchSupport::SceneBenchServices& services = BenchSupport::SceneBenchServices::Shared();
        TestSupport::SceneXml scene;
        for (int group = 0; group < kGroups; ++group)
        {
            const std::string name = Joined({"g", std::to_string(group)});
            scene.Layer(name, {{"size", "10 10"}});
            for (int child = 0; child < kChildren; ++child)
                scene.Layer(Joined({name, "/c", std::to_string(child)}), {{"size", "5 5"}});
        }
        scene.Write(services.Files(), kPath);
        player = std::make_unique<ScenePlayer>(kPath, services.Keeper(), nullptr, nullptr, nullptr,
                                               nullptr, nullptr, false);
        player->Play();
        // Every third layer under the mouse, as the GUI would have marked it.
        std::size_t index = 0;
        // Indices start at 0 and every third is marked, so 1,000 layers give ceil(1000 / 3) = 334
        // hovered, the count BM_ScenePlayerUpdate checks.
        for (const auto& layer : player->GetLayers().GetLayers())
            layer->GetControl()->SetHover(index++ % 3 == 0);
    }

    std::unique_ptr<ScenePlayer> player;

private:
    static constexpr const char* kPath = "data\\scenes\\player_bench.xml";
};

Scene& TheScene()
{
    // Function-local static, so both update benchmarks and both lookup benchmarks work on the same
    // played scene and its hover marks.
    static Scene scene;
    return scene;
}

// The plain loop's copy of the per-layer state.
struct PlainLayer
{
    float time = 0.0f;
    const GUIWindow* control = nullptr;
};

void BM_ScenePlayerUpdate(benchmark::State& state)
{
    ScenePlayer& player = *TheScene().player;
    // One untimed Update fills the under-cursor list from the hover marks before its size is
    // checked against 334.
    player.Update();
    if (player.GetLayers().GetUnderCursor().size() != 334)
    {
        state.SkipWithError("wrong under-cursor list");
        return;
    }
    for (auto _ : state)
    {
        player.Update();
        benchmark::DoNotOptimize(player.GetLayers().GetUnderCursor().data());
    }
    // 100 groups times (9 children + 1 group) gives 1,000 layers per Update.
    state.SetItemsProcessed(state.iterations() * kGroups * (kChildren + 1));
}
BENCHMARK(BM_ScenePlayerUpdate);

void BM_PlainLayerLoop(benchmark::State& state)
{
    std::vector<PlainLayer> layers;
    // Keeps the container's order and the same controls, so the hover test reads the same marks
    // the player reads.
    for (const auto& layer : TheScene().player->GetLayers().GetLayers())
        layers.push_back({0.0f, layer->GetControl()});
    std::vector<const PlainLayer*> under;
    under.reserve(layers.size());
    const float step = 0.02f;
    for (auto _ : state)
    {
        for (PlainLayer& layer : layers)
            layer.time += step;
        // clear() keeps the capacity reserved above, so the timed loop does not allocate.
        under.clear();
        // Walks from the last layer to the first, collecting the hovered ones.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it)
            if (it->control->IsHovered())
                under.push_back(&*it);
        benchmark::DoNotOptimize(under.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(layers.size()));
}
BENCHMARK(BM_PlainLayerLoop);

struct Lookup
{
    std::string base;
    std::string path;
    std::string key;
};

// Seeded: half "./c<k>" from a group, half "../g<m>/c<k>" from a child.
const std::vector<Lookup>& Lookups()
{
    // Filled on the first call and reused afterwards, so every benchmark reads the same 10,000
    // lookups.
    static std::vector<Lookup> lookups;
    if (!lookups.empty())
        return lookups;
    std::uint32_t seed = 24;
    auto next = [&seed](std::uint32_t range)
    {
        // A linear congruential step from the fixed seed 24, so each run draws the same sequence.
        seed = seed * 1664525u + 1013904223u;
        // Drops the low 8 bits before the modulo; a range of 100 yields 0 to 99.
        return (seed >> 8) % range;
    };
    for (int i = 0; i < kLookups; ++i)
    {
        const std::string group = Joined({"g", std::to_string(next(kGroups))});
        const std::string child = Joined({"c", std::to_string(next(kChildren))});
        // Even entries use a group as the base: base g3, path ./c5, expected key g3/c5.
        if (i % 2 == 0)
        {
            lookups.push_back({group, Joined({"./", child}), Joined({group, "/", child})});
        }
        else
        {
            // Odd entries start from the group's first child and step out to another group: group
            // g3, other g7 and child c5 give base g3/c0, path ../g7/c5 and key g7/c5.
            const std::string other = Joined({"g", std::to_string(next(kGroups))});
            lookups.push_back({Joined({group, "/c0"}), Joined({"../", other, "/", child}),
                               Joined({other, "/", child})});
        }
    }
    return lookups;
}

void BM_GetLayerWithSteps(benchmark::State& state)
{
    const SceneTools::SceneLayerContainer& layers = TheScene().player->GetLayers();
    // An untimed pass checks that every lookup resolves to its expected key, and skips with the
    // failing base and path on the first miss.
    for (const Lookup& lookup : Lookups())
    {
        const SceneLayer* layer = layers.GetLayer(lookup.base, lookup.path);
        if (layer == nullptr || layer->GetPath() != lookup.key)
        {
            state.SkipWithError(
                Joined({"wrong layer for ", lookup.base, " + ", lookup.path}).c_str());
            return;
        }
    }
    for (auto _ : state)
        for (const Lookup& lookup : Lookups())
            benchmark::DoNotOptimize(layers.GetLayer(lookup.base, lookup.path));
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_GetLayerWithSteps);

void BM_MapFindResolvedKeys(benchmark::State& state)
{
    std::map<std::string, const SceneLayer*> byPath;
    // Keyed by GetPath, the same strings the check above compares against; emplace keeps the first
    // layer if two paths are equal.
    for (const auto& layer : TheScene().player->GetLayers().GetLayers())
        byPath.emplace(layer->GetPath(), layer.get());
    for (auto _ : state)
        for (const Lookup& lookup : Lookups())
            benchmark::DoNotOptimize(byPath.find(lookup.key));
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_MapFindResolvedKeys);

} // namespace
