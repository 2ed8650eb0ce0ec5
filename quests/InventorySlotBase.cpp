#include "quests/InventorySlotBase.h"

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
    m_item->Update();
}

} // namespace VovizUrozez
