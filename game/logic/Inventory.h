#pragma once

// The game's inventory bar: pages of eight slots in the interface scene
// "data\ingame_ui\inventory.xml" that open when the cursor nears the bar's
// edge and fold away again, can be locked open, page with two arrows, pick
// items up and put them back, refuse items not yet whole, and announce an
// item the story hands over in a pop-up from which it flies into its slot.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "game/ContentNames.h"
#include "quests/InventoryBase.h"

namespace ZephraEngine
{
class GUIButton;
class GUICheckBox;
} // namespace ZephraEngine

namespace SceneTools
{
class SceneLayer;
class ScenePlayer;
} // namespace SceneTools

namespace VovizUrozez
{
class InventoryState;
}

namespace TheGame
{

class GiveItemPopUpWindow;
class InventoryNotifier;
class InventorySlot;
class MotionCurve;

class Inventory : public VovizUrozez::InventoryBase
{
public:
    static constexpr const char* kSceneFile = Content::kInventoryScene;
    static constexpr const char* kShowVariable = "_is_give_item_popup_window_show";
    static constexpr std::int32_t kSlotsPerPage = 8;
    static constexpr float kSlotStep = 67.0f;
    static constexpr float kPageWidth = kSlotStep * kSlotsPerPage;
    static constexpr float kCloseDelay = 1.5f;
    // Cursor heights (GUI units) that open the bar and start its close count.
    static constexpr float kOpenBelow = 24.0f;
    static constexpr float kStayAbove = 100.0f;
    // Returning items and flying parts below this height open the bar.
    static constexpr float kNearBar = 300.0f;
    static constexpr float kHiddenDrop = 120.0f;

    // Missing layers or controls of the wrong kind are fatal.
    Inventory(GameTools::SoundCatalogue* sounds, ZephraEngine::GUIWindow* parent,
              GameTools::XMLNode<char>* itemDefinitions, GameTools::DataKeeper& keeper,
              SceneTools::SceneVariableManager& variables, GUITools::GUITextTool* textTool);
    ~Inventory() override;

    // An item, or one part of it; a name inventory.xml does not know is fatal.
    VovizUrozez::InventorySlotBase* AddItem(const std::string& name) override;
    void RemoveItem(const std::string& name) override;
    bool IsMouseOver() const override;
    // Slots in a row, and the page of the last one.
    void ArrangeSlots() override;

    void GiveItem(const std::string& name);
    void ShowGiveItemPopUp();
    void ApplyItemInHand(bool atSlot, bool animated);
    void RejectItemInHand();
    void ReturnItemInHand();
    void SetPage(std::int32_t page);
    void ShowItemPage(const std::string& name);
    ZephraEngine::Vector2 GetItemSlotCentre(const std::string& name) const;
    // The window the slots ride on: a mark on a slot lies over them and
    // under the bar's pop-up and whatever covers the bar.
    ZephraEngine::GUIWindow* ScrollWindow() const;
    void Update(bool paused);
    // Records naming no item are skipped with an error line; counts and the
    // page are brought into range.
    void LoadState(const VovizUrozez::InventoryState& state);
    void SaveState(VovizUrozez::InventoryState& state) const;

    // Written by the game logic each frame.
    void SetAcceptsInput(bool accepts) { m_acceptsInput = accepts; }
    void SetVisible(bool visible) { m_visible = visible; }
    void SetShown(bool shown) { m_shown = shown; }
    void SetAutoOpen(bool autoOpen) { m_autoOpen = autoOpen; }
    // The bar told to open or close by the game logic, its close count
    // started afresh.
    void Open(float closeDelay = kCloseDelay);
    void Close();
    // An item flying in or travelling back to its slot.
    bool IsMovingItem() const;
    bool IsPopUpShowing() const;

    std::wstring& PendingComment() { return m_pendingComment; }
    bool IsApplying() const { return m_applying; }
    bool ArePartsFlying() const { return m_partsFlying; }
    bool IsOpen() const { return m_open; }
    float GetCloseDelay() const { return m_closeDelay; }
    bool IsVisible() const { return m_visible; }
    bool IsAcceptingInput() const { return m_acceptsInput; }
    bool IsShown() const { return m_shown; }
    bool IsAutoOpen() const { return m_autoOpen; }
    float GetOpenness() const { return m_openness; }
    float GetShowing() const { return m_showing; }
    std::int32_t GetPage() const { return m_page; }
    std::int32_t GetLastPage() const { return m_lastPage; }
    float GetScrollX() const { return m_scrollX; }
    bool IsCursorShown() const { return m_showCursor; }
    VovizUrozez::InventorySlotBase* GetHoveredSlot() const { return m_hoveredSlot; }
    const std::wstring& GetHoveredName() const { return m_hoveredName; }
    InventorySlot& GetSlot(std::size_t index) const;
    SceneTools::ScenePlayer& GetScene() const { return *m_scene; }
    GiveItemPopUpWindow& GetPopUp() const { return *m_popUp; }
    SceneTools::SceneLayer& GetSlidePart() const { return *m_slidePart; }
    SceneTools::SceneLayer& GetScrollPart() const { return *m_scrollPart; }
    ZephraEngine::GUICheckBox& GetLock() const { return *m_lock; }
    ZephraEngine::GUIButton& GetScrollLeftButton() const { return *m_scrollLeft; }
    ZephraEngine::GUIButton& GetScrollRightButton() const { return *m_scrollRight; }

private:
    SceneTools::SceneLayer& RequireLayer(const std::string& path, const std::string& name) const;
    SceneTools::SceneLayer& FirstLayer(const std::string& name, const std::wstring& missing) const;
    void PlaceStrip();
    // Takes slot index and its item out, the rest closing up.
    void EraseSlot(std::size_t index);
    // The page of the last slot after slots went.
    void AfterRemoval();
    void MustOpen();
    // The item in hand moves straight back to its slot in that state.
    void SendItemBack(std::int32_t state);
    void UpdateSlots(bool paused);
    void UpdateClicks();
    void UpdateOpening();
    void UpdatePaging();
    void UpdatePopUp();
    void PlaySound(const char* name) const;

    std::unique_ptr<InventoryNotifier> m_notifier;
    std::unique_ptr<SceneTools::ScenePlayer> m_scene;
    SceneTools::SceneLayer* m_slidePart = nullptr;
    SceneTools::SceneLayer* m_scrollPart = nullptr;
    ZephraEngine::GUICheckBox* m_lock = nullptr;
    ZephraEngine::GUIButton* m_scrollLeft = nullptr;
    ZephraEngine::GUIButton* m_scrollRight = nullptr;
    std::unique_ptr<MotionCurve> m_scrollLeftCurve;
    std::unique_ptr<MotionCurve> m_scrollRightCurve;
    std::unique_ptr<MotionCurve> m_slideCurve;
    std::unique_ptr<GiveItemPopUpWindow> m_popUp;
    ZephraEngine::Vector2 m_stripOrigin;

    std::wstring m_pendingComment;
    VovizUrozez::InventorySlotBase* m_hoveredSlot = nullptr;
    std::wstring m_hoveredName;
    bool m_showCursor = true;
    bool m_acceptsInput = true;
    bool m_visible = true;
    bool m_shown = true;
    float m_showing = 1.0f;
    bool m_open = false;
    float m_openness = 0.0f;
    float m_closeTimer = 0.0f;
    float m_closeDelay = kCloseDelay;
    bool m_autoOpen = true;
    std::int32_t m_page = 0;
    std::int32_t m_lastPage = 0;
    float m_scrollX = 0.0f;
    float m_scrollFrom = 0.0f;
    bool m_itemAdded = false;
    bool m_applying = false;
    bool m_partsFlying = false;
    // The strip's window is the slots' parent, so its flag can wait for
    // paging; what the slots see meanwhile.
    bool m_stripDeferred = false;
    bool m_stripEnabled = false;
};

} // namespace TheGame
