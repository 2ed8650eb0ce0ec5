/*
 * Builds one close-up on a scene added to the location's scene group. It requires a "close_button"
 * layer whose control is a GUIButton, and a darkening layer. The window starts transparent and
 * disabled. SetOpen only changes the flag, logs, and freezes or frees the parent's controls.
 * UpdateFade, called once per frame, then moves the window's alpha toward the flag. IsCloseClicked
 * and SetControlsEnabled act on the two controls found here.
 */
#include "quests/Subscreen.h"

#include <algorithm>

#include "engine/gui/GUIButton.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneServices.h"

namespace VovizUrozez
{

namespace
{

constexpr const char* kCloseButton = "close_button";
constexpr const char* kDarkening = "vorlenik";

} // namespace

Subscreen::Subscreen(const std::string& name, const std::string& scenePath, Subscreen* parent,
                     std::int32_t windowLayer, SceneTools::ScenePlayersGroup& scenes,
                     ZephraEngine::GUIWindow* parentWindow)
    : m_name(name), m_player(&scenes.AddScene(scenePath, parentWindow, "")), m_parent(parent)
{
    // Alpha 0 and disabled match m_open's initial false, so UpdateFade's finished-fade check
    // returns at once until SetOpen(true).
    ZephraEngine::GUIWindow& window = *m_player->GetSceneWindow();
    window.SetLayer(windowLayer);
    window.SetAlpha(0.0f);
    window.SetEnabled(false);

    SceneTools::SceneLayer* button = m_player->GetLayer(kCloseButton);
    if (button == nullptr)
        QuestAbort(L"Subscreen '" + Wide(name) + L"' does not contain close button");
    // The layer exists but may hold some other kind of control, so the cast is checked separately
    // and gets its own fatal message.
    m_closeButton = dynamic_cast<ZephraEngine::GUIButton*>(button->GetControl());
    if (m_closeButton == nullptr)
        QuestAbort(L"Close button layer '" + Wide(button->GetName()) + L"' in subscreen '" +
                   Wide(name) + L"' is not a GUIButton");
    m_darkening = m_player->GetLayer(kDarkening);
    if (m_darkening == nullptr)
        QuestAbort(L"Subscreen '" + Wide(name) + L"' does not contain 'vorlenik' layer");
}

Subscreen::~Subscreen() = default;

void Subscreen::SetOpen(bool open)
{
    // Only a real change logs and touches the parent. A repeated SetOpen with the same value just
    // stores the flag again.
    if (open && !m_open)
    {
        QuestInfo(L"Opening '" + Wide(m_name) + L"' subscreen...");
        if (m_parent != nullptr)
            m_parent->SetControlsEnabled(false);
    }
    else if (!open && m_open)
    {
        QuestInfo(L"Closing '" + Wide(m_name) + L"' subscreen...");
        if (m_parent != nullptr)
            m_parent->SetControlsEnabled(true);
    }
    m_open = open;
}

void Subscreen::UpdateFade()
{
    ZephraEngine::GUIWindow& window = *m_player->GetSceneWindow();
    // A finished fade stays where it is: nothing to do every frame.
    if (window.GetOwnAlpha() == (m_open ? 1.0f : 0.0f) && window.IsOwnEnabled() == m_open)
        return;
    const float direction = m_open ? 1.0f : -1.0f;
    // For example, a 0.02 s frame while opening moves alpha from 0.5 to 0.58. The clamp stops the
    // value at 0 and 1, so a full fade at kFadeSpeed 4 takes a quarter of a second.
    const float alpha = std::clamp(
        window.GetOwnAlpha() + direction * SceneTools::SceneFrameTime() * kFadeSpeed, 0.0f, 1.0f);
    // A closing close-up keeps taking input until alpha falls to kInputAlpha or below. The next
    // frame then finds alpha 0 and the window disabled, and stops.
    window.SetEnabled(alpha > kInputAlpha);
    window.SetAlpha(alpha);
}

bool Subscreen::IsCloseClicked() const
{
    // While the scene's layers take no input, neither control counts as clicked.
    if (!m_player->GetLayers().IsInputEnabled())
        return false;
    return m_player->IsMouseClickedOnLayer(m_darkening->GetPath()) || m_closeButton->IsClicked();
}

void Subscreen::SetControlsEnabled(bool enabled)
{
    // SetEnabled recomputes the effective states below each control.
    m_closeButton->SetEnabled(enabled);
    // The darkening layer may carry no control; then only the close button changes.
    if (ZephraEngine::GUIWindow* control = m_darkening->GetControl(); control != nullptr)
        control->SetEnabled(enabled);
}

} // namespace VovizUrozez
