#pragma once

// The base of the game's inventory panel: the panel and drag windows, the
// slots and the runtime entries of the items held, picking an item up and
// putting it back, and finding an item's catalogue node. The derived
// inventory builds the layout, adds and removes items and routes clicks.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "quests/QuestContentNames.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class SceneVariableManager;
}

namespace VovizUrozez
{

class InventoryItemManager;
class InventoryNotifierBase;
class InventorySlotBase;

class InventoryBase
{
public:
    static constexpr const char* kCompletionVariable = "_apply_animation_compete";
    static constexpr const char* kPickSound = Content::kPickItemSound;
    static constexpr const char* kPutSound = Content::kPutItemSound;

    // The document is the root of inventory.xml (may be null) and, like the
    // services, is not owned. The sound catalogue may be null.
    InventoryBase(GameTools::XMLNode<char>* document, GameTools::DataKeeper& keeper,
                  GameTools::SoundCatalogue* sounds, const GUITools::GUITextTool* textTool,
                  SceneTools::SceneVariableManager& variables, ZephraEngine::GUIWindow* parent);
    // Releases both windows, then the slots, then the entries.
    virtual ~InventoryBase();

    InventoryBase(const InventoryBase&) = delete;
    InventoryBase& operator=(const InventoryBase&) = delete;

    // The base adds nothing and returns null.
    virtual InventorySlotBase* AddItem(const std::string& name);
    virtual void RemoveItem(const std::string& name);
    virtual const std::string& GetCursorName() const { return m_cursorName; }
    // The slot's item follows the cursor in the drag window.
    virtual void PickItem(InventorySlotBase* slot);
    virtual void PutItemBack(InventorySlotBase* slot);
    virtual bool IsMouseOver() const;
    // Slot i at (i x spacing, 0).
    virtual void ArrangeSlots();

    InventorySlotBase* FindSlot(const std::string& name) const;
    // The item node of that name, or the first one whose "parts" name it.
    GameTools::XMLNode<char>* FindItemNode(const std::string& name) const;

    ZephraEngine::GUIWindow* GetPanelWindow() const { return m_panel; }
    ZephraEngine::GUIWindow* GetDragWindow() const { return m_drag; }
    InventorySlotBase* GetItemInHand() const { return m_itemInHand; }
    std::string& GetCompletion() const { return *m_completion; }
    const std::vector<std::unique_ptr<InventorySlotBase>>& GetSlots() const { return m_slots; }
    const std::vector<std::unique_ptr<InventoryItemManager>>& GetItems() const { return m_items; }
    InventoryNotifierBase* GetNotifier() const { return m_notifier; }

protected:
    GameTools::DataKeeper& Keeper() const { return m_keeper; }
    GameTools::SoundCatalogue* Sounds() const { return m_sounds; }
    const GUITools::GUITextTool* TextTool() const { return m_textTool; }
    SceneTools::SceneVariableManager& Variables() const { return m_variables; }
    std::vector<std::unique_ptr<InventorySlotBase>>& Slots() { return m_slots; }
    std::vector<std::unique_ptr<InventoryItemManager>>& Items() { return m_items; }
    void SetMouseOverWindow(ZephraEngine::GUIWindow* window) { m_mouseOver = window; }
    void SetSlotSpacing(float spacing) { m_slotSpacing = spacing; }
    void SetNotifier(InventoryNotifierBase* notifier) { m_notifier = notifier; }
    void SetCursorName(const std::string& name) { m_cursorName = name; }
    void SetItemInHand(InventorySlotBase* slot) { m_itemInHand = slot; }

private:
    void PlaySound(const char* name) const;

    GameTools::DataKeeper& m_keeper;
    const GUITools::GUITextTool* m_textTool = nullptr;
    SceneTools::SceneVariableManager& m_variables;
    GameTools::SoundCatalogue* m_sounds = nullptr;
    std::string* m_completion = nullptr;
    GameTools::XMLNode<char>* m_document = nullptr;
    // Item and part names to their item, the first in the document winning:
    // a location asks once per layer.
    std::unordered_map<std::string, GameTools::XMLNode<char>*> m_itemIndex;
    ZephraEngine::GUIWindow* m_panel = nullptr;
    ZephraEngine::GUIWindow* m_drag = nullptr;
    ZephraEngine::GUIWindow* m_mouseOver = nullptr;
    float m_slotSpacing = 0.0f;
    std::vector<std::unique_ptr<InventorySlotBase>> m_slots;
    std::vector<std::unique_ptr<InventoryItemManager>> m_items;
    InventorySlotBase* m_itemInHand = nullptr;
    std::string m_cursorName = "default";
    InventoryNotifierBase* m_notifier = nullptr;
};

} // namespace VovizUrozez
