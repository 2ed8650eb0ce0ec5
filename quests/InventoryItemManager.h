#pragma once

// The runtime entry of one item in the inventory: its catalogue entry, icon,
// big item and flights, the count of pieces held, and the state machine that
// drives the big item through arriving, carrying, applying, returning and
// disappearing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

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

class GiveItemPopUpWindowBase;
class InventoryItem;
class InventoryItemController;
class InventoryItemIcon;
class InventoryItemInfo;
class InventoryNotifierBase;

class InventoryItemManager
{
public:
    enum State : std::int32_t
    {
        STATE_ARRIVING = 0,
        STATE_IN_SLOT = 1,
        STATE_IN_HAND = 2,
        STATE_APPLYING = 3,
        STATE_APPLYING_THEN_RETURNING = 4,
        STATE_CONSUMED = 5,
        STATE_RETURNING_WITH_FADE = 6,
        STATE_RETURNING = 7,
        STATE_GONE = 9,
    };
    // Where flights start and where every path bends (the bend is kept, not
    // flown).
    static const ZephraEngine::Vector2 kFlightStart;
    static const ZephraEngine::Vector2 kMiddle;

    // The notifier may be null; the catalogue entry is read from node.
    InventoryItemManager(GameTools::DataKeeper& keeper, GameTools::SoundCatalogue* sounds,
                         GameTools::XMLNode<char>& node, const GUITools::GUITextTool* textTool,
                         SceneTools::SceneVariableManager& variables,
                         InventoryNotifierBase* notifier);
    ~InventoryItemManager();

    InventoryItemManager(const InventoryItemManager&) = delete;
    InventoryItemManager& operator=(const InventoryItemManager&) = delete;

    // Enters a state with its entry actions; an unlisted state aborts.
    void SetState(std::int32_t state);
    // Sets the state without its entry actions, as picking up, putting back
    // and the derived inventory do.
    void SetStateDirectly(std::int32_t state) { m_state = state; }
    void Update();
    // One more piece, up to the total.
    void IncrementCount();
    // The pop-up is not owned and must outlive the flight's wait.
    void AddFlyingItem(ZephraEngine::GUIWindow* window, const ZephraEngine::Vector2& target,
                       const std::string& partName, GiveItemPopUpWindowBase& popUp);
    // completion: the text a scene sets when the application animation has
    // finished; it is cleared when taken. May be null.
    void StartApply(ZephraEngine::GUIWindow* window, std::string* completion, bool animated);
    void StartApplyAt(bool animated, std::string* completion, const ZephraEngine::Vector2& target,
                      ZephraEngine::GUIWindow* window);

    InventoryItemInfo& GetInfo() const { return *m_info; }
    InventoryItemIcon& GetIcon() const { return *m_icon; }
    InventoryItem& GetBigItem() const { return *m_bigItem; }
    const std::vector<std::unique_ptr<InventoryItemController>>& GetFlights() const
    {
        return m_flights;
    }
    InventoryNotifierBase* GetNotifier() const { return m_notifier; }
    GameTools::SoundCatalogue* GetSounds() const { return m_sounds; }
    std::int32_t GetCount() const { return m_count; }
    void SetCount(std::int32_t count) { m_count = count; }
    std::int32_t GetState() const { return m_state; }
    std::int32_t GetApplyStep() const { return m_applyStep; }
    std::int32_t GetReturnStep() const { return m_returnStep; }
    std::int32_t GetFadeStep() const { return m_fadeStep; }
    bool IsAnimated() const { return m_animated; }
    const std::string* GetCompletion() const { return m_completion; }
    ZephraEngine::GUIWindow* GetParentWindow() const { return m_parentWindow; }
    void SetParentWindow(ZephraEngine::GUIWindow* window) { m_parentWindow = window; }
    // The way back to the slot for the returning states.
    void SetPath(const ZephraEngine::Vector2& start, const ZephraEngine::Vector2& middle,
                 const ZephraEngine::Vector2& end);
    const ZephraEngine::Vector2& GetPathStart() const { return m_start; }
    const ZephraEngine::Vector2& GetPathEnd() const { return m_end; }

private:
    void HideBigItem();
    // Fades the big item in or out at speed.
    void FadeBigItem(bool in, float speed);
    void BeginApply();
    // Apply steps 0 and 1 of an animated application; true once step 2
    // has found the hide range ended.
    bool AnimatedApplyDone();
    // Back in the hand after an application.
    void ReturnToHand();
    void UpdateState();
    void UpdateIcon();
    void UpdateFlights();

    std::unique_ptr<InventoryItemInfo> m_info;
    std::unique_ptr<InventoryItemIcon> m_icon;
    std::vector<std::unique_ptr<InventoryItemController>> m_flights;
    InventoryNotifierBase* m_notifier = nullptr;
    std::unique_ptr<InventoryItem> m_bigItem;
    std::int32_t m_count = 0;
    std::int32_t m_state = STATE_ARRIVING;
    ZephraEngine::Vector2 m_start;
    ZephraEngine::Vector2 m_middle;
    ZephraEngine::Vector2 m_end;
    std::int32_t m_fadeStep = 0;
    std::int32_t m_returnStep = 0;
    std::int32_t m_applyStep = 0;
    bool m_animated = false;
    std::string* m_completion = nullptr;
    ZephraEngine::GUIWindow* m_parentWindow = nullptr;
    GameTools::DataKeeper& m_keeper;
    GameTools::SoundCatalogue* m_sounds = nullptr;
    SceneTools::SceneVariableManager& m_variables;
};

} // namespace VovizUrozez
