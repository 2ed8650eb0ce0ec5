/*
 * Makes a layer follow the cursor. It moves the layer's control under the container's top window
 * while it is picked or dropping, and back under its original parent once it is put. Change sets
 * the mode from the "state" attribute, Update moves the sprite each frame according to that mode,
 * and GoHome restores the original parent. The home position and home parent are fixed when the
 * object is built, and the saved state stores the mode with the positions needed to resume.
 */
#include "scenes/SceneFollowMouseSubAnimation.h"

#include <algorithm>
#include <string_view>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneFollowMouseSubAnimationState.h"
#include "scenes/SceneLayerContainer.h"
#include "tools/Sprite2D.h"

using ZephraEngine::GUIWindow;
using ZephraEngine::Vector2;

namespace SceneTools
{
namespace
{

// A drop takes half a second.
constexpr float kDropRate = 2.0f;
// Progress at or above this counts as arrived, so rounding never leaves a drop just short of 1.
constexpr float kDropDone = 0.9999f;

Vector2 AbsolutePosition(const GUIWindow* window)
{
    // A missing window counts as the origin, so the shift then uses only the other window's
    // position.
    return window != nullptr ? window->GetAbsolutePosition() : Vector2{};
}

} // namespace

SceneFollowMouseSubAnimation::SceneFollowMouseSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context), m_container(context.container), m_home(m_sprite->GetPosition()),
      m_homeParent(m_sprite->GetControl()->GetParent()),
      m_dragWindow(m_container != nullptr ? m_container->GetTopWindow() : nullptr)
{
}

void SceneFollowMouseSubAnimation::Change(GameTools::XMLNode<char>& node, float /*layerTime*/,
                                          float /*startTime*/, float /*startOffset*/)
{
    BeginChange();
    // Reset first, so a change without "offset" means no offset instead of keeping the last one.
    m_offset = {};
    node.ReadVector2Attribute("offset", m_offset);
    const char* state = node.GetAttribute("state");
    // A missing "state", or any unknown value, changes no mode and no parent.
    const std::string_view command = state != nullptr ? state : "";
    GUIWindow& control = *m_sprite->GetControl();
    if (command == "pick")
    {
        m_mode = MODE_PICKED;
        // The same place on the screen, now under the drag window.
        const Vector2 shift = AbsolutePosition(m_homeParent) - AbsolutePosition(m_dragWindow);
        control.SetParent(m_dragWindow);
        m_sprite->SetPosition(m_sprite->GetPosition() + shift);
    }
    else if (command == "drop")
    {
        m_mode = MODE_DROPPING;
        m_dropProgress = 0.0f;
        // The position is kept as it is, and the flight starts from there.
        control.SetParent(m_dragWindow);
        m_dropStart = m_sprite->GetPosition();
    }
    else if (command == "put")
    {
        m_mode = MODE_PUT;
        GoHome();
    }
}

void SceneFollowMouseSubAnimation::Update(float /*layerTime*/)
{
    StepCompletion();
    if (m_mode == MODE_PICKED)
    {
        const Vector2 cursor = ZephraEngine::GUIManager::instance->GetCursorPosition();
        // Centres the control on the cursor: cursor (400, 300), size (64, 32) and no offset give
        // (368, 284).
        m_sprite->SetPosition(cursor - m_sprite->GetControl()->GetSize() * 0.5f + m_offset);
    }
    else if (m_mode == MODE_DROPPING)
    {
        const float step = ZephraEngine::TimerManager::instance->GetFrameTime();
        // At a 0.016 s frame each step adds 0.032, so the drop arrives after about 31 frames.
        m_dropProgress = std::clamp(m_dropProgress + kDropRate * step, 0.0f, 1.0f);
        if (m_dropProgress >= kDropDone)
        {
            m_mode = MODE_PUT;
            // The parent changes before the final SetPosition, so the last lerp, which lands on
            // m_home, is applied under the home parent.
            GoHome();
        }
        m_sprite->SetPosition(Vector2::Lerp(m_dropStart, m_home, m_dropProgress));
    }
}

// Back under the home parent; the position is set again so the control
// takes it under its new parent.
void SceneFollowMouseSubAnimation::GoHome()
{
    m_sprite->GetControl()->SetParent(m_homeParent);
    m_sprite->SetPosition(m_sprite->GetPosition());
}

void SceneFollowMouseSubAnimation::SaveState(SceneSubAnimationState& state) const
{
    SceneSubAnimation::SaveState(state);
    if (state.initial)
        return;
    auto& saved = static_cast<SceneFollowMouseSubAnimationState&>(state);
    // Mode stored as its number; LoadState casts it back.
    saved.mode = static_cast<std::uint32_t>(m_mode);
    saved.home = m_home;
    saved.offset = m_offset;
    saved.dropStart = m_dropStart;
    saved.dropProgress = m_dropProgress;
}

void SceneFollowMouseSubAnimation::LoadState(const SceneSubAnimationState& state)
{
    SceneSubAnimation::LoadState(state);
    if (state.initial)
        return;
    const auto& saved = static_cast<const SceneFollowMouseSubAnimationState&>(state);
    // The stored mode is used as loaded; its number is not range-checked here.
    m_mode = static_cast<std::int32_t>(saved.mode);
    m_home = saved.home;
    m_offset = saved.offset;
    m_dropStart = saved.dropStart;
    m_dropProgress = saved.dropProgress;
    // The control hangs where its mode keeps it; the layer has restored its
    // position in that parent, so it does not move.
    GUIWindow* parent =
        m_mode == MODE_PICKED || m_mode == MODE_DROPPING ? m_dragWindow : m_homeParent;
    if (m_sprite != nullptr && m_sprite->GetControl() != nullptr && parent != nullptr &&
        m_sprite->GetControl()->GetParent() != parent)
        m_sprite->GetControl()->SetParent(parent);
}

} // namespace SceneTools
