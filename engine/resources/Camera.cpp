/*
 * Builds a camera's view volume, projections, view matrix, axes and culling frustum from its
 * settings. Update runs the private steps in a fixed order. The near and visible rectangles come
 * first, because the projections read the visible rectangle. The view comes next, and the frustum
 * last, from view times projection. On a window that widens the picture, the visible rectangle
 * grows wider or taller than the 4:3 near rectangle to match the desktop's aspect.
 */
#include "engine/resources/Camera.h"

#include <cmath>

#include "engine/platform/Window.h"
#include "engine/resources/Frustum.h"

namespace ZephraEngine
{
namespace
{

Matrix4 Zero()
{
    // Every element is set here, so any projection term the code below leaves alone is zero,
    // whatever a default Matrix4 holds.
    Matrix4 result;
    for (float& element : result.m)
        element = 0.0f;
    return result;
}

float Tangent(float radians)
{
    return static_cast<float>(std::tan(static_cast<double>(radians)));
}

bool IsWideScreen(const Window* window)
{
    // With no window the screen counts as plain 4:3.
    return window != nullptr && window->WidensPicture();
}

} // namespace

Camera::Camera(bool orthographic)
    : m_orthographic(orthographic), m_frustum(std::make_unique<Frustum>())
{
}

Camera::~Camera() = default;

void Camera::Update()
{
    UpdateRectangles();
    UpdateProjections();
    UpdateView();
    // The frustum planes come from the view times the projection, both just rebuilt above, so the
    // frustum is stale until Update has run.
    m_frustum->Build(Matrix4::Multiply(m_view, m_projection));
}

void Camera::UpdateTransform()
{
    // A scale of 1 or below leaves the view alone. The multiply happens before UpdateView
    // transposes the view.
    if (m_transformScale > 1.0f)
        m_view = Matrix4::Multiply(m_view, m_transformMatrix);
}

void Camera::UpdateRectangles()
{
    const Window* window = Window::instance;
    const bool wideScreen = IsWideScreen(window);
    const float windowAspect = wideScreen ? window->GetDesktopAspect() : Window::kPictureAspect;
    const bool wider = wideScreen && window->IsDesktopWider();
    const bool narrower = wideScreen && !wider;
    // The near-plane rectangle keeps the 4:3 picture; only the visible one
    // follows the desktop.
    const float aspect = Window::kPictureAspect;
    if (m_orthographic)
    {
        // The orthographic area spans 0 to width across and 0 to height up, listed as top, bottom,
        // left, right.
        m_nearRectangle = {m_height, 0.0f, 0.0f, m_width};
        m_visibleRectangle = m_nearRectangle;
        if (wider)
        {
            // Example: a 16:9 desktop against 4:3 gives a ratio of 4/3. With width 1 each side
            // gains 1/6, so the visible span is 4/3.
            const float extra = (windowAspect / aspect - 1.0f) * m_width * 0.5f;
            m_visibleRectangle.left = -extra;
            m_visibleRectangle.right = m_width + extra;
        }
        else if (narrower)
        {
            const float extra = (aspect / windowAspect - 1.0f) * m_height * 0.5f;
            m_visibleRectangle.top = m_height + extra;
            m_visibleRectangle.bottom = -extra;
        }
        return;
    }
    // Example: the default field of view of about 1.571 radians, times 4/3 and 0.25, is about
    // 0.524, whose tangent is about 0.577. With near 1 the rectangle reaches 0.577 up and down and
    // 0.770 left and right.
    const float halfHeight = m_near * Tangent(m_fieldOfView * aspect * 0.25f);
    m_nearRectangle = {halfHeight, -halfHeight, -halfHeight * aspect, halfHeight * aspect};
    m_visibleRectangle = m_nearRectangle;
    if (wider)
    {
        // Both sides scale about the centre, so a 16:9 desktop makes the area 4/3 as wide.
        m_visibleRectangle.left *= windowAspect / aspect;
        m_visibleRectangle.right *= windowAspect / aspect;
    }
    else if (narrower)
    {
        m_visibleRectangle.top *= aspect / windowAspect;
        m_visibleRectangle.bottom *= aspect / windowAspect;
    }
}

// OpenGL-style forms (the frustum is all that reads them); the device gets
// its own from the back end.
void Camera::UpdateProjections()
{
    const float left = m_visibleRectangle.left;
    const float right = m_visibleRectangle.right;
    const float bottom = m_visibleRectangle.bottom;
    const float top = m_visibleRectangle.top;
    const float nearPlane = m_near;
    const float farPlane = m_far;
    // Only the depth-biased copy uses this far plane, 1 further out.
    const float biasedFar = farPlane + 1.0f;
    m_projection = Zero();
    if (m_orthographic)
    {
        m_projection.m[0] = 2.0f / (right - left);
        m_projection.m[5] = 2.0f / (top - bottom);
        m_projection.m[10] = 1.0f / (nearPlane - farPlane);
        m_projection.m[12] = -(right + left) / (right - left);
        m_projection.m[13] = -(top + bottom) / (top - bottom);
        m_projection.m[14] = nearPlane / (nearPlane - farPlane);
        m_projection.m[15] = 1.0f;
        m_zBiasedProjection = m_projection;
        m_zBiasedProjection.m[10] = -2.0f / (biasedFar - nearPlane);
        m_zBiasedProjection.m[14] = -(biasedFar + nearPlane) / (biasedFar - nearPlane);
        return;
    }
    m_projection.m[0] = 2.0f * nearPlane / (right - left);
    m_projection.m[5] = 2.0f * nearPlane / (top - bottom);
    m_projection.m[8] = (right + left) / (right - left);
    m_projection.m[9] = (top + bottom) / (top - bottom);
    m_projection.m[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    m_projection.m[11] = -1.0f;
    m_projection.m[14] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    m_zBiasedProjection = m_projection;
    m_zBiasedProjection.m[10] = -(biasedFar + nearPlane) / (biasedFar - nearPlane);
    m_zBiasedProjection.m[14] = -2.0f * biasedFar * nearPlane / (biasedFar - nearPlane);
}

void Camera::UpdateView()
{
    // The view undoes the camera: first translate by the negated position, then apply the
    // transposed rotation of the orientation.
    const Vector3 back = {-m_position.x, -m_position.y, -m_position.z};
    m_view = Matrix4::Multiply(Matrix4::Transpose(Matrix4::Rotation(m_orientation)),
                               Matrix4::Translation(back));
    if (m_extraViewEnabled)
        m_view = Matrix4::Multiply(m_view, m_extraView);
    UpdateTransform();
    // The extra view and the transform are multiplied in before this transpose, so both act in the
    // untransposed form.
    m_view = Matrix4::Transpose(m_view);

    const float* v = m_view.m;
    // The axes are read from the transposed view. Only look is normalised, so right and up keep
    // any scale the extra view or transform added.
    m_right = {v[0], v[4], v[8]};
    m_up = {v[1], v[5], v[9]};
    m_look = {v[2], v[6], v[10]};
    m_look.Normalize(1.0f);
}

} // namespace ZephraEngine
