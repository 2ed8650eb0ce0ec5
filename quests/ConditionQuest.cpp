/*
 * Builds a quest whose solved state follows a logical expression over scene variables. The
 * expression is parsed and checked once at construction, then bound and evaluated on each Update.
 */
#include "quests/ConditionQuest.h"

#include "quests/QuestLog.h"

namespace VovizUrozez
{

ConditionQuest::ConditionQuest(const std::string& name, const std::string& scene,
                               GameTools::XMLNode<char>& element,
                               SceneTools::SceneVariableManager& variables)
    : QuestItem(name, scene, element), m_variables(variables)
{
    const std::string text = RequireAttribute(element, "condition");
    // This quest type sets no layer of its own as a fallback, so a missing highlight layer aborts.
    if (GetHighlightLayer().empty())
        QuestAbort(L"Vudevu: Quest '" + Wide(name) + L"' has no layer to highlight!");
    m_condition = std::make_unique<GameTools::LogicalExpression>(text);
    if (m_condition->GetTokens().empty())
        QuestWarning(L"Hints: Quest '" + Wide(name) +
                     L"' has an empty condition, it stays unsolved");
    if (!m_condition->Check())
        QuestAbort(L"Error in expression: " + Wide(text));
}

void ConditionQuest::Update()
{
    m_condition->BindVariables(m_variables);
    // The flag is overwritten on every call, so the quest turns unsolved again when the condition
    // stops holding.
    SetSolved(m_condition->Evaluate());
}

} // namespace VovizUrozez
