#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/StringHash.h"
#include "quests/LocationNode.h"
#include "quests/NavigationPath.h"
#include "tools/XMLNode.h"

namespace VovizUrozez
{

class QuestGraph;
class QuestItem;

// The locations of a gameplay and the ways between them.
class NavigationGraph
{
public:
    // Path enumeration gives up here with one warning and keeps what it
    // found: the number of loop-free paths grows exponentially.
    static constexpr std::size_t kMaxPaths = 4096;
    static constexpr std::size_t kMaxPathSteps = 1000000;

    // Loads the navigation file; content faults are fatal.
    NavigationGraph(QuestGraph& quests, const std::string& path);
    virtual ~NavigationGraph();

    NavigationGraph(const NavigationGraph&) = delete;
    NavigationGraph& operator=(const NavigationGraph&) = delete;

    LocationNode* GetLocation(const std::string& name) const;
    // Depth-first over open ways in file order; on failure path holds from.
    bool FindPath(NavigationPath& path, LocationNode* from, LocationNode* to);
    // Every loop-free path over ways not disabled, locks ignored, appended
    // in the order their path objects were made.
    void CollectPaths(LocationNode* from, LocationNode* to,
                      std::vector<std::unique_ptr<NavigationPath>>& paths);

    // The ways of the graph are numbered from 0, each location's together
    // in the order of its transitions. A path as the ways it takes from its
    // start: ways[begin] to ways[end] of a list of way numbers.
    static constexpr std::uint32_t kNoWay = static_cast<std::uint32_t>(-1);
    struct WayPath
    {
        std::uint32_t begin;
        std::uint32_t end;
    };
    // The paths of CollectPaths between the locations of these indices, their
    // ways appended to ways, their ranges to paths: a hint collects paths
    // thousands of times and reads nothing but the ways' compact records.
    void CollectWayPaths(std::size_t from, std::size_t to, std::vector<std::uint32_t>& ways,
                         std::vector<WayPath>& paths);
    // The first locked way of a path, or kNoWay.
    std::uint32_t FindLockedWay(const std::vector<std::uint32_t>& ways, WayPath path);
    // The way's GetLockingQuest.
    QuestItem* GetLockingQuest(std::uint32_t way);
    Transition& GetTransition(std::uint32_t way) const { return *m_wayTransitions[way]; }
    // As NavigationPath::ToString, for a path that starts at from.
    std::wstring PathText(const LocationNode& from, const std::vector<std::uint32_t>& ways,
                          WayPath path) const;
    // Breadth-first over open ways, from first.
    void FindReachable(LocationNode* from, std::vector<LocationNode*>& result);
    // The same, with each location's distance along the ways' weights as
    // first reached, by the result's order.
    void FindReachable(LocationNode* from, std::vector<LocationNode*>& result,
                       std::vector<float>& distances);
    void ResetMarks();
    void ResetDistances();

    const std::map<std::string, std::unique_ptr<LocationNode>, std::less<>>& GetLocations() const
    {
        return m_locations;
    }

private:
    void Load(const std::string& path);
    std::unique_ptr<Transition> CreateTransition(LocationNode& location,
                                                 GameTools::XMLNode<char>& element);

    // What the searches read of a way, its lock and disabling kept from the
    // transition's until any quest's solved flag changes: small and in one
    // list, so a hint over thousands of ways stays in the cache.
    struct WayState
    {
        std::uint64_t checkedAt = 0;
        QuestItem* lockingQuest = nullptr;
        std::uint32_t target = 0;
        bool checked = false;
        bool locked = false;
        bool disabled = false;
    };
    // Numbers the ways once they are all loaded.
    void IndexWays();
    // The way's record, brought up to date for the flag changes counted.
    const WayState& CurrentWay(std::uint32_t way, std::uint64_t changes);
    void FindReachable(LocationNode* from, std::vector<LocationNode*>& result,
                       std::vector<float>* distances);

    // Which ways lead into each location, made at the first path search.
    struct IncomingWay
    {
        std::uint32_t source;
        std::uint32_t way;
    };
    void IndexIncomingWays();
    // A new value for the marks of one search.
    std::uint32_t NextSearch();

    QuestGraph& m_quests;
    std::unique_ptr<GameTools::XMLNode<char>> m_document;
    std::map<std::string, std::unique_ptr<LocationNode>, std::less<>> m_locations;
    // The same locations by index: every hint resets the marks of them all.
    std::vector<LocationNode*> m_locationsByIndex;
    // The same locations by name for look-ups, keyed by the names m_locations holds.
    std::unordered_map<std::string_view, LocationNode*, ZephraEngine::StringHash, std::equal_to<>>
        m_locationsByName;
    // The ways, location index i's from m_wayStart[i] to m_wayStart[i + 1].
    std::vector<WayState> m_ways;
    std::vector<Transition*> m_wayTransitions;
    std::vector<std::uint32_t> m_wayStart{0};
    // In one list by the target's index, each target's from
    // m_incomingStart[index] to m_incomingStart[index + 1]: a hint reads one
    // target's after another.
    std::vector<IncomingWay> m_incoming;
    std::vector<std::uint32_t> m_incomingStart;
    bool m_incomingIndexed = false;

    // The searches' scratch by location index, kept between searches: a hint
    // runs one path search per locked way it meets, the map two walks per
    // update. A mark equal to m_search is set in the current search.
    std::uint32_t m_search = 0;
    std::vector<std::uint32_t> m_reachingMark;
    std::vector<std::uint32_t> m_usefulMark;
    std::vector<std::vector<std::uint32_t>> m_usefulWays;
    std::vector<std::uint32_t> m_usefulSources;
    std::vector<std::uint32_t> m_reachingQueue;
    std::vector<char> m_onPath;
    // The path enumeration's: its stack of locations, each with its path's
    // number, its first successor's way (or none) and its next useful way;
    // the route walked and its ways; the paths found with their numbers,
    // their ways in m_foundWays.
    struct PathFrame
    {
        std::uint32_t location;
        std::uint32_t first;
        std::size_t number;
        std::size_t next;
        bool firstDone;
    };
    struct FoundPath
    {
        std::size_t number;
        WayPath ways;
    };
    std::vector<PathFrame> m_pathFrames;
    std::vector<std::uint32_t> m_route;
    std::vector<std::uint32_t> m_routeWays;
    std::vector<FoundPath> m_foundPaths;
    std::vector<std::uint32_t> m_foundWays;
    // CollectPaths' ways before they become path objects.
    std::vector<std::uint32_t> m_collectedWays;
    std::vector<WayPath> m_collectedPaths;
};

} // namespace VovizUrozez
