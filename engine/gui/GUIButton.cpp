/*
 * Drives a button's look from the mouse. Update turns hover, press and release into the raw state
 * and a one-frame click flag, and plays the select and click sound groups. Render then shows the
 * animation frame that GetState names. Any change of visibility or enabled state resets the state
 * to normal. ShowModelFrame uses the first shader layer's animation when it has at least two
 * frames, and the model's own animation otherwise.
 */
#include "engine/gui/GUIButton.h"

#include "engine/gui/GUISoundGroupManager.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Model.h"
#include "engine/resources/Shader.h"

namespace ZephraEngine
{

namespace
{

// The clock stops on the frame, so the shader's own step keeps it.
void HoldFrame(AnimationControl& animation, std::uint32_t frame)
{
    // With play stopped, current and next frame equal and blend zero, exactly one frame is shown
    // with no blending toward another.
    animation.playing = false;
    animation.time = static_cast<float>(frame);
    animation.currentFrame = frame;
    animation.nextFrame = frame;
    animation.blend = 0.0f;
}

} // namespace

void ShowModelFrame(Model* model, std::uint32_t frame)
{
    if (model == nullptr)
        return;
    Shader* shader = model->GetShader();
    if (shader != nullptr && !shader->GetShaderLayers().empty() &&
        shader->GetShaderLayers()[0].animation != nullptr &&
        shader->GetShaderLayers()[0].animation->GetFrameCount() >= 2)
    {
        AnimationControl& animation = *shader->GetShaderLayers()[0].animation;
        // A frame past the last falls back to 0; with two frames, kPressed (2) shows frame 0.
        HoldFrame(animation, frame < animation.GetFrameCount() ? frame : 0);
        // Picks the frame's texture or the net's cell now, not a frame later.
        shader->Update();
        return;
    }
    AnimationControl& animation = model->GetAnimation();
    if (animation.GetFrameCount() >= 2)
        HoldFrame(animation, frame < animation.GetFrameCount() ? frame : 0);
}

GUIButton::GUIButton(GUISoundGroupManager* sounds, Camera* guiCamera, GUIWindow* parent,
                     const Vector2& position, const Vector2& size, const Model* model,
                     const ShaderDescriptor* description)
    : GUIWindow(guiCamera, parent, position, size, model, description), m_sounds(sounds)
{
}

void GUIButton::PlaySound(const std::string& group) const
{
    if (m_sounds != nullptr)
        m_sounds->PlayGroup(group);
}

bool GUIButton::Update(const std::vector<Vector2>& points, bool held, bool hit)
{
    m_clicked = false;
    // m_clicked is cleared first so it is true only in the frame that sets it; when UpdateMouse
    // returns false or the button is disabled, nothing else changes.
    if (!GUIWindow::UpdateMouse(points, held, hit) || !IsEnabled())
        return false;
    if (m_hoverSource != nullptr)
        SetHover(m_hoverSource->IsHovered());
    const bool hover = IsHovered();

    // A press starts only with a hit while hovered; later frames keep it for as long as the button
    // is held.
    if (hover && hit && !m_pressed)
    {
        m_pressed = true;
        PlaySound(m_clickSound);
    }
    if (m_pressed)
    {
        if (held)
        {
            // Dragging off while held shows normal and dragging back shows pressed again; the
            // press is kept throughout.
            m_state = hover ? kPressed : kNormal;
        }
        else
        {
            // Release ends the press, and it counts as a click only when the cursor is over the
            // button at that moment.
            m_clicked = hover;
            m_pressed = false;
        }
    }
    // Also in the release frame: the state is already hover or normal.
    if (!m_pressed)
    {
        m_state = hover ? kHover : kNormal;
        // The select sound plays only in the frame hover begins, and never during a press.
        if (hover && !m_previousHover)
            PlaySound(m_selectSound);
    }
    m_previousHover = hover;
    return true;
}

bool GUIButton::Render()
{
    if (!GUIWindow::Render())
        return false;
    ShowModelFrame(GetModel(), static_cast<std::uint32_t>(GetState()));
    return true;
}

void GUIButton::UpdateVisibility()
{
    const bool before = IsVisible();
    GUIWindow::UpdateVisibility();
    // Only an actual change resets the state, so an old hover or pressed look does not come back.
    if (before != IsVisible())
        m_state = kNormal;
}

void GUIButton::UpdateEnabled()
{
    const bool before = IsEnabled();
    GUIWindow::UpdateEnabled();
    if (before != IsEnabled())
        m_state = kNormal;
}

std::int32_t GUIButton::GetState() const
{
    if (!IsEnabled())
        return kDisabled;
    // kDisabled is never read from m_state here; any stored value other than hover or pressed
    // reads as normal.
    return m_state == kHover || m_state == kPressed ? m_state : kNormal;
}

} // namespace ZephraEngine
