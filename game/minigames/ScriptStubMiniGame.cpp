/*
 * Completes the minigame once the game variable named by the entry's attribute holds any text, and
 * on completion, skipped or not, sets that variable to "1".
 */
#include "game/minigames/ScriptStubMiniGame.h"

#include "quests/QuestLog.h"
#include "scenes/SceneVariableManager.h"
#include "tools/XMLNode.h"

namespace TheGame::ScriptStubMiniGame
{

Gameplay::Gameplay(const VovizUrozez::MiniGameContext& context) : MiniGameBase(context)
{
    VovizUrozez::QuestInfo(L"SCRIPT STUB TEST");
    const char* name = GetContext().node->GetAttribute(kVariableAttribute);
    // Without it the minigame could never be solved.
    if (name == nullptr)
        VovizUrozez::QuestAbort(L"Mini game '" + VovizUrozez::Wide(GetName()) + L"' has no '" +
                                VovizUrozez::Wide(kVariableAttribute) + L"' attribute!");
    // The variable's address is kept for the minigame's life, and Update polls it each frame.
    m_completeVariable = &GetContext().variables->GetOrCreateVar(name);
}

void Gameplay::Update(bool /*inputBlocked*/)
{
    // IsCompleted prevents a second completion, since the variable stays non-empty afterwards.
    if (!IsCompleted() && !m_completeVariable->empty())
        Complete(false);
}

void Gameplay::Complete(bool skipped)
{
    MiniGameBase::Complete(skipped);
    SetActive(false);
    *m_completeVariable = "1";
}

} // namespace TheGame::ScriptStubMiniGame
