/*
 * Implements the inventory bar on top of InventoryBase by playing an interface scene whose layers
 * hold the sliding panel, the page strip the slots ride on, a lock check box and two arrow
 * buttons. The constructor must find all of these before anything else runs. Update is the
 * per-frame driver: it animates showing, sets enabled and visible flags, drops slots whose item is
 * gone, and refreshes every slot through UpdateSlots. UpdateSlots records the hovered slot and the
 * item in hand, which UpdateClicks, the cursor choice and UpdatePaging then read in that order.
 * Paging shares m_page, m_lastPage, m_scrollX and m_scrollFrom between SetPage, ArrangeSlots and
 * the two paging curves.
 */
#include "game/logic/Inventory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/ContentNames.h"
#include "game/logic/GiveItemPopUpWindow.h"
#include "game/logic/InventoryNotifier.h"
#include "game/logic/InventorySlot.h"
#include "game/logic/MotionCurve.h"
#include "quests/InventoryItem.h"
#include "quests/InventoryItemController.h"
#include "quests/InventoryItemIcon.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "quests/InventoryState.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"

using VovizUrozez::InventoryItemManager;
using VovizUrozez::InventorySlotBase;
using ZephraEngine::MessageManager;
using ZephraEngine::NarrowToWide;
using ZephraEngine::Vector2;

namespace TheGame
{

namespace
{
// GUI layer given to the panel window in the constructor.
constexpr std::int32_t kPanelLayer = 50;
// Size of every slot AddItem creates. GetItemSlotCentre halves it, so a slot at (100, 500) has its
// centre at (132.5, 532).
const Vector2 kSlotSize{65.0f, 64.0f};
constexpr const char* kSlidePath = "inventory/slots_parent/slots_slide_parent";
// The scroll part sits inside the slide part. Sliding moves the whole strip in and out, while
// paging moves only the scroll part within it.
constexpr const char* kScrollPath = "inventory/slots_parent/slots_slide_parent/slots_scroll_parent";
constexpr float kScrollCurveFps = 20.0f;
constexpr float kSlideCurveFps = 10.0f;
// Change in m_showing per unit of frame time. At a frame time of 1/60, a full show or hide takes
// 30 frames, and opening at kOpenSpeed takes 20.
constexpr float kShowSpeed = 2.0f;
constexpr float kOpenSpeed = 3.0f;
// The strip clips a slot this far left of the page's origin.
constexpr float kClipMargin = 32.0f;

// A window's own flags are set only when they change: each set walks the
// window's whole subtree, and the bar sets them every frame.
void SetVisibleFlag(ZephraEngine::GUIWindow& window, bool visible)
{
    // Compares the window's own flag, not the effective one, so a window that is hidden through
    // its parent still gets its own flag set when that flag differs.
    if (window.IsOwnVisible() != visible)
        window.SetVisible(visible);
}

void SetEnabledFlag(ZephraEngine::GUIWindow& window, bool enabled)
{
    if (window.IsOwnEnabled() != enabled)
        window.SetEnabled(enabled);
}

// A layer without a mouse control is left untouched.
void SetEnabledFlag(const SceneTools::SceneLayer& layer, bool enabled)
{
    if (ZephraEngine::GUIWindow* control = layer.GetMouseControl())
        SetEnabledFlag(*control, enabled);
}

float FrameTime()
{
    return ZephraEngine::TimerManager::instance->GetFrameTime();
}

// Prefers the layer's own control and falls back to its sprite's control. Returns null when the
// layer has neither.
ZephraEngine::GUIWindow* ControlOf(const SceneTools::SceneLayer& layer)
{
    if (layer.GetControl() != nullptr)
        return layer.GetControl();
    return layer.GetSprite() != nullptr ? layer.GetSprite()->GetControl() : nullptr;
}

// The sprite takes priority over the control. A layer with neither is not moved.
void PlaceLayer(SceneTools::SceneLayer& layer, const Vector2& position)
{
    if (layer.GetSprite() != nullptr)
        layer.GetSprite()->SetPosition(position);
    else if (layer.GetControl() != nullptr)
        layer.GetControl()->SetPosition(position);
}

// These states count as "in hand", so a slot whose item is still being applied is reported by
// GetItemInHand.
bool IsHeld(std::int32_t state)
{
    return state == InventoryItemManager::STATE_IN_HAND ||
           state == InventoryItemManager::STATE_APPLYING ||
           state == InventoryItemManager::STATE_APPLYING_THEN_RETURNING;
}

// Returns -1 for a layer without a sprite, so the kind checks in the constructor abort for such
// layers.
std::int32_t SpriteType(const SceneTools::SceneLayer& layer)
{
    return layer.GetSprite() != nullptr ? layer.GetSprite()->GetType() : -1;
}
} // namespace

// The order matters. The notifier exists before any item, because AddItem hands GetNotifier() to
// each item manager. The scene plays before any layer lookup. m_stripOrigin is read last, once the
// scene has placed the strip.
Inventory::Inventory(GameTools::SoundCatalogue* sounds, ZephraEngine::GUIWindow* parent,
                     GameTools::XMLNode<char>* itemDefinitions, GameTools::DataKeeper& keeper,
                     SceneTools::SceneVariableManager& variables, GUITools::GUITextTool* textTool)
    : InventoryBase(itemDefinitions, keeper, sounds, textTool, variables, parent)
{
    // The same step builds kPageWidth, 67 × 8 = 536, which is how far SetPage moves the strip per
    // page.
    SetSlotSpacing(kSlotStep);
    GetPanelWindow()->SetLayer(kPanelLayer);
    m_notifier = std::make_unique<InventoryNotifier>(*this);
    SetNotifier(m_notifier.get());

    m_scene = std::make_unique<SceneTools::ScenePlayer>(
        kSceneFile, keeper, GetPanelWindow(), textTool, sounds, &variables, nullptr, false);
    m_scene->Play();

    m_slidePart = &RequireLayer(kSlidePath, "slots_slide_parent");
    m_scrollPart = &RequireLayer(kScrollPath, "slots_scroll_parent");
    SceneTools::SceneLayer& lock = FirstLayer("lock", L"Inventory: Cannot find 'lock' layer ");
    // The lock must be a check box. Otherwise the game aborts before the cast below.
    if (SpriteType(lock) != GameTools::Sprite2D::SPRITE_CHECK_BOX)
        MessageManager::instance->Abort(L"Inventory: layer 'lock' is not a check box!");
    m_lock = static_cast<ZephraEngine::GUICheckBox*>(lock.GetControl());

    // Both arrows are looked up through one table, and each found control is written into its
    // member through the stored pointer.
    const std::pair<const char*, ZephraEngine::GUIButton**> buttons[] = {
        {"scroll_left_button", &m_scrollLeft}, {"scroll_right_button", &m_scrollRight}};
    for (const auto& [name, button] : buttons)
    {
        SceneTools::SceneLayer& layer =
            FirstLayer(name, L"Inventory: Cannot find layer '" + NarrowToWide(name) + L"'");
        if (SpriteType(layer) != GameTools::Sprite2D::SPRITE_BUTTON)
            MessageManager::instance->Abort(L"Inventory: layer '" + NarrowToWide(name) +
                                            L"' is not a button!");
        *button = static_cast<ZephraEngine::GUIButton*>(layer.GetControl());
    }
    // UpdatePaging plays the left curve when the page number rises and the right curve when it
    // falls.
    m_scrollLeftCurve =
        std::make_unique<MotionCurve>(keeper.GetModel(Content::kScrollLeft), kScrollCurveFps);
    m_scrollRightCurve =
        std::make_unique<MotionCurve>(keeper.GetModel(Content::kScrollRight), kScrollCurveFps);
    m_slideCurve = std::make_unique<MotionCurve>(keeper.GetModel(Content::kSlide), kSlideCurveFps);

    m_popUp = std::make_unique<GiveItemPopUpWindow>(*m_scene, textTool);
    // Clears the pop-up flag so the pop-up starts out as not shown. ShowGiveItemPopUp sets it to
    // "1".
    Variables().SetVar(kShowVariable, "");
    // The strip's starting absolute position. UpdateSlots clips slot visibility against it.
    m_stripOrigin = ScrollWindow()->GetAbsolutePosition();
}

Inventory::~Inventory()
{
    // The scene goes first. If "var_window_item_popup" still holds a value, "_lock_scene" is then
    // cleared.
    m_scene.reset();
    if (!Variables().GetVar("var_window_item_popup").empty())
        Variables().SetVar("_lock_scene", "");
    m_popUp.reset();
    m_slideCurve.reset();
    m_scrollLeftCurve.reset();
    m_scrollRightCurve.reset();
    // The slots go before the notifier their items point to.
    Slots().clear();
    // The item managers go after the slots, which hold pointers to them from SetItemManager.
    Items().clear();
    // The base class is detached from the notifier before the notifier is destroyed.
    SetNotifier(nullptr);
    m_notifier.reset();
}

SceneTools::SceneLayer& Inventory::RequireLayer(const std::string& path,
                                                const std::string& name) const
{
    SceneTools::SceneLayer* layer = m_scene->GetLayer(path);
    if (layer == nullptr)
        MessageManager::instance->Abort(L"Inventory: Cannot find layer '" + NarrowToWide(name) +
                                        L"'");
    return *layer;
}

// Takes the first of all layers with that name. No match, or a null first entry, aborts with the
// caller's message.
SceneTools::SceneLayer& Inventory::FirstLayer(const std::string& name,
                                              const std::wstring& missing) const
{
    std::vector<SceneTools::SceneLayer*> found;
    if (m_scene->GetLayers().FindLayersByName(name, found) == 0 || found.front() == nullptr)
        MessageManager::instance->Abort(missing);
    return *found.front();
}

ZephraEngine::GUIWindow* Inventory::ScrollWindow() const
{
    return ControlOf(*m_scrollPart);
}

// at() throws std::out_of_range for a bad index. The cast holds for slots made by AddItem, which
// creates InventorySlot objects.
InventorySlot& Inventory::GetSlot(std::size_t index) const
{
    return static_cast<InventorySlot&>(*GetSlots().at(index));
}

void Inventory::PlaySound(const char* name) const
{
    // Without a sound catalogue, playing a sound does nothing.
    if (Sounds() != nullptr)
        Sounds()->PlaySound(name, false, 0.0f);
}

InventorySlotBase* Inventory::AddItem(const std::string& name)
{
    GameTools::XMLNode<char>* node = FindItemNode(name);
    if (node == nullptr)
        MessageManager::instance->Abort(
            L"Inventory: AddItem(): Cannot find item or part with name '" + NarrowToWide(name) +
            L"' in inventory.xml!");
    // Matches on the found node's name rather than the argument. A second copy only raises the
    // existing count and adds no slot.
    if (InventorySlotBase* slot = FindSlot(node->GetName()))
    {
        slot->GetItemManager()->IncrementCount();
        return slot;
    }
    auto item = std::make_unique<InventoryItemManager>(Keeper(), Sounds(), *node, TextTool(),
                                                       Variables(), GetNotifier());
    item->IncrementCount();
    Items().push_back(std::move(item));
    // New slots are parented to the strip window, so they page with it.
    auto slot = std::make_unique<InventorySlot>(kSlotSize, Keeper(), ScrollWindow());
    slot->SetItemManager(Items().back().get());
    Slots().push_back(std::move(slot));
    // ArrangeSlots updates m_lastPage, and SetPage then jumps straight to that page so the new
    // slot is in view. For example, a ninth slot gives page 8 / 8 = 1.
    ArrangeSlots();
    SetPage(m_lastPage);
    return Slots().back().get();
}

void Inventory::ArrangeSlots()
{
    InventoryBase::ArrangeSlots();
    // The page holding the last slot; no slot counts as page 0.
    m_lastPage = (static_cast<std::int32_t>(GetSlots().size()) - 1) / kSlotsPerPage;
}

// No clamping and no animation. Page 2 puts the strip at -1072 at once.
void Inventory::SetPage(std::int32_t page)
{
    m_page = page;
    m_scrollX = -(kPageWidth * static_cast<float>(page));
    PlaceStrip();
}

void Inventory::PlaceStrip()
{
    PlaceLayer(*m_scrollPart, {m_scrollX, 0.0f});
}

void Inventory::EraseSlot(std::size_t index)
{
    InventorySlotBase* slot = Slots()[index].get();
    const InventoryItemManager* item = slot->GetItemManager();
    // The hand and hover pointers are cleared before the slot is destroyed, so neither is left
    // pointing at it. The item pointer is taken first for the same reason.
    if (slot == GetItemInHand())
        SetItemInHand(nullptr);
    if (slot == m_hoveredSlot)
        m_hoveredSlot = nullptr;
    Slots().erase(Slots().begin() + static_cast<std::ptrdiff_t>(index));
    // The slot's own entry, not the first of that name.
    auto& items = Items();
    items.erase(std::remove_if(items.begin(), items.end(),
                               [item](const auto& entry) { return entry.get() == item; }),
                items.end());
}

void Inventory::AfterRemoval()
{
    ArrangeSlots();
    // The page is pulled back only from the last page or beyond. For example, on page 2 with the
    // last page now 1, it moves to page 1. Earlier pages keep their place.
    if (m_page >= m_lastPage)
        SetPage(m_lastPage);
}

// Removes the whole first slot with that name, whatever its count. AfterRemoval runs even when no
// slot matched.
void Inventory::RemoveItem(const std::string& name)
{
    const auto& slots = GetSlots();
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        const InventoryItemManager* item = slots[i]->GetItemManager();
        if (item != nullptr && item->GetInfo().GetName() == name)
        {
            EraseSlot(i);
            break;
        }
    }
    AfterRemoval();
}

bool Inventory::IsMouseOver() const
{
    // True when any layer of the bar's scene lies under the cursor.
    return !m_scene->GetLayers().GetUnderCursor().empty();
}

void Inventory::GiveItem(const std::string& name)
{
    InventorySlotBase* slot = AddItem(name);
    SetPage(m_lastPage);
    InventoryItemManager& item = *slot->GetItemManager();
    // The item flies from the drag window to the slot's absolute position. This is taken after
    // SetPage, so it is the slot's position on its page.
    item.AddFlyingItem(GetDragWindow(), slot->GetWindow()->GetAbsolutePosition(), name, *m_popUp);
    m_popUp->SetItem(&item.GetInfo());
    // m_itemAdded asks the next Update to animate paging. m_partsFlying keeps IsMovingItem true
    // until UpdateSlots finds no unfinished flight.
    m_itemAdded = true;
    m_partsFlying = true;
}

void Inventory::ShowGiveItemPopUp()
{
    // The bar closes and auto-opening stays off while the pop-up shows. UpdatePopUp turns it back
    // on when the pop-up is closed.
    Close();
    m_autoOpen = false;
    PlaySound(Content::kGivePopUpSound);
    m_popUp->Show(true);
    Variables().SetVar(kShowVariable, "1");
}

void Inventory::ApplyItemInHand(bool atSlot, bool animated)
{
    InventorySlotBase* slot = GetItemInHand();
    if (slot == nullptr)
        return;
    // The completion list is emptied before each apply, so it only reflects this apply.
    GetCompletion().clear();
    InventoryItemManager& item = *slot->GetItemManager();
    // An item whose zones are all used is consumed on the drag window instead of being applied.
    // atSlot makes the apply start from the slot's position.
    if (item.GetInfo().AreAllZonesUsed())
    {
        item.SetParentWindow(GetDragWindow());
        item.SetState(InventoryItemManager::STATE_CONSUMED);
    }
    else if (atSlot)
        item.StartApplyAt(animated, &GetCompletion(), slot->GetWindow()->GetAbsolutePosition(),
                          GetDragWindow());
    else
        item.StartApply(GetDragWindow(), &GetCompletion(), animated);
}

void Inventory::RejectItemInHand()
{
    SendItemBack(InventoryItemManager::STATE_RETURNING_WITH_FADE);
}

void Inventory::ReturnItemInHand()
{
    SendItemBack(InventoryItemManager::STATE_RETURNING);
}

void Inventory::SendItemBack(std::int32_t state)
{
    InventorySlotBase* slot = GetItemInHand();
    if (slot == nullptr)
        return;
    InventoryItemManager& item = *slot->GetItemManager();
    item.SetParentWindow(GetDragWindow());
    // The path runs from where the big item is now, through kMiddle, to the slot. Clearing
    // m_itemAdded stops this frame's add from triggering the paging animation.
    item.SetPath(item.GetBigItem().GetPosition(), InventoryItemManager::kMiddle,
                 slot->GetWindow()->GetAbsolutePosition());
    item.SetState(state);
    m_itemAdded = false;
}

void Inventory::ShowItemPage(const std::string& name)
{
    const auto& slots = GetSlots();
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->GetItemManager()->GetInfo().GetName() == name)
        {
            // The page of the first slot with that name, so index 11 gives page 1. An unknown name
            // leaves the page as it is.
            SetPage(static_cast<std::int32_t>(i) / kSlotsPerPage);
            return;
        }
}

Vector2 Inventory::GetItemSlotCentre(const std::string& name) const
{
    const InventorySlotBase* slot = FindSlot(name);
    // Returns a value-initialised Vector2 when no slot has that name.
    if (slot == nullptr)
        return {};
    const Vector2 origin = slot->GetWindow()->GetAbsolutePosition();
    return {origin.x + kSlotSize.x / 2.0f, origin.y + kSlotSize.y / 2.0f};
}

void Inventory::MustOpen()
{
    // Opening only when closed keeps a close delay chosen by an earlier Open call.
    if (!m_open)
        Open();
}

void Inventory::Open(float closeDelay)
{
    // Only the target changes. UpdateOpening animates m_openness toward it.
    m_open = true;
    m_closeTimer = 0.0f;
    m_closeDelay = closeDelay;
}

void Inventory::Close()
{
    m_open = false;
    m_closeTimer = 0.0f;
    m_closeDelay = kCloseDelay;
}

bool Inventory::IsMovingItem() const
{
    // Besides the flights, any item returning to its slot counts as moving.
    if (m_partsFlying)
        return true;
    for (const auto& slot : GetSlots())
    {
        const std::int32_t state = slot->GetItemManager()->GetState();
        if (state == InventoryItemManager::STATE_RETURNING_WITH_FADE ||
            state == InventoryItemManager::STATE_RETURNING)
            return true;
    }
    return false;
}

bool Inventory::IsPopUpShowing() const
{
    return m_popUp->IsOpen();
}

void Inventory::Update(bool paused)
{
    // m_showing moves toward 1 while shown and toward 0 while not, clamped to the range 0 to 1.
    m_showing =
        std::clamp(m_showing + (m_shown ? 1.0f : -1.0f) * kShowSpeed * FrameTime(), 0.0f, 1.0f);
    // The quadratic Bezier from (0, -120) over (0, 0) to (0, 0).
    const float rest = 1.0f - m_showing;
    // A showing of 0 gives y = -120, a showing of 0.5 gives -30, and a showing of 1 gives 0.
    GetPanelWindow()->SetPosition({0.0f, -kHiddenDrop * rest * rest});

    // The panel's visibility is set before the scene updates, so the scene sees this frame's
    // value.
    SetVisibleFlag(*GetPanelWindow(), m_visible);
    m_scene->Update();
    SetEnabledFlag(*m_slidePart, m_visible);
    // The strip is enabled while open, until paging decides; mostly paging
    // sets it straight back, and each set walks the page's slot windows. So
    // when the slots hang right under the strip's window its flag waits for
    // paging and the slots are told the state instead.
    const ZephraEngine::GUIWindow* strip = ScrollWindow();
    m_stripDeferred = strip != nullptr && strip == m_scrollPart->GetMouseControl();
    if (!m_stripDeferred)
        SetEnabledFlag(*m_scrollPart, m_open);
    // What deferred slots are told: the bar is open and the strip's parent, if any, is enabled.
    m_stripEnabled = m_open && (strip == nullptr || strip->GetParent() == nullptr ||
                                strip->GetParent()->IsEnabled());

    bool removed = false;
    // Walks backwards so that erasing index i does not shift the slots not yet visited.
    for (std::size_t i = GetSlots().size(); i-- > 0;)
        if (GetSlots()[i]->GetItemManager()->GetState() == InventoryItemManager::STATE_GONE)
        {
            EraseSlot(i);
            removed = true;
        }
    if (removed)
        AfterRemoval();

    UpdateSlots(paused);

    // Places the strip one page before the last, records that as the start of the slide, steps the
    // page, and plays the left curve so the strip slides onto the last page.
    if (m_page < m_lastPage && m_itemAdded)
    {
        SetPage(m_lastPage - 1);
        m_scrollFrom = m_scrollX;
        m_page += 1;
        m_scrollLeftCurve->Restart();
        m_itemAdded = false;
    }
    // While paused, slots still update, but clicks, opening, paging and the pop-up wait.
    if (paused)
        return;

    UpdateClicks();
    InventorySlotBase* hand = GetItemInHand();
    // If the bar turns invisible with an item in hand, the big item is hidden and the item goes
    // straight back to its slot.
    if (hand != nullptr && !m_visible)
    {
        hand->GetItemManager()->GetBigItem().GetControl()->SetVisible(false);
        hand->GetItemManager()->SetStateDirectly(InventoryItemManager::STATE_IN_SLOT);
    }

    // The cursor is hidden only while an item is strictly in hand. With nothing held, it becomes a
    // finger over an arrow or, when input is accepted, over a hovered slot.
    m_showCursor = true;
    hand = GetItemInHand();
    if (hand != nullptr)
    {
        if (hand->GetItemManager()->GetState() == InventoryItemManager::STATE_IN_HAND)
            m_showCursor = false;
    }
    else if (m_scrollLeft->IsHovered() || m_scrollRight->IsHovered() ||
             (m_acceptsInput && m_hoveredSlot != nullptr))
        SetCursorName("finger");

    UpdateOpening();
    UpdatePaging();
    UpdatePopUp();
    // Cleared only on unpaused frames. A paused frame returns earlier, so the flag survives until
    // play resumes.
    m_itemAdded = false;
}

void Inventory::UpdateSlots(bool paused)
{
    // Every value UpdateSlots reports is reset here and rebuilt from the slots' states below.
    m_hoveredSlot = nullptr;
    SetItemInHand(nullptr);
    SetCursorName("");
    m_applying = false;
    m_partsFlying = false;

    const auto& slots = GetSlots();
    // 64-bit so that 8 × page cannot overflow. Page 1 covers indices 8 to 15.
    const std::int64_t first = static_cast<std::int64_t>(kSlotsPerPage) * m_page;
    // With the strip's origin at x = 200, a slot is visible only for 168 < x < 704.
    const float left = m_stripOrigin.x - kClipMargin;
    const float right = m_stripOrigin.x + kPageWidth - kClipMargin;
    bool mustOpen = false;
    // Slots under the strip whose flag waits for paging.
    const ZephraEngine::GUIWindow* strip = m_stripDeferred ? ScrollWindow() : nullptr;
    // The slots share the strip as parent: its offset is summed once.
    const ZephraEngine::GUIWindow* offsetParent = nullptr;
    Vector2 parentOffset;
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        InventorySlotBase& slot = *slots[i];
        InventoryItemManager& item = *slot.GetItemManager();
        ZephraEngine::GUIWindow* window = slot.GetWindow();
        const std::int32_t state = item.GetState();
        if (IsHeld(state))
        {
            SetItemInHand(&slot);
            SetCursorName("finger");
        }
        const std::int64_t index = static_cast<std::int64_t>(i);
        const bool onPage = index >= first && index < first + kSlotsPerPage;
        SetEnabledFlag(*window, onPage);
        if (onPage && window->IsHovered())
        {
            // The display name is fetched only when the hover moves to a different slot.
            if (m_hoveredSlot != &slot)
                m_hoveredName = item.GetInfo().GetDisplayName();
            m_hoveredSlot = &slot;
        }
        // The parent offset is fetched again only when the parent changes, so slots sharing the
        // strip reuse one lookup.
        if (window->GetParent() != offsetParent || offsetParent == nullptr)
        {
            offsetParent = window->GetParent();
            parentOffset = window->GetParentOffset();
        }
        // The slot's left edge in absolute terms, used for clipping.
        const float x = parentOffset.x + window->GetPosition().x;
        SetVisibleFlag(*window, x > left && x < right);

        // A returning item, or an unfinished flying part, above y = 300 opens the bar so it has
        // somewhere to land.
        if ((state == InventoryItemManager::STATE_RETURNING_WITH_FADE ||
             state == InventoryItemManager::STATE_RETURNING) &&
            item.GetBigItem().GetPosition().y < kNearBar)
            mustOpen = true;
        for (const auto& flight : item.GetFlights())
        {
            if (flight->IsFinished())
                continue;
            m_partsFlying = true;
            if (flight->GetItem().GetPosition().y < kNearBar)
                mustOpen = true;
        }
        if (state == InventoryItemManager::STATE_APPLYING)
            m_applying = true;
        // Slots whose strip flag is deferred are given m_stripEnabled, and the others update with
        // their own flags.
        if (strip != nullptr && window->GetParent() == strip)
            static_cast<InventorySlot&>(slot).Update(paused, m_stripEnabled);
        else
            slot.Update(paused);
    }
    if (mustOpen)
        MustOpen();
}

void Inventory::UpdateClicks()
{
    // Reacts only to a fresh MOUSE1 press over a hovered slot.
    if (m_hoveredSlot == nullptr || !ZephraEngine::Controls::instance->IsKeyPressedOnce("MOUSE1"))
        return;
    if (InventorySlotBase* hand = GetItemInHand())
    {
        // With an item in hand, clicking its own slot puts it back, and clicking another slot does
        // nothing.
        if (hand == m_hoveredSlot)
            PutItemBack(hand);
        return;
    }
    if (m_applying || !m_acceptsInput)
        return;
    const InventoryItemManager& item = *m_hoveredSlot->GetItemManager();
    // A whole item, with count at or above its total, is picked up. Otherwise the "partially
    // collected" text waits in m_pendingComment for the game logic.
    if (item.GetCount() >= item.GetInfo().GetTotalCount())
        PickItem(m_hoveredSlot);
    else if (TextTool() != nullptr)
        m_pendingComment = TextTool()->GetText(Content::kPartiallyCollectedText);
}

void Inventory::UpdateOpening()
{
    // The lock holds the bar fully open at once, without animation.
    if (m_lock->IsChecked())
    {
        Open();
        m_openness = 1.0f;
    }
    else if (m_autoOpen)
    {
        const float y = ZephraEngine::GUIManager::instance->GetCursorPosition().y;
        if (m_open)
        {
            // While the cursor is below y = 100 the close count runs, and above it the count
            // resets. The bar closes once the count exceeds the delay.
            if (y > kStayAbove)
                m_closeTimer += FrameTime();
            else
                m_closeTimer = 0.0f;
            if (m_closeTimer > m_closeDelay)
                Close();
        }
        else if (y < kOpenBelow)
            m_open = true;
    }
    m_openness =
        std::clamp(m_openness + (m_open ? 1.0f : -1.0f) * kOpenSpeed * FrameTime(), 0.0f, 1.0f);
    const std::uint32_t frames = m_slideCurve->GetFrameCount();
    if (frames != 0)
    {
        const float last = static_cast<float>(frames - 1);
        // For example, with 10 frames, an openness of 0.5 gives frame 5, and 1 gives 10, clamped
        // to 9. With no frames, the frame is not set but the offset is still used.
        m_slideCurve->SetFrame(std::min(m_openness * static_cast<float>(frames), last));
    }
    PlaceLayer(*m_slidePart, m_slideCurve->GetOffset());
}

void Inventory::UpdatePaging()
{
    m_scrollLeftCurve->Advance();
    m_scrollRightCurve->Advance();
    // While a curve plays, the strip follows it and is disabled. When both curves are idle, the
    // strip snaps to -(page × 536) and is enabled again, which settles the flag that Update
    // deferred.
    if (m_scrollRightCurve->IsPlaying())
    {
        m_scrollX = m_scrollFrom + m_scrollRightCurve->GetOffset().x;
        SetEnabledFlag(*m_scrollPart, false);
    }
    else if (m_scrollLeftCurve->IsPlaying())
    {
        m_scrollX = m_scrollFrom + m_scrollLeftCurve->GetOffset().x;
        SetEnabledFlag(*m_scrollPart, false);
    }
    else
    {
        m_scrollX = -(static_cast<float>(m_page) * kPageWidth);
        SetEnabledFlag(*m_scrollPart, true);
    }
    PlaceStrip();

    // The arrows work only with slots present, nothing in hand, and input accepted. The left arrow
    // also needs a page before this one, and the right arrow a page after.
    const bool usable = !GetSlots().empty() && GetItemInHand() == nullptr && m_acceptsInput;
    SetEnabledFlag(*m_scrollLeft, usable && m_page > 0);
    SetEnabledFlag(*m_scrollRight, usable && m_page < m_lastPage);
    if (m_scrollLeft->IsEnabled() && m_scrollLeft->IsClicked())
    {
        // The page changes at once, and the curve's offset is added to the strip's current x until
        // the curve ends and the snap takes over.
        m_page -= 1;
        m_scrollFrom = m_scrollX;
        m_scrollRightCurve->Restart();
    }
    if (m_scrollRight->IsEnabled() && m_scrollRight->IsClicked())
    {
        m_page += 1;
        m_scrollFrom = m_scrollX;
        m_scrollLeftCurve->Restart();
    }
}

void Inventory::UpdatePopUp()
{
    m_popUp->Update();
    // The close request is honoured by hiding the pop-up, clearing its flag, restoring
    // auto-opening and playing the fly sound. The request is then cleared every frame.
    if (m_popUp->IsCloseRequested())
    {
        m_popUp->Show(false);
        Variables().SetVar(kShowVariable, "");
        m_autoOpen = true;
        m_partsFlying = false;
        PlaySound(Content::kGivePopUpItemFlySound);
    }
    m_popUp->ClearCloseRequest();
}

void Inventory::LoadState(const VovizUrozez::InventoryState& state)
{
    // The hand and hover pointers are cleared before the lists they point into.
    SetItemInHand(nullptr);
    m_hoveredSlot = nullptr;
    Slots().clear();
    Items().clear();
    for (const auto& record : state.entries)
    {
        // Checked first because AddItem aborts on unknown names. This way such records are skipped
        // instead.
        if (FindItemNode(record.itemName) == nullptr)
        {
            MessageManager::instance->Error(L"Inventory: LoadState(): Cannot find item '" +
                                            NarrowToWide(record.itemName) +
                                            L"' in inventory.xml, skipped");
            continue;
        }
        InventoryItemManager& item = *AddItem(record.itemName)->GetItemManager();
        item.GetInfo().SetPendingZones(record.pendingDropZones);
        // The count is clamped to between 1 and the total. A record of 5 with a total of 3 loads
        // as 3, and a total of 0 still allows 1.
        const std::int32_t total = std::max(item.GetInfo().GetTotalCount(), 1);
        const std::int32_t count = std::clamp(record.count, 1, total);
        item.SetCount(count);
        item.GetIcon().SetCount(Variables(), count);
        item.GetBigItem().GetControl()->SetVisible(false);
        item.SetStateDirectly(InventoryItemManager::STATE_IN_SLOT);
    }
    ArrangeSlots();
    // A saved page beyond the loaded slots is clamped. For example, page 4 with one page of slots
    // loads as page 0.
    SetPage(std::clamp(state.scrollPosition, 0, m_lastPage));
    m_lock->SetChecked(state.barFlag);
}

void Inventory::SaveState(VovizUrozez::InventoryState& state) const
{
    state.entries.clear();
    for (const auto& slot : GetSlots())
    {
        const InventoryItemManager& item = *slot->GetItemManager();
        // Items whose zones are all used are left out of the saved state.
        if (item.GetInfo().AreAllZonesUsed())
            continue;
        VovizUrozez::InventoryState::Entry entry;
        entry.itemName = item.GetInfo().GetName();
        item.GetInfo().GetPendingZones(entry.pendingDropZones);
        entry.count = item.GetCount();
        state.entries.push_back(std::move(entry));
    }
    state.scrollPosition = m_page;
    state.barFlag = m_lock->IsChecked();
}

} // namespace TheGame
