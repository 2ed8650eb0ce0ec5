/*
 * Keeps an integer tick between 0 and the tick count minus one, moved by dragging the thumb button
 * (the toddler), by held increase or decrease buttons, or directly by owners. Update passes input
 * to the slider and the toddler, then either maps the cursor onto the track or steps the tick on a
 * repeat timer. Render turns the tick back into the toddler's position, then draws the parts and
 * the slider's own frame. Inversion flips the direction in all three paths, so a drag, a step and
 * the drawn position agree.
 */
#include "engine/gui/GUISlider.h"

#include <algorithm>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIButton.h"

namespace ZephraEngine
{

namespace
{

// The repeat loop steps only while the timer is above this, so a frame time of zero steps nothing.
constexpr float kRepeatTolerance = 0.0001f;

} // namespace

GUISlider::GUISlider(GUISoundGroupManager* sounds, Camera* guiCamera, GUIWindow* parent,
                     const Vector2& position, const Vector2& size, const Model* model,
                     const ShaderDescriptor* description)
    : GUIWindow(guiCamera, parent, position, size, model, description), m_sounds(sounds)
{
}

bool GUISlider::Update(const std::vector<Vector2>& points, bool held, bool hit)
{
    const bool took = GUIWindow::UpdateMouse(points, held, hit);
    // A missing toddler counts as having taken the input, so a slider without one still handles
    // its buttons.
    const bool toddlerTook = m_toddler == nullptr || m_toddler->Update(points, held, hit);
    if (!took || !toddlerTook || !IsEnabled())
    {
        // Resetting here makes the next press step on its very first frame again.
        m_repeatTimer = 0.0f;
        return false;
    }
    m_state = IsHovered() ? kHover : kNormal;

    if (m_toddler != nullptr && m_toddler->IsPressed())
        Drag();

    auto stepping = [](const GUIButton* button)
    { return button != nullptr && button->IsPressed() && button->IsHovered(); };
    bool up = stepping(m_increase);
    bool down = stepping(m_decrease);
    if (m_inverted)
        std::swap(up, down);
    if (!up && !down)
    {
        m_repeatTimer = 0.0f;
        return true;
    }

    // Example at 0.016 s per frame: the first held frame takes the timer to 0.016, steps once and
    // leaves -0.134; the sum climbs back above the tolerance nine frames later, so holding repeats
    // about every kRepeatPeriod. Without a timer manager the timer stays put and nothing steps.
    m_repeatTimer +=
        TimerManager::instance != nullptr ? TimerManager::instance->GetFrameTime() : 0.0f;
    const std::int64_t step = m_step;
    while (m_repeatTimer > kRepeatTolerance)
    {
        m_repeatTimer -= kRepeatPeriod;
        // Signed: a step below tick 0 stops at 0 instead of wrapping to the top.
        StepTick(up ? step : -step);
    }
    return true;
}

void GUISlider::StepTick(std::int64_t delta)
{
    // Example in 64 bits: tick 1 with delta -5 gives -4, which clamps to 0.
    const std::int64_t last = static_cast<std::int64_t>(m_tickCount) - 1;
    const std::int64_t tick =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(m_tick) + delta, 0, last);
    m_tick = static_cast<std::uint32_t>(tick);
}

void GUISlider::Drag()
{
    const Vector2 half{m_toddler->GetSize().x * 0.5f, m_toddler->GetSize().y * 0.5f};
    // a and b are the toddler's centres at tick 0 and at the last tick, since the stored positions
    // are its lower-left corner.
    const Vector2 a{m_toddlerMinimum.x + half.x, m_toddlerMinimum.y + half.y};
    const Vector2 b{m_toddlerMaximum.x + half.x, m_toddlerMaximum.y + half.y};
    const Vector2 span{b.x - a.x, b.y - a.y};
    const Vector2 absolute = GetAbsolutePosition();
    const Vector2& cursor = GetCursor();
    float t;
    // The longer axis of the track decides, and a span below 1 divides as 1. Example: minimum
    // (0,0), maximum (200,0), toddler 20 wide: a.x is 10, span is 200, and a cursor 110 right of
    // the slider gives t = 0.5.
    if (span.x > span.y)
        t = (cursor.x - absolute.x - a.x) / std::max(span.x, 1.0f);
    else
        t = (cursor.y - absolute.y - a.y) / std::max(span.y, 1.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    if (m_inverted)
        t = 1.0f - t;
    // Rounds to the nearest tick: with 5 ticks, t = 0.65 gives 2.6, which truncates to 2 and is
    // raised to 3.
    const float value = static_cast<float>(m_tickCount - 1) * t;
    std::uint32_t tick = static_cast<std::uint32_t>(value);
    if (value - static_cast<float>(tick) >= 0.5f)
        ++tick;
    m_tick = std::min(tick, m_tickCount - 1);
}

bool GUISlider::Render()
{
    if (!GUIWindow::Render())
        return false;
    // The tick's fraction places the toddler by linear interpolation between the two stored
    // corners.
    float f = static_cast<float>(m_tick) / static_cast<float>(m_tickCount - 1);
    if (m_inverted)
        f = 1.0f - f;
    if (m_toddler != nullptr)
    {
        m_toddler->SetPosition(Vector2{m_toddlerMinimum.x * (1.0f - f) + m_toddlerMaximum.x * f,
                                       m_toddlerMinimum.y * (1.0f - f) + m_toddlerMaximum.y * f});
        m_toddler->Render();
    }
    if (m_increase != nullptr)
        m_increase->Render();
    if (m_decrease != nullptr)
        m_decrease->Render();
    ShowModelFrame(GetModel(), IsEnabled() ? static_cast<std::uint32_t>(m_state) : 2u);
    return true;
}

void GUISlider::UpdateVisibility()
{
    const bool before = IsVisible();
    GUIWindow::UpdateVisibility();
    // Becoming visible drops any hover state left over from before the slider was hidden.
    if (!before && IsVisible())
        m_state = kNormal;
}

void GUISlider::UpdateEnabled()
{
    const bool before = IsEnabled();
    GUIWindow::UpdateEnabled();
    // Enabling or disabling resets the state until the next Update sets it again.
    if (before != IsEnabled())
        m_state = kNormal;
}

void GUISlider::SetToddler(GUIButton* toddler)
{
    m_toddler = toddler;
    if (toddler != nullptr)
    {
        toddler->SetSelectSound("gui_default_slider_toddler_select");
        toddler->SetClickSound("gui_default_slider_toddler_click");
    }
}

void GUISlider::SetIncreaseButton(GUIButton* button)
{
    m_increase = button;
    if (button != nullptr)
    {
        button->SetSelectSound("gui_default_scroll_navigation_select");
        button->SetClickSound("gui_default_scroll_navigation_click");
    }
}

void GUISlider::SetDecreaseButton(GUIButton* button)
{
    m_decrease = button;
    if (button != nullptr)
    {
        button->SetSelectSound("gui_default_scroll_navigation_select");
        button->SetClickSound("gui_default_scroll_navigation_click");
    }
}

bool GUISlider::IsPressed() const
{
    return (m_toddler != nullptr && m_toddler->IsPressed()) ||
           (m_increase != nullptr && m_increase->IsPressed()) ||
           (m_decrease != nullptr && m_decrease->IsPressed());
}

void GUISlider::SetTickCount(std::uint32_t count)
{
    if (count == m_tickCount)
        return;
    // Counts of 0 or 1 become 2, which keeps the division by the count minus one in Render
    // nonzero. The tick is then clamped into the new range.
    m_tickCount = std::max<std::uint32_t>(count, 2);
    m_tick = std::min(m_tick, m_tickCount - 1);
}

} // namespace ZephraEngine
