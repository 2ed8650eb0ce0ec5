#pragma once

// The Direct3D 8 side of a camera: left-handed projections with Direct3D's
// depth range, sent straight to the device, and the view through the render
// system's cache.

#include "compat/d3d8/D3D8.h"
#include "engine/core/Matrix4.h"
#include "engine/resources/Camera.h"

namespace ZephraEngine
{

class Camera_D3D8 : public Camera
{
public:
    Camera_D3D8(IDirect3DDevice8* device, bool orthographic);

    // The base update first, so the device projections come from this
    // frame's view volume.
    void Update() override;
    void Apply() override;
    void ApplyZBiased() override;

    const Matrix4& GetDeviceProjection() const { return m_deviceProjection; }
    const Matrix4& GetDeviceZBiasedProjection() const { return m_deviceZBiasedProjection; }

private:
    void Send(const Matrix4& projection, const char* method);

    Matrix4 m_deviceProjection;
    Matrix4 m_deviceZBiasedProjection;
    IDirect3DDevice8* m_device;
};

} // namespace ZephraEngine
