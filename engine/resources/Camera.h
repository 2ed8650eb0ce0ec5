#pragma once

// A camera: a perspective or orthographic projection, a view from an
// orientation and a position, its axes and the frustum that culls models.
// The render back end derives the class that puts it into the device.

#include <memory>

#include "engine/core/Matrix4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace ZephraEngine
{

class Frustum;

class Camera
{
public:
    // The view volume at the near plane (or the orthographic area).
    struct Rectangle
    {
        float top = 0.0f;
        float bottom = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
    };

    explicit Camera(bool orthographic);
    virtual ~Camera();

    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Recomputes the rectangles, projections, view, axes and frustum from the
    // settings and the window's wide-screen state.
    virtual void Update();
    // Puts the camera into the device (the depth-biased variant with its far
    // plane 1 further away); the back end's.
    virtual void Apply() {}
    virtual void ApplyZBiased() {}
    // Multiplies the view being built by the transform matrix when the
    // transform scale is above 1.
    virtual void UpdateTransform();

    float GetTransformScale() const { return m_transformScale; }
    void SetTransformScale(float scale) { m_transformScale = scale; }
    const Matrix4& GetTransformMatrix() const { return m_transformMatrix; }
    void SetTransformMatrix(const Matrix4& matrix) { m_transformMatrix = matrix; }
    bool IsOrthographic() const { return m_orthographic; }
    float GetNear() const { return m_near; }
    void SetNear(float distance) { m_near = distance; }
    float GetFar() const { return m_far; }
    void SetFar(float distance) { m_far = distance; }
    // Radians.
    float GetFieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float radians) { m_fieldOfView = radians; }
    float GetWidth() const { return m_width; }
    void SetWidth(float width) { m_width = width; }
    float GetHeight() const { return m_height; }
    void SetHeight(float height) { m_height = height; }
    const Quaternion& GetOrientation() const { return m_orientation; }
    void SetOrientation(const Quaternion& orientation) { m_orientation = orientation; }
    const Vector3& GetPosition() const { return m_position; }
    void SetPosition(const Vector3& position) { m_position = position; }
    // While enabled the view is multiplied by the extra view matrix.
    bool IsExtraViewEnabled() const { return m_extraViewEnabled; }
    void SetExtraViewEnabled(bool enabled) { m_extraViewEnabled = enabled; }
    const Matrix4& GetExtraView() const { return m_extraView; }
    void SetExtraView(const Matrix4& matrix) { m_extraView = matrix; }
    // While enabled, models drawn with this camera append this matrix to
    // their world transform.
    bool IsCameraSpaceEnabled() const { return m_cameraSpaceEnabled; }
    void SetCameraSpaceEnabled(bool enabled) { m_cameraSpaceEnabled = enabled; }
    const Matrix4& GetCameraSpace() const { return m_cameraSpace; }
    void SetCameraSpace(const Matrix4& matrix) { m_cameraSpace = matrix; }

    // Stored for the device (row vectors); these projections serve the
    // frustum only.
    const Matrix4& GetProjection() const { return m_projection; }
    const Matrix4& GetZBiasedProjection() const { return m_zBiasedProjection; }
    const Matrix4& GetView() const { return m_view; }
    // The 4:3 area, and the area shown (wider or taller on a wide screen).
    const Rectangle& GetNearRectangle() const { return m_nearRectangle; }
    const Rectangle& GetVisibleRectangle() const { return m_visibleRectangle; }
    const Vector3& GetRight() const { return m_right; }
    const Vector3& GetUp() const { return m_up; }
    const Vector3& GetLook() const { return m_look; }
    const Frustum& GetFrustum() const { return *m_frustum; }

private:
    void UpdateRectangles();
    void UpdateProjections();
    void UpdateView();

    float m_transformScale = 1.0f;
    Matrix4 m_transformMatrix;
    bool m_orthographic;
    float m_near = 1.0f;
    float m_far = 1000.0f;
    float m_fieldOfView = 1.5707964f;
    float m_width = 1.0f;
    float m_height = 1.0f;
    Quaternion m_orientation;
    Vector3 m_position;
    bool m_extraViewEnabled = false;
    Matrix4 m_extraView;
    Matrix4 m_projection;
    Matrix4 m_zBiasedProjection;
    Matrix4 m_view;
    bool m_cameraSpaceEnabled = false;
    Matrix4 m_cameraSpace;
    Rectangle m_nearRectangle;
    Rectangle m_visibleRectangle;
    Vector3 m_right;
    Vector3 m_up;
    Vector3 m_look;
    std::unique_ptr<Frustum> m_frustum;
};

} // namespace ZephraEngine
