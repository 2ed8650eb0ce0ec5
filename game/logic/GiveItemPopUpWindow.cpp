/*
 * Drives the inventory scene's give-item pop-up through layers found by fixed paths. The
 * constructor resolves the root, item-place and label layers, aborting when one is missing or the
 * label is not a text label. It also makes the root transparent, stores the item place's offset
 * from the root, and binds the close-request variable. Visibility follows the enabled flag of the
 * root's control, and Show records the open state and calls the matching script function. SetItem
 * fills the label from the text tool, and AttachItemIcon reparents an item's control into the item
 * place.
 */
#include "game/logic/GiveItemPopUpWindow.h"

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "quests/InventoryItem.h"
#include "quests/InventoryItemInfo.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneScriptManager.h"
#include "scenes/SceneVariableManager.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"

using ZephraEngine::Vector2;

namespace TheGame
{

namespace
{
// The layer given to the item icon inside the item-place window.
constexpr std::int32_t kIconLayer = 10;

SceneTools::SceneLayer& RequireLayer(SceneTools::ScenePlayer& scene, const std::string& path)
{
    SceneTools::SceneLayer* layer = scene.GetLayer(path);
    if (layer == nullptr)
    {
        // The message names only the last path segment; for example ".../background/item_place"
        // gives "item_place".
        const std::size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        ZephraEngine::MessageManager::instance->Abort(L"Inventory: Cannot find layer '" +
                                                      ZephraEngine::NarrowToWide(name) + L"'");
    }
    return *layer;
}

// The sprite's place on the virtual screen.
Vector2 AbsolutePosition(const SceneTools::SceneLayer& layer)
{
    // Prefers the sprite's position, falls back to the control's, and returns the zero vector when
    // the layer has neither.
    const GameTools::Sprite2D* sprite = layer.GetSprite();
    if (sprite != nullptr)
        return sprite->GetAbsolutePosition();
    return layer.GetControl() != nullptr ? layer.GetControl()->GetAbsolutePosition() : Vector2{};
}
} // namespace

GiveItemPopUpWindow::GiveItemPopUpWindow(SceneTools::ScenePlayer& scene,
                                         const GUITools::GUITextTool* textTool)
    : m_scene(scene), m_textTool(textTool)
{
    m_root = &RequireLayer(scene, kRoot);
    m_itemPlace = &RequireLayer(scene, kItemPlace);
    SceneTools::SceneLayer& label = RequireLayer(scene, kLabel);
    // This check comes before the static_cast below, which relies on the label layer being a
    // text-label sprite.
    if (label.GetSprite() == nullptr ||
        label.GetSprite()->GetType() != GameTools::Sprite2D::SPRITE_TEXT_LABEL)
        ZephraEngine::MessageManager::instance->Abort(
            L"Inventory: layer 'you_got_label' is not a text label!");
    m_label = static_cast<ZephraEngine::GUITextLabel*>(label.GetControl());

    // Both the sprite and the control get alpha 0, so the root starts transparent whichever one
    // the layer carries.
    if (m_root->GetSprite() != nullptr)
        m_root->GetSprite()->SetAlpha(0.0f);
    if (m_root->GetControl() != nullptr)
        m_root->GetControl()->SetAlpha(0.0f);
    // This is the item place's absolute position minus the root sprite's own position. For
    // example, a place at (400, 300) with the root at (300, 200) stores (100, 100).
    m_itemPlacePosition = AbsolutePosition(*m_itemPlace) - GetPosition();
    // Keeps the address of the stored string, so IsCloseRequested sees the script's writes without
    // a lookup by name.
    m_closeRequest = &scene.GetVariables().GetOrCreateVar(kCloseVariable);
}

void GiveItemPopUpWindow::Show(bool open)
{
    m_open = open;
    const char* function = open ? "ON_OPEN_GIVE_ITEM_POPUP" : "ON_CLOSE_GIVE_ITEM_POPUP";
    m_scene.GetScripts().CallFunction(function);
}

// Uses the root's own control first, then its sprite's control. When it returns null, SetVisible
// does nothing and IsVisible reports false.
ZephraEngine::GUIWindow* GiveItemPopUpWindow::RootControl() const
{
    if (m_root->GetControl() != nullptr)
        return m_root->GetControl();
    return m_root->GetSprite() != nullptr ? m_root->GetSprite()->GetControl() : nullptr;
}

void GiveItemPopUpWindow::SetVisible(bool visible)
{
    if (ZephraEngine::GUIWindow* control = RootControl())
        control->SetEnabled(visible);
}

bool GiveItemPopUpWindow::IsVisible() const
{
    const ZephraEngine::GUIWindow* control = RootControl();
    return control != nullptr && control->IsEnabled();
}

Vector2 GiveItemPopUpWindow::GetPosition() const
{
    return m_root->GetSprite() != nullptr ? m_root->GetSprite()->GetPosition() : Vector2{};
}

ZephraEngine::GUIWindow* GiveItemPopUpWindow::GetItemPlaceWindow() const
{
    return m_itemPlace->GetSprite() != nullptr ? m_itemPlace->GetSprite()->GetControl() : nullptr;
}

void GiveItemPopUpWindow::AttachItemIcon(VovizUrozez::InventoryItem& item)
{
    ZephraEngine::GUIWindow* place = GetItemPlaceWindow();
    if (place == nullptr)
        return;
    // The item is reparented before its position is set. For example, a place of size (128, 96)
    // puts it at (64, 48).
    item.GetControl()->SetParent(place);
    item.GetControl()->SetLayer(kIconLayer);
    // The item keeps the point as its resting place unless it is off screen.
    item.SetPosition(place->GetSize() * 0.5f);
}

void GiveItemPopUpWindow::SetItem(const VovizUrozez::InventoryItemInfo* info)
{
    // The base class is always told. A null info returns early and leaves the label with its
    // previous text.
    GiveItemPopUpWindowBase::SetItem(info);
    if (info == nullptr)
        return;
    // Without a text tool the label becomes empty. Otherwise the token is replaced
    // case-insensitively, so "%item_name%" matches as well.
    std::wstring text = m_textTool != nullptr ? m_textTool->GetText(kTextKey) : std::wstring();
    ZephraEngine::ReplaceAllNoCaseW(text, L"%ITEM_NAME%", info->GetDisplayName());
    m_label->SetText(text);
}

} // namespace TheGame
