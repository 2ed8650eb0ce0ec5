#include "game/logic/InventoryNotifier.h"

#include "game/logic/InventorySlot.h"
#include "quests/InventoryBase.h"

namespace TheGame
{

void InventoryNotifier::Notify(VovizUrozez::InventoryItemManager& item)
{
    for (const auto& slot : m_inventory.GetSlots())
        if (slot->GetItemManager() == &item)
        {
            // Every slot of this inventory is the game's.
            static_cast<InventorySlot&>(*slot).Flash();
            return;
        }
}

} // namespace TheGame
