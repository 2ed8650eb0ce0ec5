/*
 * Builds and runs the GUI. The constructor makes the GUI camera, the font and sound registries, a
 * root window with three layer windows, and two hidden black border bars, then sizes a 4 by 3
 * virtual screen. Each Create function allocates a control, gives it the shared camera and the
 * registries it needs, and adds it to that type's pool. The pool deletes it in the destructor
 * unless a Destroy call has already taken it out. Update runs once a frame in this order: bars,
 * cursor mapping, left-button state, then each control, with the modal list getting the real
 * input. Render walks the same pools in the same order.
 */
#include "engine/gui/GUIManager.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUISoundGroupManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUITextLabelGroupManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/platform/Window.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/Model.h"
#include "engine/resources/ShaderDescriptor.h"

namespace ZephraEngine
{

namespace
{

// The camera's depth span runs from 500 to -500. It contains the layer depths -400 to -100 and the
// bars' model depth of 401.
constexpr float kCameraNear = 500.0f;
constexpr float kCameraFar = -500.0f;

// Adds 0.5 and truncates toward zero, as a float.
float RoundHalfUp(float value)
{
    // Worked values: 3.49 gives 3 and 3.5 gives 4, so the cursor lands on whole virtual units.
    return std::trunc(value + 0.5f);
}

} // namespace

GUIManager::GUIManager()
{
    m_camera = CameraManager::instance->CreateCamera(true);
    m_camera->SetNear(kCameraNear);
    m_camera->SetFar(kCameraFar);

    m_fonts = std::make_unique<GUIFontManager>(m_camera);
    m_sounds = std::make_unique<GUISoundGroupManager>();

    m_root = CreateEmptyGUIWindow(nullptr);
    for (std::size_t i = 0; i < m_layers.size(); ++i)
    {
        m_layers[i] = CreateEmptyGUIWindow(m_root);
        // The layer number is how many GUIWindow::kLayerDepthStep steps the layer's depth lies
        // from the root's depth. The cast truncates any fraction.
        const float layer = (m_root->GetDepth() - kLayerDepths[i]) / GUIWindow::kLayerDepthStep;
        m_layers[i]->SetLayer(static_cast<std::int32_t>(layer));
    }

    const ShaderDescriptor plain;
    // Each bar starts with no model and no parent, black and hidden. UpdateBars decides each frame
    // whether it shows.
    for (GUIWindow*& bar : m_bars)
    {
        bar = CreateGUIWindow(Vector2(), Vector2(), nullptr, &plain, nullptr);
        bar->SetColor(Color{0.0f, 0.0f, 0.0f, 1.0f});
        bar->SetVisible(false);
    }

    // SetVirtualScreen places the bars only once both exist, so this call must come after the loop
    // above.
    SetVirtualScreen(4.0f, 3.0f);
    // Controls always receive all eleven points, but UpdateCursor writes only the first one.
    m_cursorPoints.assign(kCursorPointCount, Vector2());
    m_groups = std::make_unique<GUITextLabelGroupManager>();
}

GUIManager::~GUIManager()
{
    // Each of these windows leaves the window pool before it is deleted, so DeleteAll below does
    // not meet it a second time.
    DestroyOwnWindow(m_root);
    for (GUIWindow* layer : m_layers)
        DestroyOwnWindow(layer);
    for (GUIWindow* bar : m_bars)
        DestroyOwnWindow(bar);
    // The controls go before the registries: a label leaves its group as
    // it dies, and every window's model was made for the GUI camera.
    m_sliders.DeleteAll();
    m_editBoxes.DeleteAll();
    m_labels.DeleteAll();
    m_checkBoxes.DeleteAll();
    m_buttons.DeleteAll();
    m_windows.DeleteAll();
    m_modal.clear();
    m_groups.reset();
    m_fonts.reset();
    m_sounds.reset();
    // At shutdown the camera manager may already be gone. In that case the camera is not released.
    if (CameraManager::instance != nullptr)
        CameraManager::instance->ReleaseCamera(m_camera);
}

void GUIManager::DestroyOwnWindow(GUIWindow* window)
{
    // A window that is not in the pool is neither touched nor deleted.
    if (m_windows.Remove(window))
    {
        RemoveModal(window);
        delete window;
    }
}

void GUIManager::SetVirtualScreen(float width, float height)
{
    m_virtualWidth = width;
    m_virtualHeight = height;
    m_camera->SetWidth(width);
    m_camera->SetHeight(height);
    if (m_bars[0] == nullptr || m_bars[1] == nullptr)
        return;

    const Window* window = Window::instance;
    // Without a window the aspect equals the picture aspect. The else branch then gets k = 1 and b
    // = 0.
    const float aspect = window != nullptr ? window->GetDesktopAspect() : Window::kPictureAspect;
    if (window != nullptr && window->IsDesktopWider())
    {
        const float k = aspect / Window::kPictureAspect;
        // Never below 0: a display within the 4:3 tolerance gets no bar
        // inside the picture.
        const float b = std::max(0.0f, width * (k - 1.0f) * 0.5f);
        m_bars[0]->SetPosition(Vector2{-b - 1.0f, 0.0f});
        m_bars[0]->SetSize(Vector2{b + 2.0f, height});
        m_bars[1]->SetPosition(Vector2{width - 1.0f, 0.0f});
        m_bars[1]->SetSize(Vector2{b + 2.0f, height});
    }
    else
    {
        const float k = Window::kPictureAspect / aspect;
        const float b = std::max(0.0f, height * (k - 1.0f) * 0.5f);
        m_bars[0]->SetPosition(Vector2{0.0f, -b - 1.0f});
        m_bars[0]->SetSize(Vector2{width, b + 1.0f});
        m_bars[1]->SetPosition(Vector2{0.0f, height});
        m_bars[1]->SetSize(Vector2{width, b + 1.0f});
    }
}

template <typename Visit>
void GUIManager::ForEachControl(Visit visit)
{
    // Pools are visited in a fixed order: windows, buttons, check boxes, labels, edit boxes, then
    // sliders. Empty slots are skipped, and every control type must convert to GUIWindow*.
    for (GUIWindow* control : m_windows.GetList())
        if (control != nullptr)
            visit(control);
    for (GUIButton* control : m_buttons.GetList())
        if (control != nullptr)
            visit(control);
    for (GUICheckBox* control : m_checkBoxes.GetList())
        if (control != nullptr)
            visit(control);
    for (GUITextLabel* control : m_labels.GetList())
        if (control != nullptr)
            visit(control);
    for (GUIEditBox* control : m_editBoxes.GetList())
        if (control != nullptr)
            visit(control);
    for (GUISlider* control : m_sliders.GetList())
        if (control != nullptr)
            visit(control);
}

void GUIManager::UpdateBars()
{
    const Window* window = Window::instance;
    // Without a window the bars stay hidden.
    const bool shown = window != nullptr && window->IsFullScreen() && !window->IsWideScreen();
    for (GUIWindow* bar : m_bars)
    {
        bar->SetVisible(shown);
        // The windows' draw key: the bars come in front of every layer.
        if (bar->GetModel() != nullptr)
            bar->GetModel()->depth = -kBarDepth;
    }
}

void GUIManager::UpdateCursor()
{
    // Cleared every frame, so the flag reads true only between a SetCursorPosition call and the
    // next Update.
    m_cursorMoved = false;
    const Window* window = Window::instance;
    const Controls* controls = Controls::instance;
    if (window == nullptr || controls == nullptr)
        return;
    const auto width = static_cast<float>(window->GetWidth());
    const auto height = static_cast<float>(window->GetHeight());
    // A minimised window has no client area: keep the last point.
    if (width == 0.0f || height == 0.0f)
        return;
    // When the window or the controls are missing, the first point keeps its last value.
    float x = 0.0f;
    float y = 0.0f;
    controls->GetCursorPosition(x, y);
    const float xv = x / width * m_virtualWidth;
    // The y value is flipped because pixel rows count down from the top. Worked example: in an 800
    // by 600 window with a 4 by 3 virtual screen, pixel (400, 0) maps to (2, 2.995), which rounds
    // to (2, 3).
    const float yv = (height - y - 1.0f) / height * m_virtualHeight;
    m_cursorPoints[0] = Vector2{RoundHalfUp(xv), RoundHalfUp(yv)};
}

void GUIManager::Update()
{
    UpdateBars();
    UpdateCursor();
    const Controls* controls = Controls::instance;
    m_mouseHeld = controls != nullptr && controls->IsKeyPressed("MOUSE1");
    // IsClicked below is only reached when m_mouseHit is true, which already implies that controls
    // is not null.
    m_mouseHit = controls != nullptr && controls->IsKeyPressedOnce("MOUSE1");
    // A press released within the frame (a tap) reads as held; its click
    // says the button is up again, so controls press and click at once.
    if (m_mouseHit && controls->IsClicked())
        m_mouseHeld = false;

    if (m_modal.empty())
    {
        ForEachControl([this](GUIWindow* control)
                       { control->Update(m_cursorPoints, m_mouseHeld, m_mouseHit); });
        return;
    }
    // Outside controls get one distant point and no button, so nothing outside the modal windows
    // can be hovered or pressed.
    const std::vector<Vector2> farAway{Vector2{kFarAway, -kFarAway}};
    ForEachControl(
        [&farAway](GUIWindow* control)
        {
            // Modal windows are skipped here and updated once, after every other control, in the
            // order they were added.
            if (!control->IsModal())
                control->Update(farAway, false, false);
        });
    // A copy: the list must not move under the walk.
    const std::vector<GUIWindow*> modal = m_modal;
    // Because the walk uses a copy, a window removed during it still gets this frame's update. A
    // window added during it waits until the next frame.
    for (GUIWindow* window : modal)
        window->Update(m_cursorPoints, m_mouseHeld, m_mouseHit);
}

void GUIManager::Render()
{
    // Modal state does not change what is rendered or in which order the calls are made.
    ForEachControl([](GUIWindow* control) { control->Render(); });
}

Vector2 GUIManager::GetCursorPosition() const
{
    return m_cursorPoints.empty() ? m_fallbackCursor : m_cursorPoints[0];
}

void GUIManager::SetCursorPosition(const Vector2& point)
{
    // The point is stored unrounded, unlike in UpdateCursor.
    if (!m_cursorPoints.empty())
        m_cursorPoints[0] = point;
    const Window* window = Window::instance;
    if (window != nullptr && Controls::instance != nullptr)
    {
        const auto width = static_cast<float>(window->GetWidth());
        const auto height = static_cast<float>(window->GetHeight());
        const float x = point.x / m_virtualWidth * width;
        // This is the inverse of UpdateCursor's mapping. Worked example: virtual (2, 0) in an 800
        // by 600 window gives pixel (400, 599).
        const float y = height - point.y / m_virtualHeight * height - 1.0f;
        Controls::instance->SetCursorPosition(x, y);
    }
    // Set even when there is no window to move the system cursor.
    m_cursorMoved = true;
}

GUIWindow* GUIManager::CreateGUIWindow(const Vector2& position, const Vector2& size,
                                       const Model* model, const ShaderDescriptor* description,
                                       GUIWindow* parent)
{
    auto* window = new GUIWindow(m_camera, parent, position, size, model, description);
    // From here on the pool owns the window and deletes it when the manager is destroyed.
    m_windows.Add(window);
    return window;
}

GUIWindow* GUIManager::CreateEmptyGUIWindow(GUIWindow* parent)
{
    return CreateGUIWindow(Vector2(), Vector2(), nullptr, nullptr, parent);
}

GUIButton* GUIManager::CreateGUIButton(const Vector2& position, const Vector2& size,
                                       const Model* model, const ShaderDescriptor* description,
                                       GUIWindow* parent)
{
    auto* button =
        new GUIButton(m_sounds.get(), m_camera, parent, position, size, model, description);
    m_buttons.Add(button);
    return button;
}

GUICheckBox* GUIManager::CreateGUICheckBox(const Vector2& position, const Vector2& size,
                                           const Model* model, const ShaderDescriptor* description)
{
    // Check boxes and sliders always start without a parent.
    auto* box =
        new GUICheckBox(m_sounds.get(), m_camera, nullptr, position, size, model, description);
    m_checkBoxes.Add(box);
    return box;
}

GUISlider* GUIManager::CreateGUISlider(const Vector2& position, const Vector2& size,
                                       const Model* model, const ShaderDescriptor* description)
{
    auto* slider =
        new GUISlider(m_sounds.get(), m_camera, nullptr, position, size, model, description);
    m_sliders.Add(slider);
    return slider;
}

GUITextLabel* GUIManager::CreateGUITextLabel(const Vector2& position, const Vector2& size,
                                             const Model* model,
                                             const ShaderDescriptor* description, GUIWindow* parent)
{
    auto* label = new GUITextLabel(m_fonts.get(), m_groups.get(), m_camera, parent, position, size,
                                   model, description);
    // A new label takes the manager's current break settings. Later changes reach it through the
    // setters below.
    label->SetBreakAnywhere(m_breakAnywhere);
    label->SetNoBreakLetters(m_noBreakLetters);
    m_labels.Add(label);
    return label;
}

GUITextLabel* GUIManager::CreateGUITextLabel(const Vector2& position, const Vector2& size,
                                             GUIWindow* parent)
{
    return CreateGUITextLabel(position, size, nullptr, nullptr, parent);
}

GUIEditBox* GUIManager::CreateGUIEditBox(const Vector2& position, const Vector2& size,
                                         const Model* model, const ShaderDescriptor* description,
                                         GUIWindow* parent)
{
    auto* box = new GUIEditBox(m_sounds.get(), m_fonts.get(), m_groups.get(), m_camera, parent,
                               position, size, model, description);
    // Edit boxes live in their own pool, so SetBreakAnywhere and SetNoBreakLinesLetters do not
    // reach them.
    box->SetInputLetters(m_inputLetters);
    m_editBoxes.Add(box);
    return box;
}

void GUIManager::DestroyGUITextLabel(GUITextLabel* label)
{
    // A second destroy, or a label from elsewhere, ends here without deleting anything.
    if (!m_labels.Remove(label))
        return;
    // Only a label that has a group name is removed from the group registry.
    if (!label->GetGroupName().empty())
        m_groups->RemoveLabel(label);
    RemoveModal(label);
    delete label;
}

void GUIManager::DestroyGUIEditBox(GUIEditBox* box)
{
    if (!m_editBoxes.Remove(box))
        return;
    // A box is a label: one left in its group would dangle there.
    if (!box->GetGroupName().empty())
        m_groups->RemoveLabel(box);
    RemoveModal(box);
    delete box;
}

void GUIManager::AddModal(GUIWindow* window)
{
    // A null pointer is ignored. A window that is already listed still gets its flag set, but it
    // is not appended again.
    if (window == nullptr)
        return;
    window->SetModal(true);
    if (std::find(m_modal.begin(), m_modal.end(), window) == m_modal.end())
        m_modal.push_back(window);
}

void GUIManager::RemoveModal(GUIWindow* window)
{
    const auto found = std::find(m_modal.begin(), m_modal.end(), window);
    // A window that is not in the list keeps its modal flag unchanged.
    if (window == nullptr || found == m_modal.end())
        return;
    window->SetModal(false);
    m_modal.erase(found);
}

void GUIManager::SetNoBreakLinesLetters(const std::wstring& letters)
{
    // The value is stored first so that labels created later get it too. Existing labels are then
    // updated in place.
    m_noBreakLetters = letters;
    for (GUITextLabel* label : m_labels.GetList())
        if (label != nullptr)
            label->SetNoBreakLetters(letters);
}

void GUIManager::SetInputLetters(const std::wstring& letters)
{
    m_inputLetters = letters;
    for (GUIEditBox* box : m_editBoxes.GetList())
        if (box != nullptr)
            box->SetInputLetters(letters);
}

void GUIManager::SetBreakAnywhere(bool on)
{
    m_breakAnywhere = on;
    for (GUITextLabel* label : m_labels.GetList())
        if (label != nullptr)
            label->SetBreakAnywhere(on);
}

} // namespace ZephraEngine
