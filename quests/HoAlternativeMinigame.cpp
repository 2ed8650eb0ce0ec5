/*
 * Holds the services a game played in place of a hidden-object search needs and gives that game's
 * defaults: it logs its creation and deletion, reports no hint areas, never finishes or earns an
 * item, and ignores every event and state.
 */
#include "quests/HoAlternativeMinigame.h"

#include "quests/HoAlternativeMinigameState.h"
#include "quests/QuestLog.h"

namespace VovizUrozez
{

HoAlternativeMinigame::HoAlternativeMinigame(GUITools::GUITextTool* textTool,
                                             SceneTools::SceneVariableManager* variables,
                                             GameTools::DataKeeper* gameData,
                                             GameTools::SoundCatalogue* sounds,
                                             ZephraEngine::GUIWindow* parentWindow)
    : m_gameData(gameData), m_textTool(textTool), m_variables(variables), m_sounds(sounds),
      m_parentWindow(parentWindow)
{
    QuestInfo(L"HoAlternativeMinigame");
}

HoAlternativeMinigame::~HoAlternativeMinigame()
{
    QuestInfo(L"~HoAlternativeMinigame");
}

// Input blocking is ignored, as the base has nothing to update.
void HoAlternativeMinigame::Update(bool /*inputBlocked*/) {}

void HoAlternativeMinigame::GetHintAreas(std::vector<HintArea>& /*areas*/) {}

ZephraEngine::GUIWindow* HoAlternativeMinigame::GetHintWindow() const
{
    return m_parentWindow;
}

bool HoAlternativeMinigame::IsFinished()
{
    return false;
}

bool HoAlternativeMinigame::IsItemEarned()
{
    return false;
}

void HoAlternativeMinigame::OnItemCollected(const ZephraEngine::Vector2& /*position*/) {}

void HoAlternativeMinigame::Start(std::int32_t /*itemCount*/) {}

void HoAlternativeMinigame::OnAllItemsCollected() {}

std::unique_ptr<HoAlternativeMinigameState> HoAlternativeMinigame::CreateState() const
{
    // Only an empty base state; a derived game returns its own class so that its Save and Load
    // reach its data.
    return std::make_unique<HoAlternativeMinigameState>();
}

// The base copies nothing either way, as its state holds nothing.
void HoAlternativeMinigame::GetState(HoAlternativeMinigameState& /*state*/) const {}

void HoAlternativeMinigame::SetState(const HoAlternativeMinigameState& /*state*/) {}

} // namespace VovizUrozez
