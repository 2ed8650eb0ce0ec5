// Clicks on the scene that takes them: a hidden object found or missed, an
// item picked up, a comment, a close-up, the item in hand used on a drop
// zone, and the layer's own travel or script; then what the inventory does
// with the item in hand.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/platform/Controls.h"
#include "game/ContentNames.h"
#include "game/logic/CommentBox.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GameLogicVariableManager.h"
#include "game/logic/GroupsDisplayList.h"
#include "game/logic/HoItemFly.h"
#include "game/logic/Inventory.h"
#include "game/logic/UI.h"
#include "game/shell/GUIGameCursor.h"
#include "quests/ClickQuest.h"
#include "quests/CommentManager.h"
#include "quests/DropZone.h"
#include "quests/Group.h"
#include "quests/GroupManager.h"
#include "quests/HintSystem.h"
#include "quests/InventoryItem.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "quests/InventorySlotBase.h"
#include "quests/QuestGraph.h"
#include "quests/RapidClickManager.h"
#include "quests/SubscreenManager.h"
#include "quests/WrongClickCrosses.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneScriptManager.h"
#include "scenes/SceneVariableManager.h"
#include "tools/GUITextTool.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"

namespace TheGame
{

namespace
{

using Vars = GameLogicVariableManager;

// Every comment box call in this file passes this as its second argument.
constexpr float kCommentSeconds = 3.0f;
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
// ClickWithItem appends "<item>/<zone>" for a zone's own comments, or "default" for the fallback.
constexpr const char* kMisuseComments = "gameplay/comments/item_misuse/";

// The value starts empty, so an attribute the read does not fill comes back as an empty string,
// and callers treat that as absent.
std::string Attribute(GameTools::XMLNode<char>& node, const char* name)
{
    std::string value;
    node.ReadStringAttribute(name, value);
    return value;
}

} // namespace

// Each '/' in the path becomes three underscores after the prefix. For example, prefix "ON_CLICK_"
// with path "room/door" gives "ON_CLICK_room___door". The same scheme names both the click scripts
// and the use scripts.
std::string ScriptFunctionName(std::string_view prefix, std::string_view path)
{
    std::string name(prefix);
    name.reserve(prefix.size() + path.size());
    for (const char c : path)
    {
        if (c == '/')
            name += "___";
        else
            name += c;
    }
    return name;
}

// A nonempty subscreen name for the scene wins; otherwise, or without a subscreen manager, the
// location name m_place is used.
std::string GameLogic::SceneNameOf(const SceneTools::ScenePlayer& scene) const
{
    if (m_subscreens != nullptr)
    {
        std::string name = m_subscreens->GetSubscreenName(scene);
        if (!name.empty())
            return name;
    }
    return m_place;
}

// The key joins scene name and layer path. Scene "attic" with layer path "items/key" gives
// "_collected-attic-items/key".
void GameLogic::SetCollectedMark(const std::string& sceneName, const SceneTools::SceneLayer& layer)
{
    // A mark a script set already is kept.
    std::string& mark =
        m_variables->GetOrCreateVar("_collected-" + sceneName + "-" + layer.GetPath());
    if (mark.empty())
        mark = "1";
}

// A successful pick restarts the miss count, so earlier misses cannot add up to a rapid-click
// penalty.
void GameLogic::ClearRapidClicks()
{
    if (m_rapidClicks == nullptr)
        return;
    m_rapidClicks->SetRapid(false);
    m_rapidClicks->ClearMisses();
}

void GameLogic::PlayClickSound(const std::string& name) const
{
    if (m_sounds != nullptr)
        m_sounds->PlaySound(name, false, 0.0f);
}

// A found hidden object either starts a fly towards its group's title in the items list or
// vanishes at once. Either way, misses are reset, the collected mark is set and the good-click
// sound plays.
void GameLogic::CollectHiddenObjectItem(SceneTools::SceneLayer& layer,
                                        SceneTools::ScenePlayer& scene)
{
    // Without a group manager, a group or a listed title, the item takes the else branch and only
    // its sprite is hidden.
    VovizUrozez::Group* group =
        m_groups != nullptr ? m_groups->FindGroupOfItem(layer.GetName()) : nullptr;
    GroupTitle* title = nullptr;
    if (group != nullptr && m_ui != nullptr && m_ui->GetItemsList() != nullptr)
        title = m_ui->GetItemsList()->FindTitle(*group);
    if (title != nullptr && layer.GetSprite() != nullptr && m_dataKeeper != nullptr)
    {
        // The fly is kept in m_itemFlies and carries the group, title and layer it moves between.
        m_itemFlies.push_back(std::make_unique<HoItemFly>(m_sounds, scene, *m_dataKeeper, *group,
                                                          *title, layer, m_scenesWindow));
    }
    else if (GameTools::Sprite2D* sprite = layer.GetSprite(); sprite != nullptr)
    {
        // Nowhere to fly to (the list shows only the first group): the item
        // leaves the scene at once, as a landed fly leaves it.
        sprite->SetAlpha(0.0f);
        sprite->GetControl()->SetAlpha(0.0f);
    }
    ClearRapidClicks();
    // SceneNameOf gives a subscreen item the subscreen's name. ClickWithoutItem marks with
    // m_currentSceneName instead.
    SetCollectedMark(SceneNameOf(scene), layer);
    PlayClickSound(Content::kGoodClickSound);
}

void GameLogic::ClickOnScene(SceneTools::ScenePlayer& scene)
{
    // Only the first layer in the under-cursor list is taken as the clicked one.
    const std::vector<SceneTools::SceneLayer*>& under = scene.GetLayers().GetUnderCursor();
    SceneTools::SceneLayer* layer = under.empty() ? nullptr : under.front();
    // A hidden-object location handles every click as a search; elsewhere the click is handled by
    // whether an item is in hand.
    if (m_isHiddenObjectLocation)
        ClickHiddenObject(scene, layer);
    else if (!IsItemInHand())
    {
        // FollowUpItemInHand acts only on results 0, 1 and 2, so 3 leaves the hand alone. It is
        // set even when nothing lies under the cursor.
        m_clickResult = 3;
        if (layer == nullptr)
            return;
        ClickWithoutItem(*layer);
    }
    else if (!m_clickFlags[0])
        ClickWithItem(scene);
    // The layer's own travel or script runs after any of the branches above, provided input is
    // enabled on the scene's layers.
    if (layer != nullptr && scene.GetLayers().IsInputEnabled())
        RunLayerAction(scene, *layer);
}

void GameLogic::ClickHiddenObject(SceneTools::ScenePlayer& scene, SceneTools::SceneLayer* layer)
{
    if (layer != nullptr)
    {
        const std::string& path = layer->GetPath();
        // Every clicked layer path is written out as a message.
        ZephraEngine::MessageManager::instance->Write(ZephraEngine::NarrowToWide(path));
        VovizUrozez::Item* item =
            m_groups != nullptr ? m_groups->FindItem(layer->GetName()) : nullptr;
        if (item != nullptr)
        {
            // An item already found is ignored: no sound, no miss and no second fly.
            if (!item->IsFound())
            {
                item->SetFound(true);
                CollectHiddenObjectItem(*layer, scene);
            }
            return;
        }
        // The list's close button and the scene's frame are no misses.
        if (path.find("close_button/selection") != std::string::npos ||
            path.find("/vorlenik") != std::string::npos)
            return;
    }
    // The live cursor's name is preferred, with m_cursorName used when there is no cursor object.
    const std::string cursor = m_cursor != nullptr ? m_cursor->GetCursorName() : m_cursorName;
    // A miss counts only under the default cursor, with no dialog, no black stripes command and
    // the cursor not over the interface.
    if (cursor == "default" && !IsDialogActive() && Command(Vars::SHOW_BLACK_STRIPES).empty() &&
        !IsOverInterface())
        MissHiddenObject();
}

void GameLogic::MissHiddenObject()
{
    // The clicked layer is the one the click flags were taken from.
    if (!m_clickFlags[2] && !IsPenaltyVideoPlaying())
    {
        if (m_rapidClicks != nullptr)
            m_rapidClicks->RegisterMiss();
        PlayClickSound(Content::kBadClickSound);
    }
    const ZephraEngine::Vector2 mouse = ZephraEngine::GUIManager::instance->GetCursorPosition();
    if (m_crosses != nullptr)
        m_crosses->Add(mouse);
    if (mouse.x >= 0.0f && mouse.x <= kScreenWidth && mouse.y >= 0.0f && mouse.y <= kScreenHeight)
        m_variables->SetVar("_missclicked_on-" + m_place, "1");
}

void GameLogic::ClickWithoutItem(SceneTools::SceneLayer& layer)
{
    GameTools::XMLNode<char>& node = layer.GetNode();
    std::string picked;
    // An explicit inventory_item attribute must name a known item or the game aborts. Without it,
    // the layer's own name is used only if it happens to match an item.
    if (node.HasAttribute("inventory_item"))
    {
        picked = Attribute(node, "inventory_item");
        if (m_inventory->FindItemNode(picked) == nullptr)
            ZephraEngine::MessageManager::instance->Abort(
                L"Layer '" + ZephraEngine::NarrowToWide(layer.GetPath()) + L"': Inventory item '" +
                ZephraEngine::NarrowToWide(picked) + L"' does not exist!");
    }
    else if (m_inventory->FindItemNode(layer.GetName()) != nullptr)
        picked = layer.GetName();

    // The comment shows whether or not anything is picked up. Place "hall" with comment "vase"
    // reads the text "gameplay/comments/scenes/hall/vase".
    if (const std::string comment = Attribute(node, "comment"); !comment.empty() && m_ui != nullptr)
        m_ui->GetCommentBox().Show(
            m_textTool->GetText("gameplay/comments/scenes/" + m_place + "/" + comment),
            kCommentSeconds, true);
    // Only a nonempty attribute replaces the pending subscreen.
    if (std::string subscreen = Attribute(node, "subscreen"); !subscreen.empty())
        m_pendingSubscreen = std::move(subscreen);
    if (picked.empty())
        return;

    // The item goes to the inventory with its pop-up, then the layer is hidden and disabled so it
    // cannot be clicked again.
    m_inventory->GiveItem(picked);
    m_inventory->ShowGiveItemPopUp();
    if (GameTools::Sprite2D* sprite = layer.GetSprite(); sprite != nullptr)
        sprite->SetAlpha(0.0f);
    if (layer.GetControl() != nullptr)
        layer.GetControl()->SetVisible(false);
    layer.SetEnabled(false);
    ClearRapidClicks();
    SetCollectedMark(m_currentSceneName, layer);
    if (m_hintSystem != nullptr)
        m_hintSystem->OnItemCollected(picked);
}

void GameLogic::ClickWithItem(SceneTools::ScenePlayer& scene)
{
    // The caller has already checked IsItemInHand; the hand's item manager supplies the name,
    // rules and dragged sprite.
    VovizUrozez::InventoryItemManager& manager = *m_inventory->GetItemInHand()->GetItemManager();
    VovizUrozez::InventoryItemInfo& info = manager.GetInfo();
    const std::string item = info.GetName();
    const GameTools::Sprite2D& carried = manager.GetBigItem().GetSprite();
    bool used = false;
    bool misused = false;
    bool commented = false;
    std::wstring comment;
    // The zone registered last lies on top.
    for (auto zone = m_dropZones.rbegin(); zone != m_dropZones.rend() && !used && !commented;
         ++zone)
    {
        if (!VovizUrozez::DropZone::IsItemInside(carried, **zone, scene.GetLayers()))
            continue;
        const std::string zoneName = (*zone)->GetName();
        // A use needs both the zone accepting this item and the item's info allowing that zone
        // under the current variables.
        if ((*zone)->AcceptsItem(item) && info.CanApplyTo(zoneName, *m_variables))
        {
            used = true;
            // Item "key" on zone "door" sets "_use-key-door" to "check_0".
            m_variables->SetVar("_use-" + item + "-" + zoneName, "check_0");
            // The sound falls back from the zone-specific use sound to the item's sound, then to
            // the puzzle-solved sound.
            std::string sound = info.GetUseSound(zoneName);
            if (sound.empty())
                sound = info.GetSound();
            PlayClickSound(sound.empty() ? Content::kPuzzleSolvedSound : sound);
            info.MarkZoneUsed(zoneName, m_itemAnimatedUse);
            m_clickResult = 2;
            // Item "key" on zone "door" gives the function "ON_USE_key_ON_door".
            const std::string function = ScriptFunctionName("ON_USE_", item + "_ON_" + zoneName);
            if (SceneTools::SceneScriptManager& scripts = m_locationScene->GetScripts();
                scripts.HasFunction(function))
                scripts.CallFunction(function);
            // The location scene runs the function only if it defines it, while the subscreens are
            // always asked to call it.
            m_subscreens->CallScriptFunction(function);
            if (m_hintSystem != nullptr)
                m_hintSystem->OnItemApplied(item, zoneName);
            continue;
        }
        // A refusing zone marks a misuse. A zone without its own comment lets the loop go on to
        // zones lying lower.
        misused = true;
        m_clickResult = 1;
        const std::string path = kMisuseComments + item + "/" + zoneName;
        if (m_comments != nullptr && m_comments->HasComments(path))
        {
            comment = m_comments->GetRandomComment(path);
            commented = true;
        }
    }
    if (used)
        return;
    // A misuse that found no zone comment gets a random one from the default group.
    if (misused && m_comments != nullptr)
    {
        if (!commented)
            comment = m_comments->GetRandomComment(std::string(kMisuseComments) + "default");
        if (m_ui != nullptr)
            m_ui->GetCommentBox().Show(comment, kCommentSeconds, true);
    }
    // A click with the item away from the inventory rejects it unless the second flag is set; over
    // the inventory the result is left as it was.
    if (!IsOverInventory() && !m_clickFlags[1])
        m_clickResult = 1;
}

void GameLogic::RunLayerAction(SceneTools::ScenePlayer& scene, SceneTools::SceneLayer& layer)
{
    GameTools::XMLNode<char>& node = layer.GetNode();
    if (node.HasAttribute("go_to"))
    {
        // The leave sound command is set before travel. It is empty when the layer has no
        // go_to_sound.
        Command(Vars::PLAY_LEAVE_SCENE_SOUND) = Attribute(node, "go_to_sound");
        TravelTo(Attribute(node, "go_to"));
        return;
    }
    // The script may change the scene: the path is kept apart.
    const std::string path = layer.GetPath();
    const std::string function = ScriptFunctionName("ON_CLICK_", path);
    if (SceneTools::SceneScriptManager& scripts = scene.GetScripts(); scripts.HasFunction(function))
        scripts.CallFunction(function);
    if (m_hintSystem == nullptr)
        return;
    VovizUrozez::QuestGraph& quests = m_hintSystem->GetQuestGraph();
    // A click quest matching this path and scene is solved and the quest graph's progress
    // recounted.
    if (VovizUrozez::ClickQuest* quest = quests.FindClickQuest(path, m_currentSceneName);
        quest != nullptr)
    {
        quest->SetSolved(true);
        quests.CountProgress();
    }
}

// The right mouse button returns the item first. Otherwise result 2 applies it, 1 rejects it, and
// 0 returns it only when the drop command is set.
void GameLogic::FollowUpItemInHand()
{
    if (IsItemInHand() && !m_paused)
    {
        static const std::string kMouse2 = "MOUSE2";
        std::string& drop = Command(Vars::DROP_ITEM);
        if (ZephraEngine::Controls::instance != nullptr &&
            ZephraEngine::Controls::instance->IsKeyPressedOnce(kMouse2))
            m_inventory->ReturnItemInHand();
        else if (m_clickResult == 2)
            m_inventory->ApplyItemInHand(!Command(Vars::DROP_ITEM_AFTER_USE).empty(),
                                         m_itemAnimatedUse);
        else if (m_clickResult == 1)
            m_inventory->RejectItemInHand();
        else if (m_clickResult == 0 && !drop.empty())
        {
            m_inventory->ReturnItemInHand();
            drop.clear();
        }
    }
    // The after-use drop command lasts for one call, even when no item is in hand or the game is
    // paused.
    Command(Vars::DROP_ITEM_AFTER_USE).clear();
}

} // namespace TheGame
