// The frame's hold on the inventory bar: which flags it gets from the rest of
// the visit this frame, its own frame, and the item in hand sent back when
// the bar can no longer take it.

#include "game/logic/GameLogic.h"
#include "game/logic/GameLogicVariableManager.h"
#include "game/logic/GiveItemPopUpWindow.h"
#include "game/logic/HintArrowsManager.h"
#include "game/logic/Inventory.h"
#include "game/logic/MiniGameDescription.h"
#include "game/logic/UI.h"
#include "quests/MiniGameBase.h"

namespace TheGame
{

void GameLogic::UpdateInventoryPanel()
{
    if (m_inventory == nullptr)
        return;
    using Vars = GameLogicVariableManager;
    Inventory& inventory = *m_inventory;
    const bool dialog = IsDialogActive();
    const bool stripes = !Command(Vars::SHOW_BLACK_STRIPES).empty();
    const bool openAsked = !Command(Vars::OPEN_INVENTORY).empty();
    const bool diaryOpen = IsDiaryOpen();
    const bool popUp = IsGiveItemPopUpShowing();
    // While a search runs the items list has the bar's place.
    const bool barInUse = !m_isHiddenObjectLocation || m_hiddenObjectsDone;
    if (barInUse)
    {
        const bool arrow = m_hintArrows != nullptr && m_hintArrows->IsShowing();
        if (dialog || stripes || diaryOpen || arrow || !inventory.IsVisible())
            inventory.Close();
        else if (openAsked)
            inventory.Open();
    }
    inventory.SetAcceptsInput(Command(Vars::LOCK_SCENE).empty() && !diaryOpen && !IsMapOpen() &&
                              !popUp);
    inventory.SetAutoOpen(barInUse && !dialog && !stripes && !diaryOpen && !IsItemInHand() &&
                          !popUp && !openAsked);
    inventory.GetPopUp().SetVisible(!m_paused && !diaryOpen);
    inventory.SetVisible(!m_isHiddenObjectLocation);
    const bool minigameActive = m_currentMinigame != nullptr && m_currentMinigame->IsActive();
    // And back only once the minigame's banner has gone from its place.
    const bool bannerOut = m_ui != nullptr && m_ui->GetDescription().GetPosition() < 1.0f;
    inventory.SetShown(!minigameActive && !bannerOut && Command(Vars::HIDE_UI).empty() && !dialog &&
                       !stripes);
    inventory.Update(m_paused || diaryOpen);
    if (m_paused || !inventory.IsVisible() || diaryOpen || IsMapOpen())
        inventory.ReturnItemInHand();
}

} // namespace TheGame
