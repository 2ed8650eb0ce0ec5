// (a) DropZone::IsItemInside over a 500-layer scene where the zone is
// covered at every point the search tests (all 1,088 of them), against
// those GetLayerAtPoint calls alone: target at most 1.3 x.
// (b) GroupManager built from a 2,000-object items file against
// XMLParser::ParseFile of the same file alone: target at most 1.3 x. It
// takes about 1.24 x (callgrind: 5.85 against 4.71 million instructions a
// file). Per item node what is left is the scan of its attributes, finding
// its group and the copy of its name into the item; per group, its
// allocations (the group, its list's room, its table entry).
// Headless: the GUI runs on the fuzz targets' in-memory render system. On a
// busy machine run with --benchmark_repetitions=N: they interleave, and each
// side's best time makes the ratio.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"
#include "engine/gui/GUIWindow.h"
#include "fuzz/HeadlessGui.h"
#include "quests/DropZone.h"
#include "quests/GroupManager.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/HiddenObjectXml.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/SceneXml.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace
{

constexpr int kLayers = 500;
constexpr std::size_t kTestedPoints = 1088;
constexpr double kLimit = 1.3;
constexpr const char* kItemsPath = "data\\scenes\\room\\items.xml";
// The item's lower-left corner: every tested point lies within 256 of it.
const Vector2 kItemCorner{110.0f, 110.0f};

// Built for each run of each benchmark: services another run published may
// be gone.
class Scene
{
public:
    Scene()
    {
        // The zone, a cover over it, then layers away from the search.
        TestSupport::SceneXml scene;
        scene.Layer("zone",
                    {{"position", "100 100"}, {"size", "300 300"}, {"accepts_items", "key"}});
        scene.Layer("cover", {{"position", "100 100"}, {"size", "300 300"}});
        for (int i = 2; i < kLayers; ++i)
        {
            // Appended piece by piece: g++ 12 at -O3 misreads "literal" +
            // std::string as an overlapping copy.
            std::string name = "l";
            name += std::to_string(i);
            std::string position = std::to_string(500 + i % 20 * 12);
            position += ' ';
            position += std::to_string(420 + i / 20 * 12);
            scene.Layer(name, {{"position", position}, {"size", "10 10"}});
        }
        scene.Write(m_files, TestSupport::kScenePath);
        m_files.Write(kItemsPath, TestSupport::ItemsXml(200, 10));
        m_keeper = std::make_unique<GameTools::DataKeeper>();
        player = std::make_unique<SceneTools::ScenePlayer>(
            TestSupport::kScenePath, *m_keeper, nullptr, nullptr, nullptr, nullptr, nullptr, false);
        zone = std::make_unique<VovizUrozez::DropZone>(*player->GetLayer("zone"));
        item = std::make_unique<GameTools::Sprite2D>(nullptr, kItemCorner, Vector2{64.0f, 64.0f},
                                                     Vector2{1.0f, 1.0f});
        texts = std::make_unique<GUITools::GUITextTool>();
    }

    ~Scene()
    {
        texts.reset();
        item.reset();
        zone.reset();
        player.reset();
        m_keeper.reset();
    }

    std::unique_ptr<SceneTools::ScenePlayer> player;
    std::unique_ptr<VovizUrozez::DropZone> zone;
    std::unique_ptr<GameTools::Sprite2D> item;
    std::unique_ptr<GUITools::GUITextTool> texts;

private:
    TestSupport::HeadlessGui m_gui;
    TestSupport::SceneFiles m_files;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
};

// The points the search tests, in its order: the borders of squares of
// sides 16 to 256 around the item corner + (128, 128), every 8th step.
std::vector<Vector2> SearchPoints()
{
    std::vector<Vector2> points;
    const Vector2 centre{kItemCorner.x + 128.0f, kItemCorner.y + 128.0f};
    for (int side = 16; side <= 256; side += 16)
    {
        const float half = static_cast<float>(side) * 0.5f;
        const float left = centre.x - half;
        const float right = centre.x + half;
        const float top = centre.y + half;
        const float bottom = centre.y - half;
        for (int step = 0; step < side; step += 8)
            points.push_back({left + static_cast<float>(step), top});
        for (int step = 0; step < side; step += 8)
            points.push_back({right, top - static_cast<float>(step)});
        for (int step = 0; step < side; step += 8)
            points.push_back({right - static_cast<float>(step), bottom});
        for (int step = 0; step < side; step += 8)
            points.push_back({left, bottom + static_cast<float>(step)});
    }
    return points;
}

void BM_IsItemInsideCovered(benchmark::State& state)
{
    Scene scene;
    const SceneTools::SceneLayerContainer& layers = scene.player->GetLayers();
    if (VovizUrozez::DropZone::IsItemInside(*scene.item, *scene.zone, layers))
    {
        state.SkipWithError("the covered zone took the item");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            VovizUrozez::DropZone::IsItemInside(*scene.item, *scene.zone, layers));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTestedPoints));
}
BENCHMARK(BM_IsItemInsideCovered);

void BM_GetLayerAtPointAlone(benchmark::State& state)
{
    Scene scene;
    const SceneTools::SceneLayerContainer& layers = scene.player->GetLayers();
    const std::vector<Vector2> points = SearchPoints();
    const SceneTools::SceneLayer* cover = scene.player->GetLayer("cover");
    for (const Vector2& point : points)
    {
        if (!scene.zone->GetLayer().GetControl()->ContainsPoint(point) ||
            layers.GetLayerAtPoint(point) != cover)
        {
            state.SkipWithError("a search point misses the covered zone");
            return;
        }
    }
    if (points.size() != kTestedPoints)
    {
        state.SkipWithError("wrong number of search points");
        return;
    }
    for (auto _ : state)
        for (const Vector2& point : points)
            benchmark::DoNotOptimize(layers.GetLayerAtPoint(point));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTestedPoints));
}
BENCHMARK(BM_GetLayerAtPointAlone);

void BM_GroupManagerFromFile(benchmark::State& state)
{
    Scene scene;
    {
        const VovizUrozez::GroupManager manager(kItemsPath, *scene.texts, "room");
        if (manager.GetGroups().size() != 200 || manager.GetGroups()[0]->GetItems().size() != 10)
        {
            state.SkipWithError("wrong groups");
            return;
        }
    }
    for (auto _ : state)
    {
        const VovizUrozez::GroupManager manager(kItemsPath, *scene.texts, "room");
        benchmark::DoNotOptimize(manager.GetGroups().data());
    }
}
BENCHMARK(BM_GroupManagerFromFile);

void BM_ParseItemsFileAlone(benchmark::State& state)
{
    const Scene scene;
    for (auto _ : state)
    {
        std::unique_ptr<GameTools::XMLNode<char>> root;
        GameTools::XMLParser().ParseFile(kItemsPath, root);
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(BM_ParseItemsFileAlone);

} // namespace

// In MapBench.cpp: prints the map's ratio; false above its limit.
bool MapRatioWithinLimit(const std::map<std::string, double>& times);
// In QuestsBench.cpp: prints the locked chain's growth; false above its limit.
bool HintChainGrowthWithinLimit(const std::map<std::string, double>& times);

int main(int argc, char** argv)
{
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;

    bool ok = MapRatioWithinLimit(reporter.times);
    ok = HintChainGrowthWithinLimit(reporter.times) && ok;
    // The saved game waits on the disk: its ratios are of wall times.
    const BenchSupport::RatioCheck checks[] = {
        {"BM_IsItemInsideCovered", "BM_GetLayerAtPointAlone",
         "IsItemInside / GetLayerAtPoint alone", kLimit},
        {"BM_GroupManagerFromFile", "BM_ParseItemsFileAlone", "GroupManager / ParseFile alone",
         kLimit},
        {"BM_SavedGameAsOneBatch", "BM_SavedGameFilesEachReplaced",
         "saved game as one batch / each file replaced", 1.3, true},
        {"BM_SavedGameLoad", "BM_SavedGamePlainReads", "saved game load / plain reads of its files",
         1.5, true},
    };
    ok = BenchSupport::CheckRatios(reporter, checks) && ok;
    return BenchSupport::LimitsStatus(ok);
}
