#pragma once

// One cell of the inventory bar: its item's icon, a flash when something
// lands in it, and the item's name on an unrolling paper scroll while the
// mouse rests on it.

#include <memory>

#include "engine/core/Vector2.h"
#include "quests/InventorySlotBase.h"

namespace ZephraEngine
{
class GUITextLabel;
class GUIWindow;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
class Sprite2D;
} // namespace GameTools

namespace TheGame
{

class InventorySlot : public VovizUrozez::InventorySlotBase
{
public:
    static constexpr float kFlashFps = 15.0f;
    static constexpr float kScrollFps = 100.0f;
    static constexpr float kNameCentreY = 110.0f;

    // A missing "map/scroll" model or shader is fatal.
    InventorySlot(const ZephraEngine::Vector2& size, GameTools::DataKeeper& keeper,
                  ZephraEngine::GUIWindow* strip);
    ~InventorySlot() override;

    void Update(bool paused) override;
    // As Update, with the strip's enabled state given rather than read: the
    // bar sets the strip's flag only once the frame's paging is known.
    void Update(bool paused, bool stripEnabled);
    void SetItemManager(VovizUrozez::InventoryItemManager* item) override;
    // Restarts the flash from its first frame.
    void Flash();

    bool IsNameShown() const { return m_nameShown; }
    GameTools::Sprite2D& GetFlash() const { return *m_flash; }
    GameTools::Sprite2D& GetScroll() const { return *m_scroll; }
    ZephraEngine::GUITextLabel* GetNameLabel() const { return m_nameLabel; }

private:
    // Sizes the label to its text and stops the paper where the name ends.
    void LayOutName();
    void Refresh(bool paused, bool enabled);

    ZephraEngine::Vector2 m_size;
    std::unique_ptr<GameTools::Sprite2D> m_flash;
    std::unique_ptr<GameTools::Sprite2D> m_scroll;
    ZephraEngine::GUITextLabel* m_nameLabel = nullptr;
    bool m_nameShown = false;
};

} // namespace TheGame
