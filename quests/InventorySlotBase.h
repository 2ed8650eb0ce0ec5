#pragma once

namespace ZephraEngine
{
class GUIWindow;
}

namespace VovizUrozez
{

class InventoryItemManager;

// One cell of the inventory panel: the runtime entry it shows and its GUI
// window, which the derived slot creates.
class InventorySlotBase
{
public:
    InventorySlotBase() = default;
    // Deletes the window when the GUI manager still holds it.
    virtual ~InventorySlotBase();

    InventorySlotBase(const InventorySlotBase&) = delete;
    InventorySlotBase& operator=(const InventorySlotBase&) = delete;

    // Steps the entry; the flag is for the derived slot. Needs an entry.
    virtual void Update(bool inputBlocked);
    // The entry is not owned.
    virtual void SetItemManager(InventoryItemManager* item) { m_item = item; }

    InventoryItemManager* GetItemManager() const { return m_item; }
    ZephraEngine::GUIWindow* GetWindow() const { return m_window; }

protected:
    void SetWindow(ZephraEngine::GUIWindow* window) { m_window = window; }

private:
    InventoryItemManager* m_item = nullptr;
    ZephraEngine::GUIWindow* m_window = nullptr;
};

} // namespace VovizUrozez
