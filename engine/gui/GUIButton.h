#pragma once

// A press-and-release button: normal, hover and pressed looks, a click for
// the one frame in which a press that began over it ends over it, and the
// select and click sounds played by group name.

#include <cstdint>
#include <string>

#include "engine/gui/GUIWindow.h"

namespace ZephraEngine
{

class GUISoundGroupManager;

class GUIButton : public GUIWindow
{
public:
    static constexpr std::int32_t kNormal = 0;
    static constexpr std::int32_t kHover = 1;
    static constexpr std::int32_t kPressed = 2;
    static constexpr std::int32_t kDisabled = 3;

    // sounds may be null (silent); the rest as GUIWindow's.
    GUIButton(GUISoundGroupManager* sounds, Camera* guiCamera, GUIWindow* parent,
              const Vector2& position, const Vector2& size, const Model* model,
              const ShaderDescriptor* description);

    bool Update(const std::vector<Vector2>& points, bool held, bool hit) override;
    // Shows the frame GetState names (0 when the texture set has no such
    // frame).
    bool Render() override;
    void UpdateVisibility() override;
    void UpdateEnabled() override;
    // kDisabled when not effectively enabled, else the state.
    virtual std::int32_t GetState() const;

    bool IsClicked() const { return m_clicked; }
    void SetClicked(bool clicked) { m_clicked = clicked; }
    bool IsPressed() const { return m_pressed; }
    void SetPressed(bool pressed) { m_pressed = pressed; }
    // The button hovers exactly when source does; null for its own test.
    GUIWindow* GetHoverSource() const { return m_hoverSource; }
    void SetHoverSource(GUIWindow* source) { m_hoverSource = source; }
    const std::string& GetSelectSound() const { return m_selectSound; }
    void SetSelectSound(const std::string& group) { m_selectSound = group; }
    const std::string& GetClickSound() const { return m_clickSound; }
    void SetClickSound(const std::string& group) { m_clickSound = group; }
    std::int32_t GetRawState() const { return m_state; }

protected:
    void PlaySound(const std::string& group) const;

    GUISoundGroupManager* m_sounds = nullptr;
    GUIWindow* m_hoverSource = nullptr;
    std::int32_t m_state = kNormal;
    bool m_pressed = false;
    // True at the start, so a button made under the cursor stays quiet.
    bool m_previousHover = true;
    bool m_clicked = false;
    std::string m_selectSound = "gui_default_button_select";
    std::string m_clickSound = "gui_default_button_click";
};

// Shows frame of the model's first texture layer, or else of the model's
// own animation, when either has at least two frames; a frame past the
// last shows frame 0.
void ShowModelFrame(Model* model, std::uint32_t frame);

} // namespace ZephraEngine
