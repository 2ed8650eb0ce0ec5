#pragma once

#include "quests/InventoryNotifierBase.h"

namespace VovizUrozez
{
class InventoryBase;
}

namespace TheGame
{

// Flashes the slot a flying item or part has landed in.
class InventoryNotifier : public VovizUrozez::InventoryNotifierBase
{
public:
    explicit InventoryNotifier(const VovizUrozez::InventoryBase& inventory) : m_inventory(inventory)
    {
    }

    // An item held by no slot flashes nothing.
    void Notify(VovizUrozez::InventoryItemManager& item) override;

private:
    const VovizUrozez::InventoryBase& m_inventory;
};

} // namespace TheGame
