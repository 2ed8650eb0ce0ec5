/*
 * Adds the Direct3D 8 device projections to the camera and sends them to the device. Update
 * rebuilds the base camera, then makes two device projections from its visible rectangle: one with
 * the far plane as set, one with it 1 further out. Apply and ApplyZBiased each send one of these
 * and then the view, so both rely on Update having run this frame.
 */
#include "engine/resources/Camera_D3D8.h"

#include <cstring>

#include "engine/platform/RenderSystem_D3D8.h"

namespace ZephraEngine
{
namespace
{

// Row-vector layout; the far plane is a parameter for the depth-biased copy.
Matrix4 DeviceProjection(bool orthographic, const Camera::Rectangle& area, float nearPlane,
                         float farPlane)
{
    const float l = area.left;
    const float r = area.right;
    const float b = area.bottom;
    const float t = area.top;
    const float n = nearPlane;
    const float f = farPlane;
    Matrix4 result;
    for (float& element : result.m)
        element = 0.0f;
    if (orthographic)
    {
        result.m[0] = 2.0f / (r - l);
        result.m[5] = 2.0f / (t - b);
        result.m[10] = 1.0f / (n - f);
        result.m[12] = (l + r) / (l - r);
        result.m[13] = (t + b) / (b - t);
        result.m[14] = n / (n - f);
        result.m[15] = 1.0f;
    }
    else
    {
        result.m[0] = 2.0f * n / (r - l);
        result.m[5] = 2.0f * n / (t - b);
        result.m[8] = (l + r) / (l - r);
        result.m[9] = (t + b) / (b - t);
        // Element 11 makes w equal to view z, so after the divide, depth runs from 0 at the near
        // plane (n·f/(f−n) + n·f/(n−f) = 0) to 1 at the far plane.
        result.m[10] = f / (f - n);
        result.m[11] = 1.0f;
        result.m[14] = n * f / (n - f);
    }
    return result;
}

} // namespace

Camera_D3D8::Camera_D3D8(IDirect3DDevice8* device, bool orthographic)
    : Camera(orthographic), m_device(device)
{
}

void Camera_D3D8::Update()
{
    Camera::Update();
    const Rectangle& area = GetVisibleRectangle();
    m_deviceProjection = DeviceProjection(IsOrthographic(), area, GetNear(), GetFar());
    // Only elements 10 and 14 depend on the far plane.
    m_deviceZBiasedProjection =
        DeviceProjection(IsOrthographic(), area, GetNear(), GetFar() + 1.0f);
}

void Camera_D3D8::Apply()
{
    Send(m_deviceProjection, "Camera_D3D8::Apply");
}

void Camera_D3D8::ApplyZBiased()
{
    Send(m_deviceZBiasedProjection, "Camera_D3D8::ApplyZBiased");
}

void Camera_D3D8::Send(const Matrix4& projection, const char* method)
{
    D3DMATRIX matrix{};
    // The bytes are copied unchanged, so element 12 of the row-vector matrix lands in m[3][0].
    std::memcpy(&matrix.m[0][0], projection.m, sizeof(projection.m));
    // A failed SetTransform is logged through CheckResult, and the view is still sent afterwards.
    RenderSystem_D3D8::CheckResult(method, m_device->SetTransform(D3DTS_PROJECTION, &matrix));
    // SetViewMatrix sends it only when it changed or force is on.
    if (RenderSystem::instance != nullptr)
        RenderSystem::instance->SetViewMatrix(GetView());
}

} // namespace ZephraEngine
