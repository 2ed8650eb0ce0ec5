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
    // Takes back paths[from] on, cut from paths, for later searches to fill
    // again: a hint collects paths once per nested search.
    void ReturnPaths(std::vector<std::unique_ptr<NavigationPath>>& paths, std::size_t from);
    // Breadth-first over open ways, from first.
    void FindReachable(LocationNode* from, std::vector<LocationNode*>& result);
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

    // Which ways lead into each location, made at the first path search.
    struct IncomingWay
    {
        LocationNode* source;
        std::size_t index;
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
    // In one list by the target's index, each target's from
    // m_incomingStart[index] to m_incomingStart[index + 1]: a hint reads one
    // target's after another.
    std::vector<IncomingWay> m_incoming;
    std::vector<std::size_t> m_incomingStart;
    bool m_incomingIndexed = false;

    // The searches' scratch by location index, kept between searches: a hint
    // runs one path search per locked way it meets, the map two walks per
    // update. A mark equal to m_search is set in the current search.
    std::uint32_t m_search = 0;
    std::vector<std::uint32_t> m_reachingMark;
    std::vector<std::uint32_t> m_usefulMark;
    std::vector<std::vector<std::size_t>> m_usefulWays;
    std::vector<std::size_t> m_usefulSources;
    std::vector<const LocationNode*> m_reachingQueue;
    std::vector<char> m_onPath;
    // The path enumeration's: its stack of locations, each with its path's
    // number, its first successor's way (or none) and its next useful way;
    // the route walked; the paths found with their numbers.
    struct PathFrame
    {
        LocationNode* location;
        std::size_t number;
        std::size_t first;
        std::size_t next;
        bool firstDone;
    };
    struct FoundPath
    {
        std::size_t number;
        std::unique_ptr<NavigationPath> path;
    };
    std::vector<PathFrame> m_pathFrames;
    std::vector<LocationNode*> m_route;
    std::vector<FoundPath> m_foundPaths;
    // Paths given back, at most this many kept.
    static constexpr std::size_t kMaxSparePaths = kMaxPaths;
    std::vector<std::unique_ptr<NavigationPath>> m_sparePaths;
};

} // namespace VovizUrozez
