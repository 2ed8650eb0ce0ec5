#pragma once

// The five score pop-up layers of the interface scene: a score bonus takes
// a free one (or the most faded), shows its points and lets the scene
// animate it; a layer whose picture has faded out is free again.

#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/ContentNames.h"

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class SceneLayer;
class ScenePlayer;
} // namespace SceneTools

namespace TheGame
{

class PopupItemsManager
{
public:
    static constexpr const char* kTextKey = Content::kPopupItemText;
    static constexpr const char* kEvent = "show_bonus";

    struct Item
    {
        SceneTools::SceneLayer* layer = nullptr;
        bool inUse = false;
    };

    PopupItemsManager(const std::vector<SceneTools::SceneLayer*>& layers,
                      const GUITools::GUITextTool& textTool);
    virtual ~PopupItemsManager() = default;

    PopupItemsManager(const PopupItemsManager&) = delete;
    PopupItemsManager& operator=(const PopupItemsManager&) = delete;

    // Drops the slots held before.
    void SetLayers(const std::vector<SceneTools::SceneLayer*>& layers);
    // Fatal without layers.
    void ShowPopupLayer(SceneTools::ScenePlayer& scene, const ZephraEngine::Vector2& position,
                        std::uint32_t points);
    void ReleaseFinished();
    void HideAll();

    const std::vector<Item>& GetItems() const { return m_items; }

private:
    std::vector<Item> m_items;
    const GUITools::GUITextTool& m_textTool;
};

} // namespace TheGame
