#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/StringHash.h"
#include "quests/QuestItem.h"
#include "tools/XMLNode.h"

namespace SceneTools
{
class SceneVariableManager;
}

namespace ZephraEngine
{
class FileBinary;
}

namespace VovizUrozez
{

class CollectInventoryItemQuest;
class ApplyInventoryItemQuest;
class ConditionQuest;
class DialogQuest;
class ClickQuest;
class CompleteMiniGameQuest;

// A gameplay's quests, their dependencies and the final quest.
class QuestGraph
{
public:
    // Quest names are written with one length byte (length + 1).
    static constexpr std::size_t kMaxQuestNameLength = 254;

    // Loads the quest file; content faults are fatal.
    QuestGraph(SceneTools::SceneVariableManager& variables, const std::string& path);
    virtual ~QuestGraph();

    QuestGraph(const QuestGraph&) = delete;
    QuestGraph& operator=(const QuestGraph&) = delete;

    // Condition quests take the value of their conditions.
    void UpdateAvailability();
    // Takes the counts the quests keep up to date as their flags change.
    void CountProgress();
    // 0..1 from the counters as the last recount or load left them.
    float GetProgress() const;
    bool HasActiveQuests(const std::string& scene) const;
    // The deepest quest along first unsolved dependencies, the chain walked
    // after the target; null for a solved target or an unknown name.
    QuestItem* CollectRequiredQuests(const std::string& target, std::vector<QuestItem*>& chain);
    // The same for a quest already found; null for null.
    QuestItem* CollectRequiredQuests(QuestItem* target, std::vector<QuestItem*>& chain);

    CollectInventoryItemQuest* FindCollectQuest(const std::string& item) const;
    ApplyInventoryItemQuest* FindApplyQuest(const std::string& item,
                                            const std::string& dropZone) const;
    DialogQuest* FindDialogQuest(const std::string& dialog) const;
    ClickQuest* FindClickQuest(const std::string& layer, const std::string& scene) const;
    CompleteMiniGameQuest* FindMiniGameQuest(const std::string& miniGame) const;
    QuestItem* GetQuest(const std::string& name) const;
    // Null for a scene without quests.
    const std::vector<QuestItem*>* GetSceneQuests(const std::string& scene) const;
    QuestItem* GetFinalQuest() const { return m_finalQuest; }
    const std::string& GetFinalQuestName() const { return m_finalQuestName; }
    const std::map<std::string, std::unique_ptr<QuestItem>, std::less<>>& GetQuests() const
    {
        return m_quests;
    }
    std::uint32_t GetCounted() const { return m_counted; }
    std::uint32_t GetSolvedCounted() const { return m_solvedCounted; }

    // The solved flags: count, N, then N records in name order.
    void SaveState(ZephraEngine::FileBinary& stream);
    // All or nothing: a short or damaged block throws FileError and leaves
    // the flags and the counter as they were.
    void LoadState(ZephraEngine::FileBinary& stream);

private:
    void Load(const std::string& path);
    QuestItem* CreateQuest(const std::string& scene, GameTools::XMLNode<char>& element,
                           const std::string& path);
    void LinkDependencies(QuestItem& quest, GameTools::XMLNode<char>& element);

    SceneTools::SceneVariableManager& m_variables;
    std::unique_ptr<GameTools::XMLNode<char>> m_document;
    std::string m_finalQuestName;
    QuestItem* m_finalQuest = nullptr;
    // Kept current by the quests, which die before it.
    QuestTally m_tally;
    std::map<std::string, std::unique_ptr<QuestItem>, std::less<>> m_quests;
    // The same quests by name for look-ups, keyed by the names m_quests holds.
    std::unordered_map<std::string_view, QuestItem*, ZephraEngine::StringHash, std::equal_to<>>
        m_questsByName;
    std::map<std::string, CollectInventoryItemQuest*, std::less<>> m_collectQuests;
    std::vector<ApplyInventoryItemQuest*> m_applyQuests;
    std::vector<ConditionQuest*> m_conditionQuests;
    std::vector<DialogQuest*> m_dialogQuests;
    std::vector<ClickQuest*> m_clickQuests;
    std::vector<CompleteMiniGameQuest*> m_miniGameQuests;
    // Only looked up: the map and the hints ask once per location.
    std::unordered_map<std::string, std::vector<QuestItem*>, ZephraEngine::StringHash,
                       std::equal_to<>>
        m_sceneQuests;
    // What the last recount (or a loaded state's solved count) left.
    std::uint32_t m_counted = 0;
    std::uint32_t m_solvedCounted = 0;
};

} // namespace VovizUrozez
