/*
 * Answers a hint request in up to three stages, each tried only when the one before found nothing:
 * the best open quest on the player's location, then the first way toward the nearest reachable
 * location with such a quest, then a depth-first search from the final quest through the quests
 * that lock the ways to what it requires. The quest graph and the navigation graph built on it are
 * owned here, and the search's frames and lists are members kept across hints. Item, applied-item
 * and mini-game events mark the matching quest solved and recount progress.
 */
#include "quests/HintSystem.h"

#include <vector>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "quests/ApplyInventoryItemQuest.h"
#include "quests/CollectInventoryItemQuest.h"
#include "quests/CompleteMiniGameQuest.h"
#include "quests/QuestLog.h"

namespace VovizUrozez
{

namespace
{

// Whether a log takes the lines: the search makes its information lines,
// a conversion of every name they hold, only then.
bool Logged()
{
    return ZephraEngine::MessageManager::instance != nullptr;
}

} // namespace

HintSystem::HintSystem(SceneTools::SceneVariableManager& variables,
                       const std::string& navigationPath, const std::string& questPath)
{
    // The navigation graph is built on the quest graph, so the quests are loaded first.
    m_quests = std::make_unique<QuestGraph>(variables, questPath);
    m_navigation = std::make_unique<NavigationGraph>(*m_quests, navigationPath);
    // A search meets one quest after another: their locations are looked up
    // here once rather than by name in every search.
    for (const auto& [name, quest] : m_quests->GetQuests())
        quest->SetLocation(m_navigation->GetLocation(quest->GetScene()));
}

HintSystem::~HintSystem()
{
    // The navigation graph was built on *m_quests, so it is released while the quests still exist.
    m_navigation.reset();
    m_quests.reset();
}

void HintSystem::GetHint(const std::string& location, HintResult& result)
{
    // An empty layer with wasteHint true is the answer left when the final quest is already
    // solved.
    result.layer.clear();
    result.wasteHint = true;
    // Availability is brought up to date before any stage reads whether a quest is open.
    m_quests->UpdateAvailability();
    QuestItem* final = m_quests->GetFinalQuest();
    if (final != nullptr && final->IsSolved())
        return;
    LocationNode* node = m_navigation->GetLocation(location);
    if (node == nullptr)
        QuestAbort(L"Hints: Cannot find src location ' " + Wide(location) + L"' in navigation.xml");
    if (FindQuestOnScene(*node, result))
        return;
    if (FindTransitionOnScene(*node, result))
        return;
    // Without a final quest there is no chain of required quests to follow.
    if (final != nullptr)
        FindRequiredQuest(m_quests->GetFinalQuestName(), *node, result);
}

bool HintSystem::FindQuestOnScene(LocationNode& location, HintResult& result)
{
    const std::vector<QuestItem*>* quests = m_quests->GetSceneQuests(location.GetName());
    if (quests == nullptr)
        return false;
    // Strict greater-than keeps the first of equal priorities: with priorities 2, 5, 5 in list
    // order, the second quest wins.
    const QuestItem* best = nullptr;
    for (const QuestItem* quest : *quests)
    {
        if (!quest->IsOpen() || quest->IsInactiveForCurrentSceneSearch())
            continue;
        if (best == nullptr || quest->GetPriority() > best->GetPriority())
            best = quest;
        if (Logged())
            QuestInfo(L"Found quest '" + Wide(quest->GetName()) + L"' with priority " +
                      ZephraEngine::FloatToWString(quest->GetPriority(), 6) + L" on scene '" +
                      Wide(location.GetName()) + L"'.");
    }
    if (best == nullptr)
        return false;
    best->GetHighlight(result);
    // Highlighting a quest on the current scene spends the charge, whatever GetHighlight wrote.
    result.wasteHint = true;
    return true;
}

bool HintSystem::FindTransitionOnScene(LocationNode& start, HintResult& result)
{
    // Breadth-first over open ways: the nearest location with a quest, the
    // first reached of equally near ones.
    m_navigation->FindReachable(&start, m_reached, m_distances);
    LocationNode* destination = nullptr;
    float nearest = 0.0f;
    // The loop starts past entry 0; each FindQuestOnScene call writes its highlight into result,
    // so result is reset after the loop and only the transition is kept.
    for (std::size_t i = 1; i < m_reached.size(); ++i)
    {
        if (FindQuestOnScene(*m_reached[i], result) &&
            (destination == nullptr || m_distances[i] < nearest))
        {
            destination = m_reached[i];
            nearest = m_distances[i];
        }
    }
    result.layer.clear();
    result.wasteHint = true;
    result.item.clear();
    if (destination == nullptr)
        return false;

    NavigationPath path;
    m_navigation->FindPath(path, &start, destination);
    const auto& locations = path.GetLocations();
    // locations[1] is taken as the first step after the start, so a path of fewer than two
    // locations has no step to point at.
    if (locations.size() < 2)
        QuestAbort(L"Hint system: Path from '" + Wide(start.GetName()) + L"' to '" +
                   Wide(destination->GetName()) + L"' is empty!");
    const Transition* first = start.FindTransitionTo(locations[1]);
    if (first == nullptr)
        QuestAbort(L"Hint system: Cannot find first nearest transition in path: " +
                   path.ToString());
    result.layer = first->GetLayer();
    // Pointing at a way toward a quest does not spend the charge.
    result.wasteHint = false;
    return true;
}

void HintSystem::FindRequiredQuest(const std::string& target, LocationNode& source,
                                   HintResult& result)
{
    // The lists start empty and are emptied, the marks undone, however the
    // search ends (an abort included).
    std::vector<SearchFrame>& stack = m_searchFrames;
    std::vector<std::uint32_t>& ways = m_searchWays;
    std::vector<NavigationGraph::WayPath>& paths = m_searchPaths;
    std::vector<QuestItem*>& added = m_searchMet;
    struct Clear
    {
        HintSystem& hints;
        ~Clear()
        {
            // Backwards: the next hint meets the first quests again first,
            // while they are still in the cache.
            for (auto quest = hints.m_searchMet.rbegin(); quest != hints.m_searchMet.rend();
                 ++quest)
                (*quest)->SetMetBySearch(false);
            hints.m_searchMet.clear();
            hints.m_searchWays.clear();
            hints.m_searchPaths.clear();
            hints.m_searchFrames.clear();
        }
    } clear{*this};
    // Counts every enter of this query, failed ones included, against kMaxRequiredSearches.
    std::size_t searches = 0;
    std::vector<QuestItem*>& chain = m_chain;
    const bool logged = Logged();

    // Unmarks the quests marked from index from on, so a quest met in an abandoned branch can be
    // met again by another.
    const auto forget = [&](std::size_t from)
    {
        for (std::size_t i = from; i < added.size(); ++i)
            added[i]->SetMetBySearch(false);
        added.resize(from);
    };
    // Starts a search for quest (named name); false when it ended at once.
    const auto enter = [&](QuestItem* quest, const std::string& name) -> bool
    {
        result.layer.clear();
        if (++searches > kMaxRequiredSearches)
        {
            QuestWarning(L"Hint system: Too many nested searches for the quests required by '" +
                         Wide(m_quests->GetFinalQuestName()) + L"', no hint is given");
            // An empty stack ends the main loop, so this warning is the query's last step.
            stack.clear();
            return false;
        }
        // A quest already marked by an open frame or its chain is not entered again, so a lock
        // needing itself cannot loop; the caller tries its next path.
        if (quest != nullptr && quest->IsMetBySearch())
            return false;
        // Fills chain and returns the required quest whose location this frame's paths lead to.
        QuestItem* required = m_quests->CollectRequiredQuests(quest, chain);
        if (required == nullptr)
            QuestAbort(L"Hint system: Cannot find last required quest for target '" + Wide(name) +
                       L"'!");
        SearchFrame frame;
        frame.target = &name;
        frame.required = required;
        // The frame records the sizes of the shared lists before its own additions, and leave cuts
        // them back to these.
        frame.ways = static_cast<std::uint32_t>(ways.size());
        frame.paths = static_cast<std::uint32_t>(paths.size());
        frame.next = frame.paths;
        frame.added = static_cast<std::uint32_t>(added.size());
        const auto meet = [&added](QuestItem* met)
        {
            if (met->IsMetBySearch())
                return;
            met->SetMetBySearch(true);
            added.push_back(met);
        };
        // The chain and the quest are marked now, so deeper frames skip them.
        for (QuestItem* link : chain)
            meet(link);
        meet(quest);

        LocationNode* destination = required->GetLocation();
        if (destination == nullptr)
            QuestAbort(L"Hints: Cannot find dst location ' " + Wide(required->GetScene()) +
                       L"' in navigation.xml");
        // Paths always start at the player's location, whatever quest the frame is for; the new
        // ones are appended to ways and paths.
        m_navigation->CollectWayPaths(source.GetIndex(), required->GetLocationIndex(), ways, paths);
        // Nothing appended means no path: the marks just made are undone and the caller goes on
        // without this frame.
        if (paths.size() == frame.paths)
        {
            QuestInfo(L"Can't find path to '" + Wide(required->GetScene()) + L"' from '" +
                      Wide(source.GetName()) + L"'");
            forget(frame.added);
            return false;
        }
        stack.push_back(frame);
        return true;
    };
    const auto leave = [&]
    {
        forget(stack.back().added);
        ways.resize(stack.back().ways);
        paths.resize(stack.back().paths);
        stack.pop_back();
    };

    // A failed first enter leaves result with an empty layer.
    if (!enter(m_quests->GetQuest(target), target))
        return;
    // For example, the final quest needs R beyond the way from S to A, locked by quest Q: the
    // frame for Q finds an open path from S to B, where the quest Q requires lies, and that path's
    // first transition layer is the answer.
    while (!stack.empty())
    {
        SearchFrame& frame = stack.back();
        // The frame on top owns the paths to the end of the list.
        if (frame.next == paths.size())
        {
            QuestWarning(L"Hint system: Quest '" + Wide(*frame.target) +
                         L"' is unreachable from current location!");
            leave();
            continue;
        }
        // Copied, not referenced: enter below may append to paths and move their storage.
        const NavigationGraph::WayPath path = paths[frame.next++];
        // kNoWay when no way of the path is locked.
        const std::uint32_t locked = m_navigation->FindLockedWay(ways, path);
        if (logged)
            QuestInfo(L"In order to solve '" + Wide(*frame.target) + L"' required '" +
                      Wide(frame.required->GetName()) + L"' at '" +
                      Wide(frame.required->GetScene()) + L"'. Path: " +
                      m_navigation->PathText(source, ways, path));
        if (locked == NavigationGraph::kNoWay)
        {
            if (path.begin == path.end)
            {
                // The required quest is on this very location: no way to
                // point at.
                result.layer.clear();
                leave();
                continue;
            }
            const Transition& first = m_navigation->GetTransition(ways[path.begin]);
            result.layer = first.GetLayer();
            // The transition's own flag decides whether this hint spends the charge.
            result.wasteHint = first.GetWasteHint();
            // An answer found at any depth is the answer of every frame.
            if (!result.layer.empty())
                return;
            // A first transition with no layer gives no answer, and the frame is left with its
            // other paths untried.
            leave();
            continue;
        }
        QuestItem* lockedBy = m_navigation->GetLockingQuest(locked);
        if (lockedBy == nullptr)
        {
            // Locked by a negation of solved quests: nothing to solve here.
            if (logged)
                QuestInfo(L"... but transition to '" +
                          Wide(m_navigation->GetTransition(locked).GetTarget()->GetName()) +
                          L"' is locked");
            continue;
        }
        if (logged)
            QuestInfo(L"... but transition to '" +
                      Wide(m_navigation->GetTransition(locked).GetTarget()->GetName()) +
                      L"' is locked by '" + Wide(lockedBy->GetName()) + L"'");
        // A failed enter leaves the stack as it was, so the loop goes on with this frame's next
        // path; past kMaxRequiredSearches the stack is emptied and the loop ends with no hint.
        enter(lockedBy, lockedBy->GetName());
    }
}

// Progress is recounted after every solve, from any of the three events.
void HintSystem::Solve(QuestItem* quest)
{
    quest->SetSolved(true);
    m_quests->CountProgress();
}

void HintSystem::OnItemCollected(const std::string& item)
{
    QuestItem* quest = m_quests->FindCollectQuest(item);
    // An event with no matching quest is reported and solves nothing.
    if (quest == nullptr)
    {
        QuestError(L"Vudevu: Can't find quest for collect item '" + Wide(item) + L"'!");
        return;
    }
    Solve(quest);
}

void HintSystem::OnItemApplied(const std::string& item, const std::string& dropZone)
{
    QuestItem* quest = m_quests->FindApplyQuest(item, dropZone);
    if (quest == nullptr)
    {
        QuestError(L"Vudevu: Cant find quest for applying item '" + Wide(item) +
                   L"' on drop_zone '" + Wide(dropZone) + L"'!");
        return;
    }
    Solve(quest);
}

void HintSystem::OnMiniGameCompleted(const std::string& miniGame)
{
    QuestItem* quest = m_quests->FindMiniGameQuest(miniGame);
    if (quest == nullptr)
    {
        QuestError(L"Vudevu: Cant find quest for complete mini game with name '" + Wide(miniGame) +
                   L"'!");
        return;
    }
    Solve(quest);
}

} // namespace VovizUrozez
