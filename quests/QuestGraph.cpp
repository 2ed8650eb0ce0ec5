/*
 * Builds the quest graph from an XML file and answers look-ups and hint walks over it, and saves
 * and loads the solved flags. The root names the final quest, its element children are scenes, and
 * their element children are quests. Loading runs in two passes: every quest is created and
 * indexed first, so dependency lists may then name quests in any order. Each quest joins the
 * graph's tally, which keeps the counted and solved counts current as flags change; CountProgress
 * copies them into the counters that GetProgress and SaveState use.
 */
#include "quests/QuestGraph.h"

#include <cstring>
#include <unordered_set>
#include <utility>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "quests/ApplyInventoryItemQuest.h"
#include "quests/ClickQuest.h"
#include "quests/CollectInventoryItemQuest.h"
#include "quests/CompleteMiniGameQuest.h"
#include "quests/ConditionQuest.h"
#include "quests/DialogQuest.h"
#include "quests/QuestLog.h"
#include "tools/XMLParser.h"

using GameTools::XMLNode;

namespace VovizUrozez
{

namespace
{

// Text runs come out of the parser as nodes without a name.
bool IsElement(const XMLNode<char>& node)
{
    // A null name and an empty name both mark a text run.
    return node.GetName() != nullptr && node.GetName()[0] != '\0';
}

} // namespace

QuestGraph::QuestGraph(SceneTools::SceneVariableManager& variables, const std::string& path)
    : m_variables(variables)
{
    // Loading runs inside the constructor, so a content fault throws FatalError out of
    // construction through QuestAbort.
    Load(path);
}

QuestGraph::~QuestGraph() = default;

void QuestGraph::Load(const std::string& path)
{
    // A FileError from parsing becomes a fatal abort carrying the error's own text.
    try
    {
        GameTools::XMLParser parser;
        parser.ParseFile(path, m_document);
    }
    catch (const ZephraEngine::FileError& error)
    {
        QuestAbort(error.GetMessageText());
    }
    // A missing document or final_quest attribute is fatal, while a final quest name that matches
    // no quest only logs an error further down.
    if (m_document == nullptr || !m_document->HasAttribute("final_quest"))
        QuestAbort(L"final_quest attribute not found in " + Wide(path));
    m_document->ReadStringAttribute("final_quest", m_finalQuestName);

    // Elements of an unknown type are left out of the second pass too.
    std::vector<std::pair<XMLNode<char>*, QuestItem*>> created;
    // First pass: the scene element's name becomes the quest's scene, and the quest element's name
    // becomes the quest's name.
    for (const auto* sceneRecord : m_document->GetChildren())
    {
        XMLNode<char>& scene = *sceneRecord->node;
        if (!IsElement(scene))
            continue;
        for (const auto* questRecord : scene.GetChildren())
        {
            XMLNode<char>& element = *questRecord->node;
            if (!IsElement(element))
                continue;
            if (!element.HasAttribute("type"))
                QuestAbort(L"type attribute not found in " + Wide(path));
            // CreateQuest returns null for an unknown type, which only logs an error, so that
            // element stays out of the second pass.
            if (QuestItem* quest = CreateQuest(scene.GetName(), element, path))
                created.emplace_back(&element, quest);
        }
    }
    // Runs only after every quest exists, so a dependency may name a quest declared later in the
    // file or in another scene.
    for (const auto& [element, quest] : created)
        LinkDependencies(*quest, *element);

    // May stay null after the error below; GetProgress then works from the counters alone.
    m_finalQuest = GetQuest(m_finalQuestName);
    if (m_finalQuest == nullptr)
        QuestError(L"Hint system: Final quest '" + Wide(m_finalQuestName) + L"' not found in " +
                   Wide(path) + L"!");
}

QuestItem* QuestGraph::CreateQuest(const std::string& scene, XMLNode<char>& element,
                                   const std::string& path)
{
    const std::string name = element.GetName();
    // Names must be unique across all scenes, and a duplicate aborts before any of its kind is
    // built.
    if (m_quests.find(name) != m_quests.end())
        QuestAbort(L"Hint system: Quest '" + Wide(name) + L"' already exist!");
    // Longer names could not be written back to the state file.
    if (name.size() > kMaxQuestNameLength)
        QuestAbort(L"Hint system: Quest name '" + Wide(name) + L"' in " + Wide(path) +
                   L" is longer than 254 bytes!");
    std::string type;
    element.ReadStringAttribute("type", type);

    std::unique_ptr<QuestItem> quest;
    // The type string picks the kind, and each kind also goes into its own list or map, in file
    // order, for the Find methods.
    if (type == "inventory_item")
    {
        auto collect = std::make_unique<CollectInventoryItemQuest>(name, scene, element);
        // The collect map is keyed by item, so at most one collect quest exists per item and
        // FindCollectQuest can return it directly.
        if (m_collectQuests.find(collect->GetItem()) != m_collectQuests.end())
            QuestAbort(L"Hint system: Get inventory item quest with item '" +
                       Wide(collect->GetItem()) + L"' is already exist!");
        m_collectQuests.emplace(collect->GetItem(), collect.get());
        quest = std::move(collect);
    }
    else if (type == "apply_item")
    {
        auto apply = std::make_unique<ApplyInventoryItemQuest>(name, scene, element);
        m_applyQuests.push_back(apply.get());
        quest = std::move(apply);
    }
    else if (type == "dialog")
    {
        auto dialog = std::make_unique<DialogQuest>(name, scene, element);
        m_dialogQuests.push_back(dialog.get());
        quest = std::move(dialog);
    }
    else if (type == "condition")
    {
        auto condition = std::make_unique<ConditionQuest>(name, scene, element, m_variables);
        m_conditionQuests.push_back(condition.get());
        quest = std::move(condition);
    }
    else if (type == "click")
    {
        auto click = std::make_unique<ClickQuest>(name, scene, element);
        m_clickQuests.push_back(click.get());
        quest = std::move(click);
    }
    else if (type == "complete_mini_game")
    {
        auto miniGame = std::make_unique<CompleteMiniGameQuest>(name, scene, element);
        m_miniGameQuests.push_back(miniGame.get());
        quest = std::move(miniGame);
    }
    else
    {
        QuestError(L"Hints: Unknown quest type '" + Wide(type) + L"'!");
        return nullptr;
    }
    // The raw pointer is taken before ownership moves into m_quests, and the quest joins the tally
    // first so that counted includes it.
    QuestItem* raw = quest.get();
    raw->JoinTally(m_tally);
    m_sceneQuests[scene].push_back(raw);
    const auto added = m_quests.emplace(name, std::move(quest)).first;
    // The view key points into the std::map's key string, whose node never moves, so the view
    // stays valid for the graph's life.
    m_questsByName.emplace(added->first, raw);
    return raw;
}

void QuestGraph::LinkDependencies(QuestItem& quest, XMLNode<char>& element)
{
    XMLNode<char>* list = nullptr;
    for (const auto* record : element.GetChildren())
    {
        // Only children named "dependency" are considered; the first becomes the list, and each
        // later one logs a warning.
        if (std::strcmp(record->node->GetName(), "dependency") != 0)
            continue;
        if (list == nullptr)
            list = record->node;
        else
            QuestWarning(L"Hint system: Quest '" + Wide(quest.GetName()) +
                         L"' has more than one dependency list, only the first is used");
    }
    if (list == nullptr)
        return;
    std::unordered_set<const QuestItem*> listed;
    // Each element child of the list names one parent. An unknown name is fatal, and so is a
    // repeat: a list of a, b, a aborts at the second a.
    for (const auto* record : list->GetChildren())
    {
        if (!IsElement(*record->node))
            continue;
        const std::string name = record->node->GetName();
        QuestItem* dependency = GetQuest(name);
        if (dependency == nullptr)
            QuestAbort(L"Hint system: Can't find '" + Wide(name) +
                       L"' quest to set dependency for '" + Wide(quest.GetName()) + L"'!");
        if (!listed.insert(dependency).second)
            QuestAbort(L"Hint system: Parent quest '" + Wide(name) + L"' for '" +
                       Wide(quest.GetName()) + L"is already exist!");
        quest.AddDependency(dependency);
    }
}

void QuestGraph::UpdateAvailability()
{
    // Only condition quests are updated here; the other kinds change only when their own events
    // set their flags.
    for (ConditionQuest* quest : m_conditionQuests)
        quest->Update();
}

void QuestGraph::CountProgress()
{
    // The tally is kept up to date by JoinTally and SetSolved, so this only takes a snapshot, with
    // no walk over the quests.
    m_counted = m_tally.counted;
    m_solvedCounted = m_tally.solved;
}

float QuestGraph::GetProgress() const
{
    // A solved final quest reads as complete whatever the counters say, and a graph with nothing
    // counted reads 0.
    if (m_finalQuest != nullptr && m_finalQuest->IsSolved())
        return 1.0f;
    if (m_counted == 0)
        return 0.0f;
    const float progress = static_cast<float>(m_solvedCounted) / static_cast<float>(m_counted);
    // Close enough counts as done: 99 of 100 solved gives 0.99, which reads as 1, while 98 of 100
    // stays 0.98.
    return progress >= 0.99f ? 1.0f : progress;
}

bool QuestGraph::HasActiveQuests(const std::string& scene) const
{
    const std::vector<QuestItem*>* quests = GetSceneQuests(scene);
    if (quests == nullptr)
        return false;
    for (const QuestItem* quest : *quests)
    {
        if (quest->IsOpen())
            return true;
    }
    return false;
}

QuestItem* QuestGraph::CollectRequiredQuests(const std::string& target,
                                             std::vector<QuestItem*>& chain)
{
    // An unknown name gives null here, and the other overload then returns null with an empty
    // chain.
    return CollectRequiredQuests(GetQuest(target), chain);
}

QuestItem* QuestGraph::CollectRequiredQuests(QuestItem* target, std::vector<QuestItem*>& chain)
{
    // The chain is emptied first, so it is empty on every null return.
    chain.clear();
    QuestItem* quest = target;
    if (quest == nullptr)
        return nullptr;
    // Marks are cleared along the walk only: the hint search calls this once
    // per nested search, and clearing every quest made that quadratic.
    const auto clear = [&chain, target]
    {
        target->SetVisited(false);
        for (QuestItem* link : chain)
            link->SetVisited(false);
    };
    // Each step moves to the first dependency that is neither visited nor solved. For example, if
    // T depends on solved A and on B, B depends on C, and C has no unsolved dependency, the chain
    // is B, C and C is returned. Visited marks stop a cycle from being walked again.
    while (true)
    {
        quest->SetVisited(true);
        // Every quest after the first step was chosen unsolved, so only a solved target ends the
        // walk here.
        if (quest->IsSolved())
        {
            clear();
            return nullptr;
        }
        QuestItem* next = nullptr;
        for (QuestItem* dependency : quest->GetDependencies())
        {
            if (!dependency->IsVisited() && !dependency->IsSolved())
            {
                next = dependency;
                break;
            }
        }
        if (next == nullptr)
        {
            clear();
            return quest;
        }
        chain.push_back(next);
        quest = next;
    }
}

CollectInventoryItemQuest* QuestGraph::FindCollectQuest(const std::string& item) const
{
    const auto found = m_collectQuests.find(item);
    return found != m_collectQuests.end() ? found->second : nullptr;
}

ApplyInventoryItemQuest* QuestGraph::FindApplyQuest(const std::string& item,
                                                    const std::string& dropZone) const
{
    // This is a linear scan in file order, and the first quest matching both item and drop zone
    // wins.
    for (ApplyInventoryItemQuest* quest : m_applyQuests)
    {
        if (quest->GetItem() == item && quest->GetDropZone() == dropZone)
            return quest;
    }
    return nullptr;
}

DialogQuest* QuestGraph::FindDialogQuest(const std::string& dialog) const
{
    for (DialogQuest* quest : m_dialogQuests)
    {
        if (quest->GetDialog() == dialog)
            return quest;
    }
    return nullptr;
}

ClickQuest* QuestGraph::FindClickQuest(const std::string& layer, const std::string& scene) const
{
    for (ClickQuest* quest : m_clickQuests)
    {
        // The scene is matched as well, so the same layer name may belong to a quest in each
        // scene.
        if (quest->GetClickLayer() == layer && quest->GetScene() == scene)
            return quest;
    }
    return nullptr;
}

CompleteMiniGameQuest* QuestGraph::FindMiniGameQuest(const std::string& miniGame) const
{
    for (CompleteMiniGameQuest* quest : m_miniGameQuests)
    {
        if (quest->GetMiniGame() == miniGame)
            return quest;
    }
    return nullptr;
}

QuestItem* QuestGraph::GetQuest(const std::string& name) const
{
    const auto found = m_questsByName.find(name);
    return found != m_questsByName.end() ? found->second : nullptr;
}

const std::vector<QuestItem*>* QuestGraph::GetSceneQuests(const std::string& scene) const
{
    const auto found = m_sceneQuests.find(scene);
    return found != m_sceneQuests.end() ? &found->second : nullptr;
}

void QuestGraph::SaveState(ZephraEngine::FileBinary& stream)
{
    // The counters are recounted first, so the stored solved count matches the flags being
    // written.
    CountProgress();
    stream.WriteInt32(static_cast<std::int32_t>(m_solvedCounted));
    stream.WriteUInt32(static_cast<std::uint32_t>(m_quests.size()));
    for (const auto& [name, quest] : m_quests)
    {
        stream.WriteString(name);
        stream.WriteBool(quest->IsSolved());
    }
}

void QuestGraph::LoadState(ZephraEngine::FileBinary& stream)
{
    const std::int32_t solvedCounted = stream.ReadInt32();
    const std::uint32_t count = stream.ReadUInt32();
    // The smallest record is an empty name's length byte and its flag.
    ZephraEngine::CheckRecordCount(stream, count, 2);
    // Everything is read before anything is applied: half of a set of
    // flags breaks the dependencies between them.
    std::vector<std::pair<QuestItem*, bool>> records;
    records.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::string name = stream.ReadString();
        // The flag is read as one byte, and any nonzero value means solved.
        const bool solved = stream.ReadUInt8() != 0;
        if (QuestItem* quest = GetQuest(name))
            records.emplace_back(quest, solved);
    }
    // The stored count is taken as it is, not recounted from the flags, and m_counted is left
    // unchanged.
    m_solvedCounted = static_cast<std::uint32_t>(solvedCounted);
    for (const auto& [quest, solved] : records)
        quest->SetSolved(solved);
}

} // namespace VovizUrozez
