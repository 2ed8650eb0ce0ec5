#pragma once

// One flight of a received item: its model waits in the give-item pop-up,
// fading in, until the player closes the pop-up, then flies to the slot
// with a particle trail and tells the entry's notifier when it lands.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "quests/QuestContentNames.h"

namespace ZephraEngine
{
class GUIWindow;
class ParticleSystem;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
}

namespace VovizUrozez
{

class GiveItemPopUpWindowBase;
class InventoryItem;
class InventoryItemInfo;
class InventoryItemManager;

class InventoryItemController
{
public:
    static constexpr const char* kTrail = Content::kItemFlyTrail;
    // Every flight comes from the pop-up.
    static constexpr std::int32_t kFromPopUp = 2;

    // The owner outlives its flights.
    InventoryItemController(const std::string& partName, InventoryItemManager& owner,
                            const InventoryItemInfo& info, GameTools::DataKeeper& keeper);
    // Releases the trail when the particle manager still holds it.
    virtual ~InventoryItemController();

    InventoryItemController(const InventoryItemController&) = delete;
    InventoryItemController& operator=(const InventoryItemController&) = delete;

    // The pop-up is not owned and must outlive the wait.
    void Start(const ZephraEngine::Vector2& target, GiveItemPopUpWindowBase& popUp,
               ZephraEngine::GUIWindow* window);
    void Update();

    bool IsFinished() const { return m_finished; }
    std::int32_t GetState() const { return m_state; }
    std::int32_t GetStep() const { return m_step; }
    InventoryItem& GetItem() const { return *m_item; }
    ZephraEngine::ParticleSystem* GetTrail() const { return m_trail; }
    const ZephraEngine::Vector2& GetStart() const { return m_start; }
    const ZephraEngine::Vector2& GetEnd() const { return m_end; }

private:
    void StartTrail();

    std::unique_ptr<InventoryItem> m_item;
    std::int32_t m_state = kFromPopUp;
    std::int32_t m_step = 0;
    InventoryItemManager& m_owner;
    bool m_finished = false;
    ZephraEngine::Vector2 m_start;
    ZephraEngine::Vector2 m_middle;
    ZephraEngine::Vector2 m_end;
    GiveItemPopUpWindowBase* m_popUp = nullptr;
    ZephraEngine::GUIWindow* m_window = nullptr;
    ZephraEngine::ParticleSystem* m_trail = nullptr;
};

} // namespace VovizUrozez
