/*
 * Releases the slot's window on destruction and forwards each update to its entry, which must be
 * set.
 */
#include "quests/InventorySlotBase.h"

#include <cassert>

#include "quests/InventoryItemManager.h"
#include "scenes/SceneServices.h"

namespace VovizUrozez
{

InventorySlotBase::~InventorySlotBase()
{
    SceneTools::ReleaseGUIWindow(m_window);
}

void InventorySlotBase::Update(bool /*inputBlocked*/)
{
    assert(m_item != nullptr);
    m_item->Update();
}

} // namespace VovizUrozez
