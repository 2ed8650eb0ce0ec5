#pragma once

// A track holding an integer tick, with a draggable thumb button (the
// toddler) and optional increase and decrease buttons that repeat while
// held. The parts are buttons of the GUI manager; the slider does not own
// them.

#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"

namespace ZephraEngine
{

class GUIButton;
class GUISoundGroupManager;

class GUISlider : public GUIWindow
{
public:
    static constexpr std::int32_t kNormal = 0;
    static constexpr std::int32_t kHover = 1;
    // Seconds between two steps of a held increase or decrease button.
    static constexpr float kRepeatPeriod = 0.15f;

    GUISlider(GUISoundGroupManager* sounds, Camera* guiCamera, GUIWindow* parent,
              const Vector2& position, const Vector2& size, const Model* model,
              const ShaderDescriptor* description);

    bool Update(const std::vector<Vector2>& points, bool held, bool hit) override;
    // Places and draws the parts; the own frame is 2 when disabled, else the
    // state.
    bool Render() override;
    void UpdateVisibility() override;
    void UpdateEnabled() override;
    virtual void SetToddler(GUIButton* toddler);
    // The toddler or a step button is pressed.
    virtual bool IsPressed() const;

    void SetIncreaseButton(GUIButton* button);
    void SetDecreaseButton(GUIButton* button);
    // At least 2; the tick stays below the count.
    void SetTickCount(std::uint32_t count);

    std::int32_t GetState() const { return m_state; }
    GUIButton* GetToddler() const { return m_toddler; }
    GUIButton* GetIncreaseButton() const { return m_increase; }
    GUIButton* GetDecreaseButton() const { return m_decrease; }
    std::uint32_t GetTickCount() const { return m_tickCount; }
    std::uint32_t GetTick() const { return m_tick; }
    // Owners keep it below the count.
    void SetTick(std::uint32_t tick) { m_tick = tick; }
    std::uint32_t GetStep() const { return m_step; }
    void SetStep(std::uint32_t step) { m_step = step; }
    bool IsInverted() const { return m_inverted; }
    void SetInverted(bool inverted) { m_inverted = inverted; }
    // The toddler's lower-left corner, relative to the slider, at tick 0
    // and at the last tick.
    const Vector2& GetToddlerMinimum() const { return m_toddlerMinimum; }
    const Vector2& GetToddlerMaximum() const { return m_toddlerMaximum; }
    void SetToddlerMinimum(const Vector2& position) { m_toddlerMinimum = position; }
    void SetToddlerMaximum(const Vector2& position) { m_toddlerMaximum = position; }
    float GetRepeatTimer() const { return m_repeatTimer; }

private:
    void Drag();
    // The tick moved by delta, kept inside the count.
    void StepTick(std::int64_t delta);

    GUISoundGroupManager* m_sounds = nullptr;
    std::int32_t m_state = kNormal;
    Vector2 m_toddlerMinimum;
    Vector2 m_toddlerMaximum;
    bool m_inverted = false;
    std::uint32_t m_tickCount = 2;
    std::uint32_t m_tick = 0;
    std::uint32_t m_step = 1;
    float m_repeatTimer = 0.0f;
    GUIButton* m_toddler = nullptr;
    GUIButton* m_increase = nullptr;
    GUIButton* m_decrease = nullptr;
};

} // namespace ZephraEngine
