#pragma once

#include <memory>

#include "quests/LogicalExpression.h"
#include "quests/QuestItem.h"

namespace SceneTools
{
class SceneVariableManager;
}

namespace VovizUrozez
{

// Solved exactly while its condition over the gameplay's variables holds.
class ConditionQuest : public QuestItem
{
public:
    ConditionQuest(const std::string& name, const std::string& scene,
                   GameTools::XMLNode<char>& element, SceneTools::SceneVariableManager& variables);

    // Binds the condition and takes its value as the solved flag.
    void Update();

    GameTools::LogicalExpression& GetCondition() { return *m_condition; }

private:
    SceneTools::SceneVariableManager& m_variables;
    std::unique_ptr<GameTools::LogicalExpression> m_condition;
};

} // namespace VovizUrozez
