#pragma once

// The inventory scene's window that announces an item the story hands over:
// its name in the "you got" label, its picture at the item place, and the
// close request the scene's script sets.

#include <string>

#include "game/ContentNames.h"
#include "quests/GiveItemPopUpWindowBase.h"

namespace ZephraEngine
{
class GUITextLabel;
}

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

class GiveItemPopUpWindow : public VovizUrozez::GiveItemPopUpWindowBase
{
public:
    static constexpr const char* kRoot = "give_item_pop_up";
    static constexpr const char* kItemPlace = "give_item_pop_up/window/background/item_place";
    static constexpr const char* kLabel = "give_item_pop_up/window/background/you_got_label";
    static constexpr const char* kCloseVariable = "_is_give_item_popup_window_close";
    static constexpr const char* kTextKey = Content::kYouGotText;

    // A missing layer, or a label layer that is no text label, is fatal.
    GiveItemPopUpWindow(SceneTools::ScenePlayer& scene, const GUITools::GUITextTool* textTool);

    void Update() override {}
    // Calls ON_OPEN_GIVE_ITEM_POPUP or ON_CLOSE_GIVE_ITEM_POPUP in the
    // scene's scripts.
    void Show(bool open) override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    ZephraEngine::Vector2 GetPosition() const override;
    // Relative to GetPosition, as the flights add them.
    ZephraEngine::Vector2 GetItemPlacePosition() const override { return m_itemPlacePosition; }
    ZephraEngine::GUIWindow* GetItemPlaceWindow() const override;
    void AttachItemIcon(VovizUrozez::InventoryItem& item) override;
    bool IsCloseRequested() const override { return !m_closeRequest->empty(); }
    void SetItem(const VovizUrozez::InventoryItemInfo* info) override;

    void ClearCloseRequest() { m_closeRequest->clear(); }
    bool IsOpen() const { return m_open; }
    ZephraEngine::GUITextLabel& GetLabel() const { return *m_label; }

private:
    ZephraEngine::GUIWindow* RootControl() const;

    SceneTools::ScenePlayer& m_scene;
    const GUITools::GUITextTool* m_textTool;
    SceneTools::SceneLayer* m_root = nullptr;
    SceneTools::SceneLayer* m_itemPlace = nullptr;
    ZephraEngine::GUITextLabel* m_label = nullptr;
    bool m_open = false;
    ZephraEngine::Vector2 m_itemPlacePosition;
    std::string* m_closeRequest = nullptr;
};

} // namespace TheGame
