#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quests/LogicalExpression.h"

namespace VovizUrozez
{

class LocationNode;
class QuestItem;

// One way from a location to another.
class Transition
{
public:
    // condition is the expression built from the quest names (may be null).
    Transition(std::string layer, LocationNode* target, std::vector<QuestItem*> conditionQuests,
               QuestItem* disableQuest, bool wasteHint, float weight,
               std::unique_ptr<GameTools::LogicalExpression> condition);
    virtual ~Transition();

    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    // Computed from the condition quests' solved flags at each call.
    bool IsLocked();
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
    std::string m_layer;
    LocationNode* m_target = nullptr;
    std::vector<QuestItem*> m_conditionQuests;
    QuestItem* m_disableQuest = nullptr;
    bool m_wasteHint = false;
    float m_weight = 0.5f;
    std::unique_ptr<GameTools::LogicalExpression> m_condition;
};

} // namespace VovizUrozez
