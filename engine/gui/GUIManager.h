#pragma once

// Owns every GUI control in six pools, the GUI camera, the fonts and both
// group registries. Once a frame it maps the mouse into the virtual screen
// (origin lower left, y up; a 4:3 area with black bars on other full-screen
// displays), hands each control the cursor and the left button, and routes
// input to the modal windows alone while there are any.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GlobalPointerHolder.h"
#include "engine/core/ObjectManager.h"
#include "engine/core/Vector2.h"

namespace ZephraEngine
{

class Camera;
class GUIButton;
class GUICheckBox;
class GUIEditBox;
class GUIFontManager;
class GUISlider;
class GUISoundGroupManager;
class GUITextLabel;
class GUITextLabelGroupManager;
class GUIWindow;
class Model;
class ShaderDescriptor;

class GUIManager : public GlobalPointerHolder<GUIManager>
{
public:
    static constexpr std::size_t kCursorPointCount = 11;
    static constexpr float kBarDepth = -401.0f;
    // The point controls outside the modal windows see.
    static constexpr float kFarAway = 10000.0f;
    static constexpr float kLayerDepths[3] = {-400.0f, -250.0f, -100.0f};

    // Needs the camera manager and the model manager.
    GUIManager();
    virtual ~GUIManager();

    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // Sizes the GUI camera's view and places the border bars.
    void SetVirtualScreen(float width, float height);
    // Bars, cursor, mouse button, then every control (modal windows last).
    void Update();
    void Render();

    // The mouse in virtual units.
    Vector2 GetCursorPosition() const;
    // Moves the system cursor to a point of the virtual screen.
    void SetCursorPosition(const Vector2& point);

    GUIWindow* CreateGUIWindow(const Vector2& position, const Vector2& size, const Model* model,
                               const ShaderDescriptor* description, GUIWindow* parent);
    GUIWindow* CreateEmptyGUIWindow(GUIWindow* parent);
    GUIButton* CreateGUIButton(const Vector2& position, const Vector2& size, const Model* model,
                               const ShaderDescriptor* description, GUIWindow* parent);
    GUICheckBox* CreateGUICheckBox(const Vector2& position, const Vector2& size, const Model* model,
                                   const ShaderDescriptor* description);
    GUISlider* CreateGUISlider(const Vector2& position, const Vector2& size, const Model* model,
                               const ShaderDescriptor* description);
    GUITextLabel* CreateGUITextLabel(const Vector2& position, const Vector2& size,
                                     const Model* model, const ShaderDescriptor* description,
                                     GUIWindow* parent);
    // A label without a quad of its own.
    GUITextLabel* CreateGUITextLabel(const Vector2& position, const Vector2& size,
                                     GUIWindow* parent);
    GUIEditBox* CreateGUIEditBox(const Vector2& position, const Vector2& size, const Model* model,
                                 const ShaderDescriptor* description, GUIWindow* parent);

    // Out of its group, its pool and the modal list, then deleted; a control
    // not in its pool is left alone.
    void DestroyGUITextLabel(GUITextLabel* label);
    void DestroyGUIEditBox(GUIEditBox* box);

    // Appends the window to the modal list (once) and sets its modal flag.
    void AddModal(GUIWindow* window);
    // Clears the flag and takes the window out of the list, keeping the
    // order of the others.
    void RemoveModal(GUIWindow* window);

    // Stored for new controls and pushed into existing labels, respectively
    // edit boxes.
    void SetNoBreakLinesLetters(const std::wstring& letters);
    void SetInputLetters(const std::wstring& letters);
    void SetBreakAnywhere(bool on);

    Camera* GetCamera() const { return m_camera; }
    GUIFontManager& GetFontManager() { return *m_fonts; }
    GUISoundGroupManager& GetSoundManager() { return *m_sounds; }
    GUITextLabelGroupManager& GetLabelGroupManager() { return *m_groups; }
    ObjectManager<GUIWindow>& GetWindows() { return m_windows; }
    ObjectManager<GUIButton>& GetButtons() { return m_buttons; }
    ObjectManager<GUICheckBox>& GetCheckBoxes() { return m_checkBoxes; }
    ObjectManager<GUITextLabel>& GetTextLabels() { return m_labels; }
    ObjectManager<GUIEditBox>& GetEditBoxes() { return m_editBoxes; }
    ObjectManager<GUISlider>& GetSliders() { return m_sliders; }
    GUIWindow* GetRootWindow() const { return m_root; }
    // Layer 0 at -400, 1 at -250, 2 at -100.
    GUIWindow* GetLayerWindow(std::size_t layer) const { return m_layers[layer]; }
    GUIWindow* GetBorderBar(std::size_t index) const { return m_bars[index]; }
    const std::vector<GUIWindow*>& GetModalWindows() const { return m_modal; }
    float GetVirtualWidth() const { return m_virtualWidth; }
    float GetVirtualHeight() const { return m_virtualHeight; }
    bool IsCursorMoved() const { return m_cursorMoved; }
    bool IsMouseHeld() const { return m_mouseHeld; }
    bool IsMouseHit() const { return m_mouseHit; }
    bool IsBreakAnywhere() const { return m_breakAnywhere; }
    const std::wstring& GetNoBreakLetters() const { return m_noBreakLetters; }
    const std::wstring& GetInputLetters() const { return m_inputLetters; }

private:
    // Every pool in pool order, each slot as a window.
    template <typename Visit>
    void ForEachControl(Visit visit);
    void UpdateBars();
    void UpdateCursor();
    // Out of the window pool and the modal list, then deleted.
    void DestroyOwnWindow(GUIWindow* window);

    Camera* m_camera = nullptr;
    std::unique_ptr<GUIFontManager> m_fonts;
    std::unique_ptr<GUISoundGroupManager> m_sounds;
    ObjectManager<GUIWindow> m_windows;
    ObjectManager<GUIButton> m_buttons;
    ObjectManager<GUICheckBox> m_checkBoxes;
    ObjectManager<GUITextLabel> m_labels;
    ObjectManager<GUIEditBox> m_editBoxes;
    ObjectManager<GUISlider> m_sliders;
    std::unique_ptr<GUITextLabelGroupManager> m_groups;
    bool m_cursorMoved = false;
    std::vector<Vector2> m_cursorPoints;
    Vector2 m_fallbackCursor{-10000.0f, -10000.0f};
    bool m_breakAnywhere = false;
    std::wstring m_noBreakLetters;
    std::wstring m_inputLetters;
    bool m_mouseHeld = false;
    bool m_mouseHit = false;
    std::array<GUIWindow*, 2> m_bars{};
    GUIWindow* m_root = nullptr;
    std::array<GUIWindow*, 3> m_layers{};
    std::vector<GUIWindow*> m_modal;
    float m_virtualWidth = 0.0f;
    float m_virtualHeight = 0.0f;
};

} // namespace ZephraEngine
