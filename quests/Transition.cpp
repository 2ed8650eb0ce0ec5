/*
 * Holds one way between locations and works out its lock lazily. IsLocked and GetLockingQuest both
 * call UpdateLock, which recomputes only when QuestItem's solved-change counter differs from the
 * value stored with the last result.
 */
#include "quests/Transition.h"

#include <utility>

#include "quests/QuestItem.h"

namespace VovizUrozez
{

Transition::Transition(std::string layer, LocationNode* target,
                       std::vector<QuestItem*> conditionQuests, QuestItem* disableQuest,
                       bool wasteHint, float weight,
                       std::unique_ptr<GameTools::LogicalExpression> condition)
    : m_target(target), m_disableQuest(disableQuest), m_weight(weight), m_wasteHint(wasteHint),
      m_conditionQuests(std::move(conditionQuests)), m_condition(std::move(condition)),
      m_layer(std::move(layer))
{
}

Transition::~Transition() = default;

bool Transition::IsLocked()
{
    UpdateLock();
    return m_locked;
}

QuestItem* Transition::GetLockingQuest()
{
    UpdateLock();
    return m_lockingQuest;
}

void Transition::UpdateLock()
{
    // The expression reads nothing but the condition quests' flags: its
    // operands are their names, set only here.
    const std::uint64_t changes = QuestItem::GetSolvedChanges();
    // m_lockedKnown covers the first call, when the stored 0 could equal a counter that has not
    // moved yet.
    if (m_lockedKnown && m_lockedAt == changes)
        return;
    m_locked = false;
    m_lockingQuest = nullptr;
    for (QuestItem* quest : m_conditionQuests)
    {
        // The locking quest is the first unsolved one in list order, whatever the condition says.
        // With the condition "a or b", a unsolved and b solved, the way is unlocked yet names a.
        if (m_lockingQuest == nullptr && !quest->IsSolved())
            m_lockingQuest = quest;
        if (m_condition != nullptr)
            m_condition->SetOperand(quest->GetName(), quest->IsSolved() ? "1" : "0");
    }
    // Without a condition the way is never locked, though GetLockingQuest can still name an
    // unsolved quest.
    if (m_condition != nullptr)
        m_locked = !m_condition->Evaluate();
    m_lockedAt = changes;
    m_lockedKnown = true;
}

bool Transition::IsDisabled() const
{
    return m_disableQuest != nullptr && m_disableQuest->IsSolved();
}

} // namespace VovizUrozez
