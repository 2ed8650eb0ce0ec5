/*
 * Tracks one Item per scene layer, each with an in-use flag; the layers themselves are not owned.
 * ShowPopupLayer takes a free layer, or the most faded busy one, writes the points into its label,
 * moves the label's parent to the given position and fires kEvent with the layer's path so the
 * scene animates it. ReleaseFinished frees busy layers whose alpha has fallen below kGone, and
 * HideAll frees every layer and zeroes its alpha.
 */
#include "game/logic/PopupItemsManager.h"

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"

namespace TheGame
{

namespace
{

constexpr float kGone = 0.0001f;

ZephraEngine::GUIWindow* LabelOf(const SceneTools::SceneLayer& layer)
{
    return layer.GetSprite() != nullptr ? layer.GetSprite()->GetControl() : nullptr;
}

// A layer with no sprite reads alpha 0, so it counts as the most faded and as finished.
float AlphaOf(const SceneTools::SceneLayer& layer)
{
    return layer.GetSprite() != nullptr ? layer.GetSprite()->GetColor().a : 0.0f;
}

} // namespace

PopupItemsManager::PopupItemsManager(const std::vector<SceneTools::SceneLayer*>& layers,
                                     const GUITools::GUITextTool& textTool)
    : m_textTool(textTool)
{
    SetLayers(layers);
}

void PopupItemsManager::SetLayers(const std::vector<SceneTools::SceneLayer*>& layers)
{
    m_items.clear();
    for (SceneTools::SceneLayer* layer : layers)
        m_items.push_back({layer, false});
}

void PopupItemsManager::ShowPopupLayer(SceneTools::ScenePlayer& scene,
                                       const ZephraEngine::Vector2& position, std::uint32_t points)
{
    if (m_items.empty())
        ZephraEngine::MessageManager::instance->Abort(
            L"PopupItemsManager::ShowPopupLayer(). No popup layers in scene " +
            ZephraEngine::NarrowToWide(scene.GetFileName()));
    Item* chosen = nullptr;
    for (Item& item : m_items)
        if (!item.inUse)
        {
            chosen = &item;
            break;
        }
    // The strict < keeps the earlier of two equal layers. Example: alphas 0.8, 0.3 and 0.3 choose
    // the second layer.
    if (chosen == nullptr)
    {
        // All busy: the most faded one, the first of equals.
        chosen = &m_items.front();
        for (Item& item : m_items)
            if (AlphaOf(*item.layer) < AlphaOf(*chosen->layer))
                chosen = &item;
    }
    chosen->inUse = true;

    std::wstring text = m_textTool.GetText(kTextKey);
    // Example: 150 points turn "#SCORE#" into "150".
    ZephraEngine::ReplaceAllW(text, L"#SCORE#", ZephraEngine::UIntToWString(points));
    ZephraEngine::GUIWindow* window = LabelOf(*chosen->layer);
    if (auto* label = dynamic_cast<ZephraEngine::GUITextLabel*>(window))
        label->SetText(text);
    // The label's parent is moved rather than the label, so the label keeps its place inside it.
    if (window != nullptr && window->GetParent() != nullptr)
        window->GetParent()->SetPosition(position);
    scene.FireEvent(kEvent, chosen->layer->GetPath(), 0.0f);
}

// A layer counts as finished once the scene's animation has faded its sprite below kGone.
void PopupItemsManager::ReleaseFinished()
{
    for (Item& item : m_items)
        if (item.inUse && AlphaOf(*item.layer) < kGone)
            item.inUse = false;
}

void PopupItemsManager::HideAll()
{
    for (Item& item : m_items)
    {
        item.inUse = false;
        if (GameTools::Sprite2D* sprite = item.layer->GetSprite())
            sprite->SetAlpha(0.0f);
        if (ZephraEngine::GUIWindow* window = LabelOf(*item.layer))
            window->SetAlpha(0.0f);
    }
}

} // namespace TheGame
