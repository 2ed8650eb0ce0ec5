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
    return node.GetName() != nullptr && node.GetName()[0] != '\0';
}

bool IsConditionDelimiter(char c)
{
    return std::strchr("()!|^=", c) != nullptr && c != '\0';
}

std::wstring TransitionText(const LocationNode& location, const std::string& target)
{
    return L"transition from '" + Wide(location.GetName()) + L"' to '" + Wide(target) + L"'";
}

} // namespace

NavigationGraph::NavigationGraph(QuestGraph& quests, const std::string& path) : m_quests(quests)
{
    // Giving paths back then never allocates: a search's clean-up does it.
    m_sparePaths.reserve(kMaxSparePaths);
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
        QuestAbort(error.GetMessageText());
    }
    if (m_document == nullptr)
        return;

    for (const auto* record : m_document->GetChildren())
    {
        XMLNode<char>& element = *record->node;
        if (!IsElement(element))
            continue;
        const std::string name = element.GetName();
        if (m_locations.find(name) != m_locations.end())
            QuestAbort(L"Hints navigation: Location '" + Wide(name) + L"' already exist!");
        std::string mapLocation;
        element.ReadStringAttribute("map_location", mapLocation);
        const auto added = m_locations
                               .emplace(name, std::make_unique<LocationNode>(name, mapLocation,
                                                                             m_locations.size()))
                               .first;
        m_locationsByName.emplace(added->first, added->second.get());
        m_locationsByIndex.push_back(added->second.get());
    }
    const std::size_t count = m_locations.size();
    m_reachingMark.assign(count, 0);
    m_usefulMark.assign(count, 0);
    m_usefulWays.resize(count);
    m_onPath.assign(count, 0);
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
            if (!targets.insert(transition.GetName()).second)
                QuestAbort(L"Transition to '" + Wide(transition.GetName()) +
                           L"' is already exist!");
            location.AddTransition(CreateTransition(location, transition));
        }
    }
}

std::unique_ptr<Transition> NavigationGraph::CreateTransition(LocationNode& location,
                                                              XMLNode<char>& element)
{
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
        flushWord();
        condition = std::make_unique<GameTools::LogicalExpression>(text);
        if (text.empty())
            QuestWarning(L"Hints navigation: The " + TransitionText(location, targetName) +
                         L" has an empty condition, it stays locked");
        if (!condition->Check())
            QuestAbort(L"Error in expression: " + Wide(text));
    }

    QuestItem* disableQuest = nullptr;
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
    ResetMarks();
    // The stack is the chain of locations being visited, each with the
    // index of its next transition.
    struct Frame
    {
        LocationNode* location;
        std::size_t next;
    };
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
        if (target->IsVisited() || transition.IsLocked())
            continue;
        if (target == to)
        {
            for (const Frame& step : stack)
                locations.push_back(step.location);
            locations.push_back(to);
            return true;
        }
        target->SetVisited(true);
        stack.push_back({target, 0});
    }
    locations.push_back(from);
    return false;
}

void NavigationGraph::CollectPaths(LocationNode* from, LocationNode* to,
                                   std::vector<std::unique_ptr<NavigationPath>>& paths)
{
    if (!m_incomingIndexed)
        IndexIncomingWays();
    const std::uint32_t search = NextSearch();

    // Only ways into locations that still reach the destination are walked:
    // found backwards over the open-or-locked ways, never through from
    // (already on every path). Each such way, by its source, with its index
    // in the source's list.
    m_usefulSources.clear();
    m_reachingQueue.assign(1, to);
    m_reachingMark[to->GetIndex()] = search;
    for (std::size_t front = 0; front < m_reachingQueue.size(); ++front)
    {
        const std::size_t target = m_reachingQueue[front]->GetIndex();
        for (std::size_t k = m_incomingStart[target]; k < m_incomingStart[target + 1]; ++k)
        {
            const IncomingWay& way = m_incoming[k];
            if (way.source->GetTransitions()[way.index]->IsDisabled())
                continue;
            const std::size_t source = way.source->GetIndex();
            if (m_usefulMark[source] != search)
            {
                m_usefulMark[source] = search;
                m_usefulWays[source].clear();
                m_usefulSources.push_back(source);
            }
            m_usefulWays[source].push_back(way.index);
            if (way.source != from && way.source != to && m_reachingMark[source] != search)
            {
                m_reachingMark[source] = search;
                m_reachingQueue.push_back(way.source);
            }
        }
    }
    for (const std::size_t source : m_usefulSources)
        std::sort(m_usefulWays[source].begin(), m_usefulWays[source].end());

    // The paths come out in the order a full enumeration makes them: the
    // first open successor of a location continues its path, every other
    // one starts a copy, and the copies are visited (and numbered) before
    // the first successor. A path's number is that of its copy.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<FoundPath>& found = m_foundPaths;
    std::vector<PathFrame>& stack = m_pathFrames;
    std::vector<LocationNode*>& route = m_route;
    found.clear();
    stack.clear();
    route.clear();
    std::size_t numbers = 1;
    std::size_t live = 1;
    std::size_t steps = 0;
    bool stopped = false;
    static const std::vector<std::size_t> kNoWays;

    const auto enter = [&](LocationNode* location, std::size_t number)
    {
        ++steps;
        route.push_back(location);
        m_onPath[location->GetIndex()] = 1;
        if (location == to)
        {
            std::unique_ptr<NavigationPath> path;
            if (m_sparePaths.empty())
                path = std::make_unique<NavigationPath>();
            else
            {
                path = std::move(m_sparePaths.back());
                m_sparePaths.pop_back();
            }
            path->GetLocations().assign(route.begin(), route.end());
            found.push_back({number, std::move(path)});
            route.pop_back();
            m_onPath[location->GetIndex()] = 0;
            return;
        }
        const auto& transitions = location->GetTransitions();
        std::size_t first = kNone;
        for (std::size_t i = 0; i < transitions.size(); ++i)
        {
            if (!transitions[i]->IsDisabled() &&
                m_onPath[transitions[i]->GetTarget()->GetIndex()] == 0)
            {
                first = i;
                break;
            }
        }
        stack.push_back({location, number, first, 0, false});
    };

    enter(from, 0);
    while (!stack.empty())
    {
        if (steps > kMaxPathSteps || live > kMaxPaths)
        {
            stopped = true;
            break;
        }
        PathFrame& frame = stack.back();
        const std::size_t at = frame.location->GetIndex();
        const std::vector<std::size_t>& indices =
            m_usefulMark[at] == search ? m_usefulWays[at] : kNoWays;
        const auto& transitions = frame.location->GetTransitions();
        LocationNode* target = nullptr;
        std::size_t number = frame.number;
        while (frame.next < indices.size() && target == nullptr)
        {
            const std::size_t index = indices[frame.next++];
            LocationNode* candidate = transitions[index]->GetTarget();
            if (index == frame.first || m_onPath[candidate->GetIndex()] != 0)
                continue;
            target = candidate;
            number = numbers++;
            ++live;
        }
        if (target == nullptr && !frame.firstDone && frame.first != kNone &&
            std::binary_search(indices.begin(), indices.end(), frame.first))
        {
            frame.firstDone = true;
            target = transitions[frame.first]->GetTarget();
        }
        if (target == nullptr)
        {
            // A path whose first successor leads nowhere ends here.
            if (frame.first == kNone || !frame.firstDone)
                --live;
            m_onPath[frame.location->GetIndex()] = 0;
            route.pop_back();
            stack.pop_back();
            continue;
        }
        enter(target, number);
    }
    // A stopped search leaves its route marked.
    for (const LocationNode* location : route)
        m_onPath[location->GetIndex()] = 0;
    if (stopped)
        QuestWarning(L"Hint system: Too many paths from '" + Wide(from->GetName()) + L"' to '" +
                     Wide(to->GetName()) + L"', the search keeps the first ones found");
    std::sort(found.begin(), found.end(),
              [](const FoundPath& left, const FoundPath& right)
              { return left.number < right.number; });
    for (FoundPath& path : found)
        paths.push_back(std::move(path.path));
    found.clear();
}

void NavigationGraph::ReturnPaths(std::vector<std::unique_ptr<NavigationPath>>& paths,
                                  std::size_t from)
{
    for (std::size_t i = from; i < paths.size() && m_sparePaths.size() < kMaxSparePaths; ++i)
        m_sparePaths.push_back(std::move(paths[i]));
    paths.resize(from);
}

void NavigationGraph::IndexIncomingWays()
{
    // Counted first, then each target's filled in the walk's order.
    m_incomingStart.assign(m_locations.size() + 1, 0);
    for (const auto& [name, location] : m_locations)
    {
        for (const auto& transition : location->GetTransitions())
            ++m_incomingStart[transition->GetTarget()->GetIndex() + 1];
    }
    for (std::size_t i = 1; i < m_incomingStart.size(); ++i)
        m_incomingStart[i] += m_incomingStart[i - 1];
    m_incoming.resize(m_incomingStart.back());
    std::vector<std::size_t> next(m_incomingStart.begin(), m_incomingStart.end() - 1);
    for (const auto& [name, location] : m_locations)
    {
        const auto& transitions = location->GetTransitions();
        for (std::size_t i = 0; i < transitions.size(); ++i)
            m_incoming[next[transitions[i]->GetTarget()->GetIndex()]++] = {location.get(), i};
    }
    m_incomingIndexed = true;
}

void NavigationGraph::FindReachable(LocationNode* from, std::vector<LocationNode*>& result)
{
    result.clear();
    const std::uint32_t search = NextSearch();
    m_reachingMark[from->GetIndex()] = search;
    std::vector<LocationNode*>& queue = result;
    queue.push_back(from);
    // The result is the queue itself: taken locations stay in it in order.
    for (std::size_t front = 0; front < queue.size(); ++front)
    {
        for (const auto& transition : queue[front]->GetTransitions())
        {
            LocationNode* target = transition->GetTarget();
            if (m_reachingMark[target->GetIndex()] == search || transition->IsLocked())
                continue;
            m_reachingMark[target->GetIndex()] = search;
            queue.push_back(target);
        }
    }
}

std::uint32_t NavigationGraph::NextSearch()
{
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
    for (LocationNode* location : m_locationsByIndex)
    {
        location->SetVisited(false);
        location->SetDistance(0.0f);
    }
}

void NavigationGraph::ResetDistances()
{
    for (LocationNode* location : m_locationsByIndex)
        location->SetDistance(0.0f);
}

} // namespace VovizUrozez
