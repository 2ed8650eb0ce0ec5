#pragma once

// The small picture of an item in its slot, with a "count/total" label for
// an item made of several pieces.

#include <cstdint>
#include <memory>
#include <string>

#include "quests/QuestContentNames.h"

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

namespace SceneTools
{
class SceneVariableManager;
}

namespace VovizUrozez
{

class InventoryItemInfo;
class InventorySlotBase;

class InventoryItemIcon
{
public:
    static constexpr float kSize = 64.0f;
    static constexpr const char* kCountFont = Content::kItemsCountFont;

    // The info is not owned.
    InventoryItemIcon(GameTools::DataKeeper& keeper, const InventoryItemInfo& info);
    virtual ~InventoryItemIcon();

    InventoryItemIcon(const InventoryItemIcon&) = delete;
    InventoryItemIcon& operator=(const InventoryItemIcon&) = delete;

    // A single item keeps its picture and shows no label.
    void SetCount(const SceneTools::SceneVariableManager& variables, std::int32_t count);

    ZephraEngine::GUIWindow* GetWindow() const { return m_window; }
    GameTools::Sprite2D& GetSprite() const { return *m_sprite; }
    const std::string& GetShaderName() const { return m_shaderName; }
    ZephraEngine::GUITextLabel* GetCountLabel() const { return m_countLabel; }
    InventorySlotBase* GetSlot() const { return m_slot; }
    // The derived slot hangs the icon window under its own.
    void SetSlot(InventorySlotBase* slot) { m_slot = slot; }
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

private:
    void MakeSprite(const std::string& shaderName);

    GameTools::DataKeeper& m_keeper;
    ZephraEngine::GUIWindow* m_window = nullptr;
    const InventoryItemInfo& m_info;
    std::string m_shaderName;
    std::unique_ptr<GameTools::Sprite2D> m_sprite;
    InventorySlotBase* m_slot = nullptr;
    ZephraEngine::GUITextLabel* m_countLabel = nullptr;
    bool m_shown = false;
};

} // namespace VovizUrozez
