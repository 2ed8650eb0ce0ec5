/*
 * Loads the hint navigation graph of locations and their transitions from XML, then answers path
 * queries for the hint system. Locations get indices in document order, and every transition
 * becomes a numbered way laid out per source location, with its lock and disable state cached
 * against the quest solve counter. FindPath and FindReachable search over unlocked ways;
 * CollectPaths enumerates simple paths over non-disabled ways, pruned to locations that can still
 * reach the destination and capped in steps and count. Searches share scratch arrays and marks
 * stamped with a search number, so one query has to finish before the next starts.
 */
#include "quests/NavigationGraph.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/Error.h"
#include "quests/QuestGraph.h"
#include "quests/QuestLog.h"
#include "tools/XMLParser.h"

using GameTools::XMLNode;

namespace VovizUrozez
{

namespace
{

bool IsElement(const XMLNode<char>& node)
{
    // A node counts as an element only with a non-empty name; all others are skipped in every
    // walk.
    return node.GetName() != nullptr && node.GetName()[0] != '\0';
}

bool IsConditionDelimiter(char c)
{
    // strchr also finds the terminating zero, so '\0' is excluded explicitly.
    return std::strchr("()!|^=", c) != nullptr && c != '\0';
}

std::wstring TransitionText(const LocationNode& location, const std::string& target)
{
    return L"transition from '" + Wide(location.GetName()) + L"' to '" + Wide(target) + L"'";
}

} // namespace

NavigationGraph::NavigationGraph(QuestGraph& quests, const std::string& path) : m_quests(quests)
{
    Load(path);
}

NavigationGraph::~NavigationGraph() = default;

void NavigationGraph::Load(const std::string& path)
{
    try
    {
        GameTools::XMLParser parser;
        parser.ParseFile(path, m_document);
    }
    catch (const ZephraEngine::FileError& error)
    {
        // A file error ends the game with its message; a parse that gives no document leaves the
        // graph empty.
        QuestAbort(error.GetMessageText());
    }
    if (m_document == nullptr)
        return;

    for (const auto* record : m_document->GetChildren())
    {
        XMLNode<char>& element = *record->node;
        if (!IsElement(element))
            continue;
        // Location names must be unique across the document; a repeat aborts.
        const std::string name = element.GetName();
        if (m_locations.find(name) != m_locations.end())
            QuestAbort(L"Hints navigation: Location '" + Wide(name) + L"' already exist!");
        std::string mapLocation;
        element.ReadStringAttribute("map_location", mapLocation);
        // The index is the map size before insertion, so locations are numbered 0, 1, 2 in
        // document order.
        const auto added = m_locations
                               .emplace(name, std::make_unique<LocationNode>(name, mapLocation,
                                                                             m_locations.size()))
                               .first;
        m_locationsByName.emplace(added->first, added->second.get());
        m_locationsByIndex.push_back(added->second.get());
    }
    const std::size_t count = m_locations.size();
    // Per-location scratch for the searches, sized once the location count is final.
    m_reachingMark.assign(count, 0);
    m_usefulMark.assign(count, 0);
    m_usefulWays.resize(count);
    m_onPath.assign(count, 0);
    // A second pass, so a transition may target a location declared later in the file.
    for (const auto* record : m_document->GetChildren())
    {
        XMLNode<char>& element = *record->node;
        if (!IsElement(element))
            continue;
        LocationNode& location = *GetLocation(element.GetName());
        std::unordered_set<std::string> targets;
        for (const auto* transitionRecord : element.GetChildren())
        {
            XMLNode<char>& transition = *transitionRecord->node;
            if (!IsElement(transition))
                continue;
            // Each location may name a target only once; a second transition to the same target
            // aborts.
            if (!targets.insert(transition.GetName()).second)
                QuestAbort(L"Transition to '" + Wide(transition.GetName()) +
                           L"' is already exist!");
            location.AddTransition(CreateTransition(location, transition));
        }
    }
    IndexWays();
}

void NavigationGraph::IndexWays()
{
    m_ways.clear();
    m_wayTransitions.clear();
    // Flat layout: the ways of location i are m_ways[m_wayStart[i]] up to m_wayStart[i + 1]. Two
    // locations with two and one transitions give m_wayStart {0, 2, 3}.
    m_wayStart.assign(1, 0);
    for (const LocationNode* location : m_locationsByIndex)
    {
        for (const auto& transition : location->GetTransitions())
        {
            WayState way;
            way.target = static_cast<std::uint32_t>(transition->GetTarget()->GetIndex());
            m_ways.push_back(way);
            m_wayTransitions.push_back(transition.get());
        }
        m_wayStart.push_back(static_cast<std::uint32_t>(m_ways.size()));
    }
}

const NavigationGraph::WayState& NavigationGraph::CurrentWay(std::uint32_t way,
                                                             std::uint64_t changes)
{
    WayState& state = m_ways[way];
    // Refreshed only when the solved-quest counter has moved since the last check, so queries
    // between quest changes reuse the cached flags.
    if (!state.checked || state.checkedAt != changes)
    {
        Transition& transition = *m_wayTransitions[way];
        state.locked = transition.IsLocked();
        state.lockingQuest = transition.GetLockingQuest();
        state.disabled = transition.IsDisabled();
        state.checkedAt = changes;
        state.checked = true;
    }
    return state;
}

std::unique_ptr<Transition> NavigationGraph::CreateTransition(LocationNode& location,
                                                              XMLNode<char>& element)
{
    // The element's name is the target location's name; it must be among the loaded locations.
    const std::string targetName = element.GetName();
    std::string layer;
    element.ReadStringAttribute("layer", layer);
    LocationNode* target = GetLocation(targetName);
    if (target == nullptr)
        QuestAbort(L"Hints: Cannot find '" + Wide(targetName) + L"' location!");

    std::vector<QuestItem*> conditionQuests;
    std::unique_ptr<GameTools::LogicalExpression> condition;
    if (element.HasAttribute("condition"))
    {
        std::string source;
        element.ReadStringAttribute("condition", source);
        std::string text;
        std::string word;
        const auto flushWord = [&]
        {
            if (word.empty())
                return;
            QuestItem* quest = m_quests.GetQuest(word);
            if (quest == nullptr)
                QuestAbort(L"VovizUrozez::Transition constructor.\n No such quest '" + Wide(word) +
                           L"' in quest graph");
            conditionQuests.push_back(quest);
            text += "(" + word + "='1')";
            word.clear();
        };
        // Builds the expression text: spaces are dropped, delimiter characters are copied, and
        // each quest name between them becomes a test of that quest's variable. For example "a|!b"
        // becomes "(a='1')|!(b='1')", with quests a and b recorded in that order.
        for (char c : source)
        {
            if (c == ' ')
                continue;
            if (!IsConditionDelimiter(c))
            {
                word += c;
                continue;
            }
            flushWord();
            // Only quest names are compared; a written "=" would compare
            // the generated texts with each other.
            if (c == '=')
                QuestAbort(L"Hints navigation: The condition of the " +
                           TransitionText(location, targetName) + L" may not hold '='!");
            text += c;
        }
        // Flushes a name that ends the source without a following delimiter.
        flushWord();
        condition = std::make_unique<GameTools::LogicalExpression>(text);
        if (text.empty())
            QuestWarning(L"Hints navigation: The " + TransitionText(location, targetName) +
                         L" has an empty condition, it stays locked");
        // The generated text must pass Check; otherwise the game ends naming that text.
        if (!condition->Check())
            QuestAbort(L"Error in expression: " + Wide(text));
    }

    QuestItem* disableQuest = nullptr;
    // Only the first "disable" child is read, and within it only its first element, whose name is
    // looked up as the quest.
    for (const auto* record : element.GetChildren())
    {
        if (std::strcmp(record->node->GetName(), "disable") != 0)
            continue;
        for (const auto* child : record->node->GetChildren())
        {
            if (IsElement(*child->node))
            {
                disableQuest = m_quests.GetQuest(child->node->GetName());
                break;
            }
        }
        break;
    }

    bool wasteHint = false;
    element.ReadBoolAttribute("waste_hint", wasteHint);
    // Without a "weight" attribute a transition weighs 0.5; waste_hint stays false unless set.
    float weight = 0.5f;
    if (element.HasAttribute("weight"))
    {
        std::string value;
        element.ReadStringAttribute("weight", value);
        weight = QuestItem::ParseWeight(value, L"The weight of the " +
                                                   TransitionText(location, targetName));
    }
    return std::make_unique<Transition>(layer, target, std::move(conditionQuests), disableQuest,
                                        wasteHint, weight, std::move(condition));
}

LocationNode* NavigationGraph::GetLocation(const std::string& name) const
{
    const auto found = m_locationsByName.find(name);
    return found != m_locationsByName.end() ? found->second : nullptr;
}

bool NavigationGraph::FindPath(NavigationPath& path, LocationNode* from, LocationNode* to)
{
    std::vector<LocationNode*>& locations = path.GetLocations();
    locations.clear();
    // Clears the visited flags and distances of all locations before the walk.
    ResetMarks();
    // The stack is the chain of locations being visited, each with the
    // index of its next transition.
    struct Frame
    {
        LocationNode* location;
        std::size_t next;
    };
    // Depth-first, not shortest: the first path found in transition order is returned.
    std::vector<Frame> stack{{from, 0}};
    from->SetVisited(true);
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        const auto& transitions = frame.location->GetTransitions();
        if (frame.next == transitions.size())
        {
            stack.pop_back();
            continue;
        }
        Transition& transition = *transitions[frame.next++];
        LocationNode* target = transition.GetTarget();
        // Visited locations are never re-entered, so the walk ends; it also means from == to is
        // never found, since from is marked first.
        if (target->IsVisited() || transition.IsLocked())
            continue;
        if (target == to)
        {
            // The stack holds exactly the chain from 'from' to the current location, so it is the
            // path.
            for (const Frame& step : stack)
                locations.push_back(step.location);
            locations.push_back(to);
            return true;
        }
        target->SetVisited(true);
        stack.push_back({target, 0});
    }
    // With no path the result holds only from.
    locations.push_back(from);
    return false;
}

void NavigationGraph::CollectPaths(LocationNode* from, LocationNode* to,
                                   std::vector<std::unique_ptr<NavigationPath>>& paths)
{
    m_collectedWays.clear();
    m_collectedPaths.clear();
    CollectWayPaths(from->GetIndex(), to->GetIndex(), m_collectedWays, m_collectedPaths);
    for (const WayPath& found : m_collectedPaths)
    {
        auto path = std::make_unique<NavigationPath>();
        std::vector<LocationNode*>& locations = path->GetLocations();
        // Each path starts with from, followed by the target of each of its ways.
        locations.assign(1, from);
        for (std::uint32_t i = found.begin; i < found.end; ++i)
            locations.push_back(m_locationsByIndex[m_ways[m_collectedWays[i]].target]);
        paths.push_back(std::move(path));
    }
}

void NavigationGraph::CollectWayPaths(std::size_t from, std::size_t to,
                                      std::vector<std::uint32_t>& ways, std::vector<WayPath>& paths)
{
    // Built lazily once; the ways do not change after Load.
    if (!m_incomingIndexed)
        IndexIncomingWays();
    const std::uint32_t search = NextSearch();
    const std::uint64_t changes = QuestItem::GetSolvedChanges();

    // Only ways into locations that still reach the destination are walked:
    // found backwards over the open-or-locked ways, never through from
    // (already on every path). Each such way, by its source.
    m_usefulSources.clear();
    // Breadth-first backwards from to; locked ways are kept, only disabled ones are ignored.
    m_reachingQueue.assign(1, static_cast<std::uint32_t>(to));
    m_reachingMark[to] = search;
    for (std::size_t front = 0; front < m_reachingQueue.size(); ++front)
    {
        const std::uint32_t target = m_reachingQueue[front];
        for (std::uint32_t k = m_incomingStart[target]; k < m_incomingStart[target + 1]; ++k)
        {
            const IncomingWay& way = m_incoming[k];
            if (CurrentWay(way.way, changes).disabled)
                continue;
            const std::uint32_t source = way.source;
            if (m_usefulMark[source] != search)
            {
                m_usefulMark[source] = search;
                m_usefulWays[source].clear();
                m_usefulSources.push_back(source);
            }
            m_usefulWays[source].push_back(way.way);
            // from and to are not expanded further back: from starts every path and to ends it.
            if (source != from && source != to && m_reachingMark[source] != search)
            {
                m_reachingMark[source] = search;
                m_reachingQueue.push_back(source);
            }
        }
    }
    // Sorted by way index, so the walk tries ways in declaration order and binary_search can test
    // membership.
    for (const std::uint32_t source : m_usefulSources)
        std::sort(m_usefulWays[source].begin(), m_usefulWays[source].end());

    // The paths come out in the order a full enumeration makes them: the
    // first open successor of a location continues its path, every other
    // one starts a copy, and the copies are visited (and numbered) before
    // the first successor. A path's number is that of its copy.
    std::vector<FoundPath>& found = m_foundPaths;
    std::vector<PathFrame>& stack = m_pathFrames;
    std::vector<std::uint32_t>& route = m_route;
    std::vector<std::uint32_t>& routeWays = m_routeWays;
    found.clear();
    m_foundWays.clear();
    stack.clear();
    route.clear();
    routeWays.clear();
    // numbers hands out path numbers to copies, with from's own path numbered 0; live counts paths
    // begun and not yet dead, those that reached to included; steps counts locations entered. Both
    // live and steps feed the caps checked in the loop.
    std::size_t numbers = 1;
    std::size_t live = 1;
    std::size_t steps = 0;
    bool stopped = false;
    static const std::vector<std::uint32_t> kNoWays;

    // Enters location over way (kNoWay for from).
    const auto enter = [&](std::uint32_t location, std::uint32_t way, std::size_t number)
    {
        ++steps;
        route.push_back(location);
        if (way != kNoWay)
            routeWays.push_back(way);
        m_onPath[location] = 1;
        // Reaching to records the current way sequence under the path's number and undoes the
        // entry at once; no frame is pushed, so to is never passed through.
        if (location == to)
        {
            const auto begin = static_cast<std::uint32_t>(m_foundWays.size());
            m_foundWays.insert(m_foundWays.end(), routeWays.begin(), routeWays.end());
            found.push_back({number, {begin, static_cast<std::uint32_t>(m_foundWays.size())}});
            route.pop_back();
            if (way != kNoWay)
                routeWays.pop_back();
            m_onPath[location] = 0;
            return;
        }
        // first is chosen among all ways of the location in index order, not only the useful ones;
        // if it is not useful it is never taken, and the path carried by this frame dies when the
        // frame pops.
        std::uint32_t first = kNoWay;
        for (std::uint32_t i = m_wayStart[location]; i < m_wayStart[location + 1]; ++i)
        {
            const WayState& state = CurrentWay(i, changes);
            if (!state.disabled && m_onPath[state.target] == 0)
            {
                first = i;
                break;
            }
        }
        stack.push_back({location, first, number, 0, false});
    };

    enter(static_cast<std::uint32_t>(from), kNoWay, 0);
    while (!stack.empty())
    {
        // Checked before each step; hitting either cap keeps the paths already recorded.
        if (steps > kMaxPathSteps || live > kMaxPaths)
        {
            stopped = true;
            break;
        }
        PathFrame& frame = stack.back();
        const std::uint32_t at = frame.location;
        const std::vector<std::uint32_t>& indices =
            m_usefulMark[at] == search ? m_usefulWays[at] : kNoWays;
        std::uint32_t target = kNoWay;
        std::uint32_t via = kNoWay;
        std::size_t number = frame.number;
        // Every useful way other than first, to a location not on the route, starts a copy with a
        // fresh number, one per loop pass.
        while (frame.next < indices.size() && target == kNoWay)
        {
            const std::uint32_t way = indices[frame.next++];
            const std::uint32_t candidate = m_ways[way].target;
            if (way == frame.first || m_onPath[candidate] != 0)
                continue;
            target = candidate;
            via = way;
            number = numbers++;
            ++live;
        }
        // Only after all copies does first continue this frame's own number.
        if (target == kNoWay && !frame.firstDone && frame.first != kNoWay &&
            std::binary_search(indices.begin(), indices.end(), frame.first))
        {
            frame.firstDone = true;
            target = m_ways[frame.first].target;
            via = frame.first;
        }
        if (target == kNoWay)
        {
            // A path whose first successor leads nowhere ends here.
            if (frame.first == kNoWay || !frame.firstDone)
                --live;
            // Popping frees the location for other routes.
            m_onPath[at] = 0;
            route.pop_back();
            // from's frame added no way to routeWays, so the check keeps the pops balanced.
            if (!routeWays.empty())
                routeWays.pop_back();
            stack.pop_back();
            continue;
        }
        enter(target, via, number);
    }
    // A stopped search leaves its route marked.
    for (const std::uint32_t location : route)
        m_onPath[location] = 0;
    if (stopped)
        QuestWarning(L"Hint system: Too many paths from '" +
                     Wide(m_locationsByIndex[from]->GetName()) + L"' to '" +
                     Wide(m_locationsByIndex[to]->GetName()) +
                     L"', the search keeps the first ones found");
    // Sorting by number restores the enumeration order; results are appended to the caller's
    // vectors, which are not cleared here.
    std::sort(found.begin(), found.end(),
              [](const FoundPath& left, const FoundPath& right)
              { return left.number < right.number; });
    for (const FoundPath& path : found)
    {
        const auto begin = static_cast<std::uint32_t>(ways.size());
        ways.insert(ways.end(), m_foundWays.begin() + path.ways.begin,
                    m_foundWays.begin() + path.ways.end);
        paths.push_back({begin, static_cast<std::uint32_t>(ways.size())});
    }
    found.clear();
}

// Returns the first locked way of the path's range in path order, or kNoWay when every way is
// open.
std::uint32_t NavigationGraph::FindLockedWay(const std::vector<std::uint32_t>& ways, WayPath path)
{
    const std::uint64_t changes = QuestItem::GetSolvedChanges();
    for (std::uint32_t i = path.begin; i < path.end; ++i)
    {
        if (CurrentWay(ways[i], changes).locked)
            return ways[i];
    }
    return kNoWay;
}

QuestItem* NavigationGraph::GetLockingQuest(std::uint32_t way)
{
    return CurrentWay(way, QuestItem::GetSolvedChanges()).lockingQuest;
}

std::wstring NavigationGraph::PathText(const LocationNode& from,
                                       const std::vector<std::uint32_t>& ways, WayPath path) const
{
    // Gives "A -> B -> C" for a two-way path from A.
    std::wstring text = Wide(from.GetName());
    for (std::uint32_t i = path.begin; i < path.end; ++i)
        text += L" -> " + Wide(m_locationsByIndex[m_ways[ways[i]].target]->GetName());
    return text;
}

void NavigationGraph::IndexIncomingWays()
{
    // Counted first, then each target's filled in the walk's order.
    m_incomingStart.assign(m_locations.size() + 1, 0);
    // Counting sort: after counting and the prefix sum, target t's entries lie from
    // m_incomingStart[t] up to m_incomingStart[t + 1]. With three ways targeting 1, 0, 1 in two
    // locations, the counts {0, 1, 2} become {0, 1, 3}.
    for (const WayState& way : m_ways)
        ++m_incomingStart[way.target + 1];
    for (std::size_t i = 1; i < m_incomingStart.size(); ++i)
        m_incomingStart[i] += m_incomingStart[i - 1];
    m_incoming.resize(m_incomingStart.back());
    // next holds each target's next free slot.
    std::vector<std::uint32_t> next(m_incomingStart.begin(), m_incomingStart.end() - 1);
    // Sources are taken in m_locations order, so within one target the incoming ways follow that
    // order and then way index.
    for (const auto& [name, location] : m_locations)
    {
        const std::size_t source = location->GetIndex();
        for (std::uint32_t way = m_wayStart[source]; way < m_wayStart[source + 1]; ++way)
            m_incoming[next[m_ways[way].target]++] = {static_cast<std::uint32_t>(source), way};
    }
    m_incomingIndexed = true;
}

void NavigationGraph::FindReachable(LocationNode* from, std::vector<LocationNode*>& result)
{
    FindReachable(from, result, nullptr);
}

void NavigationGraph::FindReachable(LocationNode* from, std::vector<LocationNode*>& result,
                                    std::vector<float>& distances)
{
    FindReachable(from, result, &distances);
}

void NavigationGraph::FindReachable(LocationNode* from, std::vector<LocationNode*>& result,
                                    std::vector<float>* distances)
{
    result.clear();
    // distances runs parallel to the queue: entry k belongs to queue[k], and from gets 0.
    if (distances != nullptr)
        distances->assign(1, 0.0f);
    const std::uint32_t search = NextSearch();
    const std::uint64_t changes = QuestItem::GetSolvedChanges();
    std::vector<std::uint32_t>& queue = m_reachingQueue;
    queue.assign(1, static_cast<std::uint32_t>(from->GetIndex()));
    m_reachingMark[queue[0]] = search;
    // Taken locations stay in the queue in order.
    for (std::size_t front = 0; front < queue.size(); ++front)
    {
        const std::uint32_t at = queue[front];
        for (std::uint32_t way = m_wayStart[at]; way < m_wayStart[at + 1]; ++way)
        {
            const std::uint32_t target = m_ways[way].target;
            // Only locked ways are skipped here; disabled ways are still followed.
            if (m_reachingMark[target] == search || CurrentWay(way, changes).locked)
                continue;
            m_reachingMark[target] = search;
            queue.push_back(target);
            if (distances != nullptr)
                distances->push_back((*distances)[front] + m_wayTransitions[way]->GetWeight());
        }
    }
    result.reserve(queue.size());
    // The result is in discovery order with from first.
    for (const std::uint32_t location : queue)
        result.push_back(m_locationsByIndex[location]);
}

std::uint32_t NavigationGraph::NextSearch()
{
    // Marks equal to the current search number count as set, so no clearing is needed between
    // searches.
    if (++m_search == 0)
    {
        // The marks wrapped: none may look set by the new search.
        std::fill(m_reachingMark.begin(), m_reachingMark.end(), 0);
        std::fill(m_usefulMark.begin(), m_usefulMark.end(), 0);
        m_search = 1;
    }
    return m_search;
}

void NavigationGraph::ResetMarks()
{
    // Clears both the visited flag and the distance of every location.
    for (LocationNode* location : m_locationsByIndex)
    {
        location->SetVisited(false);
        location->SetDistance(0.0f);
    }
}

void NavigationGraph::ResetDistances()
{
    // Leaves the visited flags as they are.
    for (LocationNode* location : m_locationsByIndex)
        location->SetDistance(0.0f);
}

} // namespace VovizUrozez
