#pragma once

namespace VovizUrozez
{

class InventoryItemManager;

// Told when a flight of an item has reached its slot.
class InventoryNotifierBase
{
public:
    InventoryNotifierBase() = default;
    virtual ~InventoryNotifierBase() = default;

    InventoryNotifierBase(const InventoryNotifierBase&) = delete;
    InventoryNotifierBase& operator=(const InventoryNotifierBase&) = delete;

    virtual void Notify(InventoryItemManager& item);
};

} // namespace VovizUrozez
