/*
 * Builds the inventory's panel and drag windows and an index from item and part names to their
 * catalogue nodes, then serves picking a slot's item into the drag window and putting it back,
 * slot layout and lookups by name. Adding and removing items are left to the derived inventory.
 */
#include "quests/InventoryBase.h"

#include <cstring>

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "quests/InventoryItem.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "quests/InventorySlotBase.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/SoundCatalogue.h"
#include "tools/XMLNode.h"

using GameTools::XMLNode;
using ZephraEngine::GUIManager;

namespace VovizUrozez
{

namespace
{
constexpr std::int32_t kPanelLayer = 1;
// The drag layer lies far above the panel's, so a carried item draws over the slots.
constexpr std::int32_t kDragLayer = 1000;
constexpr float kFadeSpeed = 10.0f;

bool IsElement(const XMLNode<char>& node)
{
    return node.GetName() != nullptr && node.GetName()[0] != '\0';
}
} // namespace

// The completion variable is created if missing, and both windows are made even without a
// document; with one, each element child is indexed by its name and each element under its parts
// by that name, all pointing at the item.
InventoryBase::InventoryBase(XMLNode<char>* document, GameTools::DataKeeper& keeper,
                             GameTools::SoundCatalogue* sounds,
                             const GUITools::GUITextTool* textTool,
                             SceneTools::SceneVariableManager& variables,
                             ZephraEngine::GUIWindow* parent)
    : m_keeper(keeper), m_textTool(textTool), m_variables(variables), m_sounds(sounds),
      m_completion(&variables.GetOrCreateVar(kCompletionVariable)), m_document(document)
{
    GUIManager& gui = *GUIManager::instance;
    m_panel = gui.CreateEmptyGUIWindow(parent);
    m_panel->SetLayer(kPanelLayer);
    m_drag = gui.CreateEmptyGUIWindow(parent);
    m_drag->SetLayer(kDragLayer);
    if (m_document == nullptr)
        return;
    for (const auto* record : m_document->GetChildren())
    {
        XMLNode<char>& item = *record->node;
        if (!IsElement(item))
            continue;
        // emplace never replaces: an item named like an earlier item's part resolves to that
        // earlier item.
        m_itemIndex.emplace(item.GetName(), &item);
        if (XMLNode<char>* parts = item.GetChild("parts"))
            for (const auto* part : parts->GetChildren())
                if (IsElement(*part->node))
                    m_itemIndex.emplace(part->node->GetName(), &item);
    }
}

InventoryBase::~InventoryBase()
{
    SceneTools::ReleaseGUIWindow(m_panel);
    SceneTools::ReleaseGUIWindow(m_drag);
    m_slots.clear();
    m_items.clear();
}

InventorySlotBase* InventoryBase::AddItem(const std::string& /*name*/)
{
    return nullptr;
}

void InventoryBase::RemoveItem(const std::string& /*name*/) {}

void InventoryBase::PlaySound(const char* name) const
{
    if (m_sounds != nullptr)
        m_sounds->PlaySound(name, false, 0.0f);
}

void InventoryBase::PickItem(InventorySlotBase* slot)
{
    // The slot must hold an item: its manager is dereferenced without a check.
    InventoryItemManager& item = *slot->GetItemManager();
    item.SetParentWindow(m_drag);
    InventoryItem& big = item.GetBigItem();
    big.AttachTo(m_drag);
    big.SetFadeSpeed(kFadeSpeed);
    big.SetFadeIn(true);
    big.SetFading(true);
    item.SetStateDirectly(InventoryItemManager::STATE_IN_HAND);
    PlaySound(kPickSound);
    m_itemInHand = slot;
}

void InventoryBase::PutItemBack(InventorySlotBase* slot)
{
    InventoryItemManager& item = *slot->GetItemManager();
    // Only the big item's control is hidden and the item set back in its slot; nothing is in hand
    // afterwards.
    item.GetBigItem().GetControl()->SetVisible(false);
    item.SetStateDirectly(InventoryItemManager::STATE_IN_SLOT);
    PlaySound(kPutSound);
    m_itemInHand = nullptr;
}

bool InventoryBase::IsMouseOver() const
{
    return m_mouseOver != nullptr && m_mouseOver->IsHovered();
}

void InventoryBase::ArrangeSlots()
{
    // With spacing 80, slots 0, 1 and 2 sit at x 0, 80 and 160; until the derived inventory sets
    // it, the spacing is 0 and all overlap.
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i]->GetWindow()->SetPosition({static_cast<float>(i) * m_slotSpacing, 0.0f});
}

InventorySlotBase* InventoryBase::FindSlot(const std::string& name) const
{
    for (const auto& slot : m_slots)
    {
        // Empty slots are passed over; the first slot whose item's name matches wins.
        const InventoryItemManager* item = slot->GetItemManager();
        if (item != nullptr && item->GetInfo().GetName() == name)
            return slot.get();
    }
    return nullptr;
}

XMLNode<char>* InventoryBase::FindItemNode(const std::string& name) const
{
    const auto found = m_itemIndex.find(name);
    return found != m_itemIndex.end() ? found->second : nullptr;
}

} // namespace VovizUrozez
