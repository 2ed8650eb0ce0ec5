// Map::UpdateLocations + Map::UpdateVariables for 300 map locations over a
// 1,000-location navigation graph, against the graph work they cannot avoid
// (the quest graph's update and a reachability search, twice, and the open
// quests of every reachable location): target at most 1.5 x. Headless: the
// map's scene runs on the fuzz targets' in-memory render system.

#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/CheckRun.h"
#include "fuzz/HeadlessGui.h"
#include "quests/HintSystem.h"
#include "quests/LocationNode.h"
#include "quests/Map.h"
#include "quests/NavigationGraph.h"
#include "quests/QuestGraph.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/QuestFiles.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/SceneXml.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"

namespace
{

// The ring's size: the backward ways carry no condition, so the reachability check at the end of
// BM_MapGraphWorkAlone expects all 1,000 locations.
constexpr int kLocations = 1000;
// Map places m0 to m299. Location i lies on m(i mod 300), so m0 to m99 hold four locations each
// and m100 to m299 three.
constexpr int kMapLocations = 300;
// Limit on BM_MapUpdate over BM_MapGraphWorkAlone, checked by MapRatioWithinLimit.
constexpr double kLimit = 1.5;

// Joins a prefix and a decimal index: Numbered("l", 7) gives "l7".
std::string Numbered(const char* prefix, int index)
{
    std::string name = prefix;
    name += std::to_string(index);
    return name;
}

// Appended piece by piece: g++ 12 at -O3 misreads "literal" + std::string
// as an overlapping copy.
std::string Cat(std::initializer_list<std::string_view> parts)
{
    // Appends each part in turn into one string: Cat({"<", "l3", ">"}) gives "<l3>".
    std::string text;
    for (const std::string_view part : parts)
        text.append(part);
    return text;
}

// The services another benchmark of this program may have published, put
// back once the map's own headless GUI is gone.
class RestoredServices
{
public:
    // Records the seven service pointers as they stand before the headless GUI, which is built
    // after this member.
    RestoredServices()
        : m_log(ZephraEngine::MessageManager::instance),
          m_timers(ZephraEngine::TimerManager::instance),
          m_render(ZephraEngine::RenderSystem::instance),
          m_cameras(ZephraEngine::CameraManager::instance),
          m_shaders(ZephraEngine::ShaderManager::instance),
          m_models(ZephraEngine::ModelManager::instance), m_gui(ZephraEngine::GUIManager::instance)
    {
    }
    ~RestoredServices()
    {
        // Writes every saved pointer back, null ones included, so the next benchmark sees the
        // services it had before this world.
        ZephraEngine::MessageManager::instance = m_log;
        ZephraEngine::TimerManager::instance = m_timers;
        ZephraEngine::RenderSystem::instance = m_render;
        ZephraEngine::CameraManager::instance = m_cameras;
        ZephraEngine::ShaderManager::instance = m_shaders;
        ZephraEngine::ModelManager::instance = m_models;
        ZephraEngine::GUIManager::instance = m_gui;
    }
    // Not copyable, so each capture is written back exactly once.
    RestoredServices(const RestoredServices&) = delete;
    RestoredServices& operator=(const RestoredServices&) = delete;

private:
    ZephraEngine::MessageManager* m_log;
    ZephraEngine::TimerManager* m_timers;
    ZephraEngine::RenderSystem* m_render;
    ZephraEngine::CameraManager* m_cameras;
    ZephraEngine::ShaderManager* m_shaders;
    ZephraEngine::ModelManager* m_models;
    ZephraEngine::GUIManager* m_gui;
};

// A ring of locations with ways both sides, every seventh way behind the
// condition quest "gate"; location i lies on map place i mod 300, and one
// location of every map place holds an open quest.
class MapWorld
{
public:
    // Builds the navigation and quest files, then the map scene and its names file, and only then
    // the hint system and map that load them. For i = 7 the navigation text gains <l7
    // map_location="m7"><l8 condition="gate"/><l6/></l7>. The way forward is gated because 7 mod 7
    // is 0; the way back never carries a condition.
    MapWorld()
    {
        std::string navigation;
        // Location l0 holds the condition quest gate, which reads the variable open; the
        // constructor sets open to 1 before the hint system loads.
        std::string quests = "<l0><gate type=\"condition\" condition=\"(open='1')\" "
                             "highlight_layer=\"x\"/></l0>";
        for (int i = 0; i < kLocations; ++i)
        {
            const std::string name = Numbered("l", i);
            navigation += Cat(
                {"<", name, " map_location=\"", Numbered("m", i % kMapLocations), "\"><",
                 Numbered("l", (i + 1) % kLocations), i % 7 == 0 ? " condition=\"gate\"/>" : "/>",
                 "<", Numbered("l", (i + kLocations - 1) % kLocations), "/></", name, ">"});
            // Locations l300 to l599 each get one dialog quest. Their places, i mod 300, run
            // through m0 to m299 once, so every map place has exactly one location with an open
            // quest, as the active-quest mark check expects.
            if (i >= kMapLocations && i < 2 * kMapLocations)
                quests += Cat({"<", name, "><", Numbered("q", i),
                               " type=\"dialog\" dialog=\"d\"/></", name, ">"});
        }
        // Both files are written through m_files before the hint system below reads them by the
        // same paths.
        m_files.Write("data\\hint_system\\navigation_se.xml",
                      TestSupport::NavigationFile(navigation));
        m_files.Write("data\\hint_system\\quest_se.xml", TestSupport::QuestFile("gate", quests));

        TestSupport::SceneXml scene;
        scene.Layer("root_container");
        std::string names = "<map_scenes>";
        for (int i = 0; i < kMapLocations; ++i)
        {
            // Each map place k<i> gets an opened_picture and a scene_name_label layer under
            // root_container/k<i>/slot. The names file ties k<i> to the navigation's place m<i>.
            const std::string slot = Cat({"root_container/", Numbered("k", i), "/slot/"});
            scene.Layer(Cat({slot, "opened_picture"})).Layer(Cat({slot, "scene_name_label"}));
            names += Cat({"<", Numbered("k", i), " name=\"", Numbered("m", i), "\"/>"});
        }
        scene.Write(m_files, "data\\map\\scene.xml");
        names += "</map_scenes>";
        m_files.Write("data\\map\\scenes_names.xml", names);

        m_keeper = std::make_unique<GameTools::DataKeeper>();
        m_texts = std::make_unique<GUITools::GUITextTool>();
        // open = 1 feeds the gate's condition, and _current_place l1 is where both benchmarks
        // start their search.
        variables.SetVar("open", "1");
        variables.SetVar("_current_place", "l1");
        hints = std::make_unique<VovizUrozez::HintSystem>(
            variables, "data\\hint_system\\navigation_se.xml", "data\\hint_system\\quest_se.xml");
        // Built last: it is handed the keeper, text tool, hint system, hint-button flag and
        // variables built above.
        map = std::make_unique<VovizUrozez::Map>(*m_keeper, nullptr, L"se", *m_texts, *hints,
                                                 m_hintButton, variables, nullptr);
    }

    ~MapWorld()
    {
        // Frees the map first, then the hint system, text tool and keeper, all before the
        // variables and the headless GUI, which are destroyed only after this body.
        map.reset();
        hints.reset();
        m_texts.reset();
        m_keeper.reset();
    }

private:
    // First: it puts the other benchmarks' services back last.
    RestoredServices m_restored;
    TestSupport::HeadlessGui m_gui;
    TestSupport::SceneFiles m_files;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<GUITools::GUITextTool> m_texts;
    // Handed to the map, so it lives exactly as long as the world.
    bool m_hintButton = true;

public:
    SceneTools::SceneVariableManager variables;
    std::unique_ptr<VovizUrozez::HintSystem> hints;
    std::unique_ptr<VovizUrozez::Map> map;
};

void BM_MapUpdate(benchmark::State& state)
{
    // Built per run, not kept: the other benchmarks have a GUI of their own.
    MapWorld world;
    // One untimed update fills the mark variables so they can be checked before timing starts.
    world.map->UpdateLocations();
    world.map->UpdateVariables();
    const std::string marks =
        world.variables.GetVar("_engine_map_per_scene_enter_availabled_scenes");
    // Both marks must read as 300 '1' characters, one per map place.
    if (marks != std::string(kMapLocations, '1') ||
        world.variables.GetVar("_engine_map_active_quests") != std::string(kMapLocations, '1'))
    {
        state.SkipWithError("wrong marks");
        return;
    }
    for (auto _ : state)
    {
        world.map->UpdateLocations();
        world.map->UpdateVariables();
    }
    // Counted per map place, like the graph-only benchmark, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kMapLocations);
}
BENCHMARK(BM_MapUpdate);

void BM_MapGraphWorkAlone(benchmark::State& state)
{
    MapWorld world;
    VovizUrozez::NavigationGraph& navigation = world.hints->GetNavigationGraph();
    VovizUrozez::QuestGraph& quests = world.hints->GetQuestGraph();
    // Passed to every FindReachable call; after the loop it must hold all 1,000 locations.
    std::vector<VovizUrozez::LocationNode*> reachable;
    for (auto _ : state)
    {
        int active = 0;
        for (int pass = 0; pass < 2; ++pass)
        {
            // The current place is read from the variables on each pass, as a map update would.
            VovizUrozez::LocationNode* current =
                navigation.GetLocation(world.variables.GetVar("_current_place"));
            quests.UpdateAvailability();
            navigation.FindReachable(current, reachable);
        }
        // Only the last pass's reachable list is scanned for open quests: 1,000 lookups per
        // iteration.
        for (const VovizUrozez::LocationNode* node : reachable)
            active += quests.HasActiveQuests(node->GetName()) ? 1 : 0;
        benchmark::DoNotOptimize(active);
    }
    // Checked after timing so the loop carries no extra work.
    if (reachable.size() != static_cast<std::size_t>(kLocations))
        state.SkipWithError("the graph is not all reachable");
    state.SetItemsProcessed(state.iterations() * kMapLocations);
}
BENCHMARK(BM_MapGraphWorkAlone);

} // namespace

bool MapRatioWithinLimit(const std::map<std::string, double>& times)
{
    const auto map = times.find("BM_MapUpdate");
    const auto graph = times.find("BM_MapGraphWorkAlone");
    // Either time is missing when a filter ran only some of the benchmarks; the check then passes
    // instead of failing on absent data.
    if (map == times.end() || graph == times.end())
        return true;
    // For example, 3.0 ms against 2.5 ms gives 1.2, within the 1.5 limit.
    return BenchSupport::ReportLimit("Map update / graph work alone", map->second / graph->second,
                                     kLimit, {"BM_MapUpdate", "BM_MapGraphWorkAlone"});
}
