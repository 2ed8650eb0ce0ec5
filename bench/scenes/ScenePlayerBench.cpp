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

#include "bench/support/RatioReporter.h"
#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ShaderManager.h"
#include "fuzz/MemoryRenderSystem.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/SceneXml.h"
#include "tools/DataKeeper.h"

using namespace ZephraEngine;
using SceneTools::SceneLayer;
using SceneTools::ScenePlayer;

namespace
{

constexpr int kGroups = 100;
constexpr int kChildren = 9; // 100 groups + 900 children: 1,000 layers
constexpr int kLookups = 10000;
constexpr double kUpdateLimit = 2.0;
constexpr double kLookupLimit = 3.0;

// Appends the parts; g++ 12 at -O3 misreads "literal" + std::string as an
// overlapping copy.
std::string Joined(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (std::string_view part : parts)
        out.append(part);
    return out;
}

class Scene
{
public:
    Scene()
    {
        m_log = std::make_unique<MessageManager>(L"bench", L"bench", false, false, L"");
        MessageManager::instance = m_log.get();
        // The frame reads its memory-report switch every time.
        m_config = std::make_unique<Config>(m_files.RootPath(), L"bench", true, "1024x768x32", true,
                                            false, true, false);
        Config::instance = m_config.get();
        m_timers = std::make_unique<TimerManager>();
        TimerManager::instance = m_timers.get();
        RenderSystem::instance = &m_render;
        m_cameras = std::make_unique<CameraManager>();
        CameraManager::instance = m_cameras.get();
        m_shaders = std::make_unique<ShaderManager>(m_render);
        ShaderManager::instance = m_shaders.get();
        m_models = std::make_unique<ModelManager>();
        ModelManager::instance = m_models.get();
        m_gui = std::make_unique<GUIManager>();
        GUIManager::instance = m_gui.get();

        TestSupport::SceneXml scene;
        for (int group = 0; group < kGroups; ++group)
        {
            const std::string name = Joined({"g", std::to_string(group)});
            scene.Layer(name, {{"size", "10 10"}});
            for (int child = 0; child < kChildren; ++child)
                scene.Layer(Joined({name, "/c", std::to_string(child)}), {{"size", "5 5"}});
        }
        scene.Write(m_files, TestSupport::kScenePath);
        m_keeper = std::make_unique<GameTools::DataKeeper>();
        player = std::make_unique<ScenePlayer>(TestSupport::kScenePath, *m_keeper, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, false);
        player->Play();
        // Every third layer under the mouse, as the GUI would have marked it.
        std::size_t index = 0;
        for (const auto& layer : player->GetLayers().GetLayers())
            layer->GetControl()->SetHover(index++ % 3 == 0);
    }

    ~Scene()
    {
        player.reset();
        m_keeper.reset();
        GUIManager::instance = nullptr;
        m_gui.reset();
        m_models->GetPool().DeleteAll();
        ModelManager::instance = nullptr;
        m_models.reset();
        ShaderManager::instance = nullptr;
        m_shaders.reset();
        CameraManager::instance = nullptr;
        m_cameras.reset();
        RenderSystem::instance = nullptr;
        TimerManager::instance = nullptr;
        m_timers.reset();
        Config::instance = nullptr;
        m_config.reset();
        MessageManager::instance = nullptr;
    }

    std::unique_ptr<ScenePlayer> player;

private:
    TestSupport::FakeClock m_clock{1000000000ull};
    std::unique_ptr<MessageManager> m_log;
    TestSupport::SceneFiles m_files;
    std::unique_ptr<Config> m_config;
    std::unique_ptr<TimerManager> m_timers;
    TestSupport::CameraRenderSystem m_render;
    std::unique_ptr<CameraManager> m_cameras;
    std::unique_ptr<ShaderManager> m_shaders;
    std::unique_ptr<ModelManager> m_models;
    std::unique_ptr<GUIManager> m_gui;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
};

Scene& TheScene()
{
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
    state.SetItemsProcessed(state.iterations() * kGroups * (kChildren + 1));
}
BENCHMARK(BM_ScenePlayerUpdate);

void BM_PlainLayerLoop(benchmark::State& state)
{
    std::vector<PlainLayer> layers;
    for (const auto& layer : TheScene().player->GetLayers().GetLayers())
        layers.push_back({0.0f, layer->GetControl()});
    std::vector<const PlainLayer*> under;
    under.reserve(layers.size());
    const float step = 0.02f;
    for (auto _ : state)
    {
        for (PlainLayer& layer : layers)
            layer.time += step;
        under.clear();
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
    static std::vector<Lookup> lookups;
    if (!lookups.empty())
        return lookups;
    std::uint32_t seed = 24;
    auto next = [&seed](std::uint32_t range)
    {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < kLookups; ++i)
    {
        const std::string group = Joined({"g", std::to_string(next(kGroups))});
        const std::string child = Joined({"c", std::to_string(next(kChildren))});
        if (i % 2 == 0)
        {
            lookups.push_back({group, Joined({"./", child}), Joined({group, "/", child})});
        }
        else
        {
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
    for (const auto& layer : TheScene().player->GetLayers().GetLayers())
        byPath.emplace(layer->GetPath(), layer.get());
    for (auto _ : state)
        for (const Lookup& lookup : Lookups())
            benchmark::DoNotOptimize(byPath.find(lookup.key));
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_MapFindResolvedKeys);

using BenchSupport::RatioReporter;

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter;
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;

    // Each pair only when both ran: a filter may select other benchmarks.
    const auto& times = reporter.times;
    bool within = true;
    const auto report =
        [&times, &within](const char* ours, const char* plain, const char* text, double limit)
    {
        const auto oursTime = times.find(ours);
        const auto plainTime = times.find(plain);
        if (oursTime == times.end() || plainTime == times.end())
            return;
        const double ratio = oursTime->second / plainTime->second;
        std::printf("%s: %.2f (at most %.1f)\n", text, ratio, limit);
        within = within && ratio <= limit;
    };
    report("BM_ScenePlayerUpdate", "BM_PlainLayerLoop", "ScenePlayer::Update / plain layer loop",
           kUpdateLimit);
    report("BM_GetLayerWithSteps", "BM_MapFindResolvedKeys", "GetLayer with steps / std::map::find",
           kLookupLimit);
    return within ? 0 : 1;
}
