#pragma once

// The base of every GUI control: a rectangle of the virtual screen with an
// optional textured quad, a place in a tree of windows whose visibility,
// enabled state and alpha the children inherit, a depth from its layer and
// the mouse test. The window draws nothing itself: Render keeps its model's
// transform and alpha current and the model manager draws the model.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"

namespace ZephraEngine
{

class Camera;
class Model;
class ShaderDescriptor;

class GUIWindow
{
public:
    static constexpr float kTopLevelDepth = -175.0f;
    static constexpr float kLayerDepthStep = 0.01f;
    // Flag word of the quad a window makes from a shader description.
    static constexpr std::uint32_t kQuadModelFlags = 0xC31;
    // Copy flags of a model handed to a window.
    static constexpr std::uint32_t kCopyFlags = 32;

    // guiCamera is the camera the window's model is drawn with; model is
    // copied, description applied to the copy or made into a quad; either
    // may be null. The model manager must exist when either is given.
    GUIWindow(Camera* guiCamera, GUIWindow* parent, const Vector2& position, const Vector2& size,
              const Model* model, const ShaderDescriptor* description);
    // Children become top-level windows; the model leaves the model manager.
    virtual ~GUIWindow();

    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    // The frame step; points are the cursor points, the first the mouse.
    // False when the window took no part in the mouse test.
    virtual bool Update(const std::vector<Vector2>& points, bool held, bool hit);
    virtual bool UpdateMouse(const std::vector<Vector2>& points, bool held, bool hit);
    // False when the window is not effectively visible.
    virtual bool Render();
    virtual void SetPosition(const Vector2& position);
    virtual void SetSize(const Vector2& size);
    // Depth := parent depth - layer x 0.01, for the whole subtree.
    virtual void SetLayer(std::int32_t layer);
    // Null: the camera manager's default camera draws the model.
    virtual void SetCamera(Camera* camera);
    virtual void UpdateVisibility();
    virtual void UpdateEnabled();
    virtual void UpdateAlpha();

    void SetParent(GUIWindow* parent);
    void RemoveChild(GUIWindow* child);
    // Sum of the ancestors' positions.
    Vector2 GetParentOffset() const;
    Vector2 GetAbsolutePosition() const;
    // The mouse test's box without the camera steps, strict on every side.
    bool ContainsPoint(const Vector2& point) const;
    // The box ContainsPoint tests without a custom transform: position, size
    // and the model's bounds.
    void GetPlacedBounds(Vector2& minimum, Vector2& maximum) const;

    // Own alpha := clamp(color.a); the model's vertices take the colour.
    void SetColor(const Color& color);
    void SetAlpha(float alpha);
    // Returns the new own alpha.
    float ChangeAlpha(float delta);

    // Texture coordinates of the quad's four vertices; nothing without a
    // model.
    void FlipHorizontally();
    void FlipVertically();
    void RotateTexture(bool direction);

    // Own flag, then the effective flags of the subtree.
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    void SetCustomTransform(bool enabled, const Matrix4& transform);

    bool IsOwnVisible() const { return m_visible; }
    bool IsVisible() const { return m_effectiveVisible; }
    bool IsOwnEnabled() const { return m_enabled; }
    bool IsEnabled() const { return m_effectiveEnabled; }
    const Vector2& GetPosition() const { return m_position; }
    const Vector2& GetSize() const { return m_size; }
    GUIWindow* GetParent() const { return m_parent; }
    const std::vector<GUIWindow*>& GetChildren() const { return m_children; }
    Camera* GetCamera() const { return m_camera; }
    Camera* GetGUICamera() const { return m_guiCamera; }
    std::int32_t GetLayer() const { return m_layer; }
    float GetDepth() const { return m_depth; }
    bool IsHovered() const { return m_hover; }
    bool IsInside() const { return m_inside; }
    bool IsHoverLatched() const { return m_hoverLatch; }
    void SetHoverLatch(bool latched) { m_hoverLatch = latched; }
    // While latched, only the control's owner (a sprite's hit test) sets it.
    void SetHover(bool hover) { m_hover = hover; }
    const Vector2& GetCursor() const { return m_cursor; }
    bool HasCustomTransform() const { return m_customTransformOn; }
    const Matrix4& GetCustomTransform() const { return m_customTransform; }
    Model* GetModel() const { return m_model; }
    float GetOwnAlpha() const { return m_alpha; }
    float GetEffectiveAlpha() const { return m_effectiveAlpha; }
    float GetAppliedAlpha() const { return m_appliedAlpha; }
    bool IsModal() const { return m_modal; }
    void SetModal(bool modal) { m_modal = modal; }
    std::int32_t GetClickPriority() const { return m_clickPriority; }
    void SetClickPriority(std::int32_t priority) { m_clickPriority = priority; }

protected:
    // The model manager draws transparent models in ascending key order, far
    // first, while a GUI depth is nearer the more negative it is: a model's
    // key is its depth negated, so children and text draw over their parents.
    static float DrawKey(float depth) { return -depth; }

private:
    struct Box
    {
        Vector2 minimum;
        Vector2 maximum;
    };

    // The box from position, size and model bounds (no custom transform).
    Box GetPlacedBox() const;
    void MakeQuadModel(const ShaderDescriptor& description);
    // Vertex i of the quad takes u from vertex fromU[i] and v from vertex
    // fromV[i].
    void MoveTexCoords(const int (&fromU)[4], const int (&fromV)[4]);

    bool m_visible = true;
    bool m_effectiveVisible = true;
    bool m_enabled = true;
    bool m_effectiveEnabled = true;
    Vector2 m_position;
    Vector2 m_size;
    GUIWindow* m_parent = nullptr;
    std::vector<GUIWindow*> m_children;
    Camera* m_guiCamera = nullptr;
    Camera* m_camera = nullptr;
    std::int32_t m_layer = 1;
    float m_depth = kTopLevelDepth;
    bool m_hover = false;
    bool m_inside = false;
    bool m_hoverLatch = false;
    Vector2 m_cursor;
    bool m_customTransformOn = false;
    Matrix4 m_customTransform;
    bool m_boxFromSize = true;
    Model* m_model = nullptr;
    float m_alpha = 1.0f;
    float m_effectiveAlpha = 1.0f;
    float m_appliedAlpha = 1.0f;
    float m_boundsMinX = 0.0f;
    float m_boundsMinY = 0.0f;
    float m_boundsMaxX = 1.0f;
    float m_boundsMaxY = 1.0f;
    bool m_modal = false;
    std::int32_t m_clickPriority = 0;
};

} // namespace ZephraEngine
