#include "quests/NavigationGraph.h"

#include <cstring>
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
        m_locations.emplace(name, std::make_unique<LocationNode>(name, mapLocation));
    }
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
    const auto found = m_locations.find(name);
    return found != m_locations.end() ? found->second.get() : nullptr;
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
    // A path under construction with the set of its locations, so "already
    // on the path" is a lookup, not a scan.
    struct Building
    {
        std::unique_ptr<NavigationPath> path;
        std::unordered_set<const LocationNode*> members;
        bool complete = false;
    };
    // One step of the recursive definition: extend path index with a
    // location; a copy step first copies the parent path, which stays
    // unchanged until all its copies are done.
    struct Step
    {
        LocationNode* location;
        std::size_t path;
        bool copy;
    };
    std::vector<Building> built;
    built.push_back({std::make_unique<NavigationPath>(), {}, false});
    std::vector<Step> stack{{from, 0, false}};
    std::size_t live = 1;
    std::size_t steps = 0;
    bool stopped = false;
    std::vector<LocationNode*> successors;
    while (!stack.empty())
    {
        if (++steps > kMaxPathSteps || live > kMaxPaths)
        {
            stopped = true;
            break;
        }
        Step step = stack.back();
        stack.pop_back();
        if (step.copy)
        {
            Building copy;
            copy.path = std::make_unique<NavigationPath>(*built[step.path].path);
            copy.members = built[step.path].members;
            built.push_back(std::move(copy));
            step.path = built.size() - 1;
            ++live;
        }
        Building& current = built[step.path];
        current.path->GetLocations().push_back(step.location);
        current.members.insert(step.location);
        if (step.location == to)
        {
            current.complete = true;
            continue;
        }
        successors.clear();
        for (const auto& transition : step.location->GetTransitions())
        {
            if (transition->IsDisabled() || current.members.count(transition->GetTarget()) != 0)
                continue;
            successors.push_back(transition->GetTarget());
        }
        if (successors.empty())
        {
            current.path.reset();
            current.members.clear();
            --live;
            continue;
        }
        // Popped in order: successors 2..n (each finished before the next
        // copy is made), then the first on the same path.
        stack.push_back({successors[0], step.path, false});
        for (std::size_t i = successors.size() - 1; i >= 1; --i)
            stack.push_back({successors[i], step.path, true});
    }
    if (stopped)
        QuestWarning(L"Hint system: Too many paths from '" + Wide(from->GetName()) + L"' to '" +
                     Wide(to->GetName()) + L"', the search keeps the first ones found");
    for (Building& building : built)
    {
        if (building.path != nullptr && building.complete)
            paths.push_back(std::move(building.path));
    }
}

void NavigationGraph::FindReachable(LocationNode* from, std::vector<LocationNode*>& result)
{
    result.clear();
    std::unordered_set<const LocationNode*> seen{from};
    std::vector<LocationNode*>& queue = result;
    queue.push_back(from);
    // The result is the queue itself: taken locations stay in it in order.
    for (std::size_t front = 0; front < queue.size(); ++front)
    {
        for (const auto& transition : queue[front]->GetTransitions())
        {
            LocationNode* target = transition->GetTarget();
            if (seen.count(target) != 0 || transition->IsLocked())
                continue;
            seen.insert(target);
            queue.push_back(target);
        }
    }
}

void NavigationGraph::ResetMarks()
{
    for (auto& [name, location] : m_locations)
    {
        location->SetVisited(false);
        location->SetDistance(0.0f);
    }
}

void NavigationGraph::ResetDistances()
{
    for (auto& [name, location] : m_locations)
        location->SetDistance(0.0f);
}

} // namespace VovizUrozez
