#pragma once

// The "you got an item" pop-up as the flights see it: where the item is
// shown inside it and whether the player has closed it. The game derives
// its own window from it.

#include "engine/core/Vector2.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace VovizUrozez
{

class InventoryItem;
class InventoryItemInfo;

class GiveItemPopUpWindowBase
{
public:
    GiveItemPopUpWindowBase() = default;
    virtual ~GiveItemPopUpWindowBase() = default;

    GiveItemPopUpWindowBase(const GiveItemPopUpWindowBase&) = delete;
    GiveItemPopUpWindowBase& operator=(const GiveItemPopUpWindowBase&) = delete;

    // Once a frame.
    virtual void Update() = 0;
    virtual void Show(bool open) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // GUI coordinates of the pop-up.
    virtual ZephraEngine::Vector2 GetPosition() const = 0;
    // Where the item is shown, relative to the pop-up's position.
    virtual ZephraEngine::Vector2 GetItemPlacePosition() const = 0;
    virtual ZephraEngine::GUIWindow* GetItemPlaceWindow() const = 0;
    // The flying item's model is shown at the item place until it leaves.
    virtual void AttachItemIcon(InventoryItem& item) = 0;
    virtual bool IsCloseRequested() const = 0;
    // The info is not owned.
    virtual void SetItem(const InventoryItemInfo* info) { m_item = info; }

    const InventoryItemInfo* GetItem() const { return m_item; }

private:
    const InventoryItemInfo* m_item = nullptr;
};

} // namespace VovizUrozez
