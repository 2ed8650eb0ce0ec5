// The hidden-object search around the clicks: found items flying to the
// list, items found or given by scripts, the search's end and its reward on
// the way back, and the card-pairs game a location may offer instead.

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/SaveBatch.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/SaveNotice.h"
#include "game/ContentNames.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GroupTitle.h"
#include "game/logic/GroupsDisplayList.h"
#include "game/logic/HintRune.h"
#include "game/logic/HoAlternativeContext.h"
#include "game/logic/HoItemFly.h"
#include "game/logic/Inventory.h"
#include "game/logic/UI.h"
#include "game/minigames/HoCardPairs.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "quests/Group.h"
#include "quests/GroupManager.h"
#include "quests/HintSystem.h"
#include "quests/HoAlternativeMinigame.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"

using namespace ZephraEngine;

namespace TheGame
{

namespace
{

using Vars = GameLogicVariableManager;

// Where the cards fly when the earned group has no entry in the list.
constexpr Vector2 kScreenCentre{512.0f, 384.0f};

// A function-local static shared by every GameLogic, made on first use; it holds no maker until
// SetCardPairsMaker is called.
GameLogic::CardPairsMaker& CardPairsMakerSlot()
{
    static GameLogic::CardPairsMaker maker;
    return maker;
}

} // namespace

// Replaces the maker for every GameLogic at once.
void GameLogic::SetCardPairsMaker(CardPairsMaker maker)
{
    CardPairsMakerSlot() = std::move(maker);
}

const GameLogic::CardPairsMaker& GameLogic::GetCardPairsMaker()
{
    return CardPairsMakerSlot();
}

std::unique_ptr<VovizUrozez::HoAlternativeMinigame>
GameLogic::MakeCardPairs(const HoAlternativeContext& context)
{
    // Dereferences context.dataKeeper, so the context must carry one.
    return std::make_unique<HoCardPairs::Gameplay>(context.textTool, context.variables,
                                                   *context.dataKeeper, context.sounds,
                                                   context.parentWindow, context.levelEntry);
}

void GameLogic::SetCollectedMark(const std::string& sceneName, const std::string& path)
{
    // The variable is named "_collected-<scene>-<path>"; it is set to "1" only while empty, so a
    // value already written is kept.
    std::string& mark = m_variables->GetOrCreateVar("_collected-" + sceneName + "-" + path);
    if (mark.empty())
        mark = "1";
}

GameLogic::ItemLayer GameLogic::FindItemLayer(const VovizUrozez::Item& item) const
{
    // The first player whose layers hold the item's full layer name wins; an empty ItemLayer means
    // no scene has it.
    for (const auto& player : m_scenes->GetPlayers())
    {
        if (SceneTools::SceneLayer* layer =
                player->GetLayers().GetLayer("", item.GetLayerFullName());
            layer != nullptr)
            return {player.get(), layer};
    }
    return {};
}

GroupTitle* GameLogic::FindGroupTitle(const VovizUrozez::Group& group) const
{
    // Null when there is no interface or items list, as well as when the list has no title for the
    // group.
    if (m_ui == nullptr || m_ui->GetItemsList() == nullptr)
        return nullptr;
    return m_ui->GetItemsList()->FindTitle(group);
}

void GameLogic::GiveItemWithPopUp(const std::string& name)
{
    m_inventory->GiveItem(name);
    m_inventory->ShowGiveItemPopUp();
}

void GameLogic::UpdateItemFlies()
{
    // Each fly is updated once per call and removed as soon as it reports done, so one that ends
    // in this frame is dropped in this frame.
    std::erase_if(m_itemFlies,
                  [](const std::unique_ptr<HoItemFly>& fly)
                  {
                      fly->Update();
                      return fly->IsDone();
                  });
}

void GameLogic::CollectHiddenObjectByName(const std::string& name)
{
    if (m_groups == nullptr)
        return;
    VovizUrozez::Group* group = m_groups->FindGroupOfItem(name);
    VovizUrozez::Item* item = group != nullptr ? group->FindItem(name) : nullptr;
    // An unknown name or an item already found changes nothing.
    if (item == nullptr || item->IsFound())
        return;
    // Marked found before the layer is looked up, so it counts as found even when no scene holds
    // its layer.
    item->SetFound(true);
    if (const ItemLayer found = FindItemLayer(*item); found.layer != nullptr)
    {
        CollectHiddenObjectItem(*found.layer, *found.scene);
        return;
    }
    // No scene holds the layer: found all the same, without a fly.
    ClearRapidClicks();
    PlayClickSound(Content::kGoodClickSound);
    SetCollectedMark(m_place, item->GetLayerFullName());
}

void GameLogic::CheckHiddenObjectsDone()
{
    if (m_isHiddenObjectLocation)
    {
        // Runs once per visit: m_hiddenObjectsDone stops it after the last group is finished.
        if (m_hiddenObjectsDone || m_groups == nullptr || m_groups->CountUnfinishedGroups() > 0)
            return;
        m_hiddenObjectsDone = true;
        m_variables->SetVar("_hidden_completed-" + m_place, "1");
        if (std::string& all = m_variables->GetOrCreateVar("_all_items_collected_on-" + m_place);
            all.empty())
            all = "1";
        // A search that gives no item has no collect quest to solve.
        if (m_hintSystem != nullptr && !m_hiddenItemReward.empty())
            m_hintSystem->OnItemCollected(m_hiddenItemReward);
        // Written even when the search gives no item; the empty value then makes the hand-out
        // below return without giving anything.
        m_variables->SetVar("_item_name_after_hidden_completed", m_hiddenItemReward);
        // The name is kept with a hint too: the hand-out writes this
        // search's "0" under it, and a flag left by an earlier search is not
        // credited to this one.
        const bool noHint = m_variables->GetVar("_hint_used_on-" + m_place).empty();
        m_variables->SetVar("_achievement_no_hint_on_ho", noHint ? "1" : "");
        m_variables->SetVar("_achievement_no_hint_on_ho_name", m_place);
        return;
    }
    // The reward waits for the first location without a search.
    if (m_pendingReward == nullptr)
        m_pendingReward = &m_variables->GetOrCreateVar("_item_name_after_hidden_completed");
    std::string& reward = *m_pendingReward;
    if (reward.empty())
        return;
    const std::string item = std::move(reward);
    // A moved-from string is left unspecified, so it is cleared explicitly; otherwise the item
    // could be handed out again next frame.
    reward.clear();
    GiveItemWithPopUp(item);
    // Copied before the flags below are cleared.
    const std::string location = m_variables->GetVar("_achievement_no_hint_on_ho_name");
    std::string value = "0";
    if (!m_variables->GetVar("_achievement_no_hint_on_ho").empty())
    {
        // Goes through the report variables that ReceiveAchievements reads, with the search's
        // location as the key.
        m_variables->SetVar("_achievment_02", "1");
        m_variables->SetVar("_achievment_02_id", location);
        value = "1";
    }
    // "_no_hint_on_ho-<location>" ends up "1" or "0", and both flags are reset for the next
    // search.
    m_variables->SetVar("_no_hint_on_ho-" + location, value);
    m_variables->SetVar("_achievement_no_hint_on_ho", "");
    m_variables->SetVar("_achievement_no_hint_on_ho_name", "");
}

void GameLogic::GiveScriptItems()
{
    if (std::string& collect = Command(Vars::COLLECT_ITEM); !collect.empty()) [[unlikely]]
    {
        // Copied, so later calls that write the command variable do not change the name used
        // below.
        const std::string name = collect;
        if (m_inventory->FindItemNode(name) == nullptr)
            SceneTools::AbortScene(L"Cannot find item '" + NarrowToWide(name) + L"'");
        GiveItemWithPopUp(name);
        PlayClickSound(Content::kItemGivenSound);
        SetCollectedMark(m_place, name);
        if (m_hintSystem != nullptr)
            m_hintSystem->OnItemCollected(name);
        // The position goes with the item's command and is cleared along with it, though it is not
        // used here.
        Command(Vars::COLLECT_POSITION).clear();
        Command(Vars::COLLECT_ITEM).clear();
    }
    if (std::string& remove = Command(Vars::REMOVE_ITEM); !remove.empty()) [[unlikely]]
    {
        // A name the inventory does not hold is dropped without a message.
        if (m_inventory->FindItemNode(remove) != nullptr)
            m_inventory->RemoveItem(remove);
        Command(Vars::REMOVE_ITEM).clear();
    }
}

void GameLogic::CollectForCardPairs(VovizUrozez::Item& item)
{
    item.SetFound(true);
    const ItemLayer found = FindItemLayer(item);
    if (found.layer == nullptr)
        return;
    found.scene->PlayAnimationOnLayer("collect_item_ho_1", item.GetLayerFullName());
    // Marked under the player's own scene name, unlike CollectHiddenObjectByName, which uses
    // m_place.
    SetCollectedMark(SceneNameOf(*found.scene), item.GetLayerFullName());
}

std::int32_t GameLogic::CardPairsUnits() const
{
    // Dereferences the first unfinished group without a null check; StartCardPairs calls this only
    // after finding one. Three unfinished groups outside single-group mode give 3 units.
    if (m_groups->IsSingleGroupMode())
        return m_groups->FindFirstUnfinishedGroup()->CountRemainingItems();
    return static_cast<std::int32_t>(m_groups->CountUnfinishedGroups());
}

void GameLogic::StartCardPairs()
{
    std::string& active = Command(Vars::HO_ALTERNATIVE_MINIGAME_ACTIVE);
    if (m_groups == nullptr || m_groups->CountUnfinishedGroups() == 0)
    {
        MessageManager::instance->Write(L"Location '" + NarrowToWide(m_place) +
                                            L"': no items left for the card-pairs game",
                                        MESSAGE_INFORMATION);
        // Clearing the flag stops the start being retried every frame.
        active.clear();
        return;
    }
    const CardPairsMaker& maker = GetCardPairsMaker();
    if (!maker)
    {
        // The search stays playable by clicks.
        if (!m_cardPairsMissingLogged)
            MessageManager::instance->Write(L"Location '" + NarrowToWide(m_place) +
                                                L"': the program offers no card-pairs game",
                                            MESSAGE_ERROR);
        // The flag stays set, so the start is retried each frame, but the error is logged only
        // once.
        m_cardPairsMissingLogged = true;
        return;
    }
    HoAlternativeContext context;
    context.sounds = m_sounds;
    context.dataKeeper = m_dataKeeper;
    context.textTool = m_textTool;
    context.variables = m_variables;
    context.parentWindow = m_layerWindows[5].get();
    context.levelEntry = m_entry;
    m_cardPairs = maker(context);
    // A maker that returns null leaves the flag set, so the start is tried again next frame.
    if (m_cardPairs == nullptr)
        return;
    // The saved state is loaded before Start, so a resumed game continues where it was left.
    m_profile->GetCurrentGameplay().LoadHoAlternativeState(*m_cardPairs, m_place);
    m_cardPairs->Start(CardPairsUnits());
}

void GameLogic::FeedCardPairs()
{
    VovizUrozez::Group* group = nullptr;
    if (m_groups->IsSingleGroupMode())
    {
        group = m_groups->FindFirstUnfinishedGroup();
        if (group != nullptr)
        {
            for (const auto& item : group->GetItems())
            {
                if (!item->IsFound())
                {
                    // In single-group mode each earned unit collects one item, which matches
                    // CardPairsUnits counting items.
                    CollectForCardPairs(*item);
                    break;
                }
            }
        }
    }
    else
    {
        group = m_groups->PickRandomUnfinishedGroup();
        if (group != nullptr)
        {
            for (const auto& item : group->GetItems())
            {
                // Otherwise one earned unit collects every remaining item of a random unfinished
                // group.
                if (!item->IsFound())
                    CollectForCardPairs(*item);
            }
        }
    }
    // A full panel with nothing left to earn only ends the game.
    if (group != nullptr)
    {
        GroupTitle* title = FindGroupTitle(*group);
        m_cardPairs->OnItemCollected(title != nullptr ? title->GetCentre() : kScreenCentre);
        if (title != nullptr)
            title->StartPulse();
    }
    // Told only once nothing is left to collect, whether or not an item was collected in this
    // call.
    if (m_groups->CountUnfinishedGroups() == 0)
        m_cardPairs->OnAllItemsCollected();
}

void GameLogic::EndCardPairs()
{
    try
    {
        // A FileError is logged and the player is told, but the game is still closed below.
        std::unique_ptr<SaveBatch> batch = m_profile->OpenSaveBatch();
        m_profile->GetCurrentGameplay().SaveHoAlternativeState(*m_cardPairs, m_place);
        m_profile->CommitSaveBatch(std::move(batch));
    }
    catch (const FileError& error)
    {
        MessageManager::instance->Write(L"Location '" + NarrowToWide(m_place) +
                                            L"': card-pairs game not saved: " +
                                            ZephraEngine::SaveNotice::Describe(error),
                                        MESSAGE_ERROR);
        ZephraEngine::SaveNotice::NotSaved(error);
    }
    // Rings still closing in on the game's cards stay where it lay: a
    // window without a parent would be drawn over everything.
    if (m_ui != nullptr)
    {
        const ZephraEngine::GUIWindow* window = m_cardPairs->GetHintWindow();
        for (const auto& rune : m_ui->GetHintRunes())
            if (rune->GetWindow()->GetParent() == window)
                rune->GetWindow()->SetParent(m_layerWindows[5].get());
    }
    // Released before the flag is cleared, so UpdateCardPairs does not start a new game from the
    // old flag.
    m_cardPairs.reset();
    Command(Vars::HO_ALTERNATIVE_MINIGAME_ACTIVE).clear();
}

void GameLogic::UpdateCardPairs()
{
    // Updated before any check, with the pause flag that also covers an open diary or map.
    if (m_cardPairs != nullptr)
        m_cardPairs->Update(m_paused || IsDiaryOpen() || IsMapOpen());
    if (m_ui == nullptr || m_ui->GetItemsList() == nullptr)
        return;
    if (m_cardPairs == nullptr)
    {
        if (!Command(Vars::HO_ALTERNATIVE_MINIGAME_ACTIVE).empty() && !m_paused)
            StartCardPairs();
        return;
    }
    // An earned item is fed before the end is checked, so the last item is collected before the
    // game closes; ending waits while paused.
    if (m_cardPairs->IsItemEarned())
        FeedCardPairs();
    if (!m_paused && m_cardPairs->IsFinished())
        EndCardPairs();
}

} // namespace TheGame
