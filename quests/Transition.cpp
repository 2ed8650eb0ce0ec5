#include "quests/Transition.h"

#include <utility>

#include "quests/QuestItem.h"

namespace VovizUrozez
{

Transition::Transition(std::string layer, LocationNode* target,
                       std::vector<QuestItem*> conditionQuests, QuestItem* disableQuest,
                       bool wasteHint, float weight,
                       std::unique_ptr<GameTools::LogicalExpression> condition)
    : m_layer(std::move(layer)), m_target(target), m_conditionQuests(std::move(conditionQuests)),
      m_disableQuest(disableQuest), m_wasteHint(wasteHint), m_weight(weight),
      m_condition(std::move(condition))
{
}

Transition::~Transition() = default;

bool Transition::IsLocked()
{
    if (m_condition == nullptr)
        return false;
    for (const QuestItem* quest : m_conditionQuests)
        m_condition->SetOperand(quest->GetName(), quest->IsSolved() ? "1" : "0");
    return !m_condition->Evaluate();
}

bool Transition::IsDisabled() const
{
    return m_disableQuest != nullptr && m_disableQuest->IsSolved();
}

} // namespace VovizUrozez
