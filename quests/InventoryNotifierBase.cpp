#include "quests/InventoryNotifierBase.h"

namespace VovizUrozez
{

void InventoryNotifierBase::Notify(InventoryItemManager& /*item*/) {}

} // namespace VovizUrozez
