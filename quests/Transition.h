#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quests/LogicalExpression.h"

namespace VovizUrozez
{

class LocationNode;
class QuestItem;

// One way from a location to another. Aligned so that what a search reads
// of every way it meets lies in one cache line: a hint walks thousands.
class alignas(64) Transition
{
public:
    // condition is the expression built from the quest names (may be null).
    Transition(std::string layer, LocationNode* target, std::vector<QuestItem*> conditionQuests,
               QuestItem* disableQuest, bool wasteHint, float weight,
               std::unique_ptr<GameTools::LogicalExpression> condition);
    virtual ~Transition();

    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    // From the condition quests' solved flags, kept until any quest's flag
    // changes.
    bool IsLocked();
    // The first condition quest not solved, or null; kept like the lock.
    QuestItem* GetLockingQuest();
    // The disable quest exists and is solved.
    bool IsDisabled() const;

    const std::string& GetLayer() const { return m_layer; }
    LocationNode* GetTarget() const { return m_target; }
    const std::vector<QuestItem*>& GetConditionQuests() const { return m_conditionQuests; }
    QuestItem* GetDisableQuest() const { return m_disableQuest; }
    bool GetWasteHint() const { return m_wasteHint; }
    float GetWeight() const { return m_weight; }
    GameTools::LogicalExpression* GetCondition() const { return m_condition.get(); }

private:
    // Evaluates the condition unless no quest's flag changed since.
    void UpdateLock();

    // What a search reads of every way comes first.
    LocationNode* m_target = nullptr;
    std::uint64_t m_lockedAt = 0;
    QuestItem* m_disableQuest = nullptr;
    QuestItem* m_lockingQuest = nullptr;
    float m_weight = 0.5f;
    bool m_lockedKnown = false;
    bool m_locked = false;
    bool m_wasteHint = false;
    std::vector<QuestItem*> m_conditionQuests;
    std::unique_ptr<GameTools::LogicalExpression> m_condition;
    std::string m_layer;
};

} // namespace VovizUrozez
