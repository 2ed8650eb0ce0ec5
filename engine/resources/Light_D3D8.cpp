/*
 * Translates the engine's light record into a Direct3D 8 light and sends it to the device. Refresh
 * either only turns the device light off, or sets the light and then enables it. The destructor
 * turns it off. Every device call's result goes through CheckResult with a label naming the step.
 */
#include "engine/resources/Light_D3D8.h"

#include "engine/platform/RenderSystem_D3D8.h"

namespace ZephraEngine
{

namespace
{

D3DCOLORVALUE DeviceColor(const Color& color)
{
    // Components in the device struct's order: red, green, blue, alpha.
    return {color.r, color.g, color.b, color.a};
}

D3DVECTOR DeviceVector(const Vector3& vector)
{
    return {vector.x, vector.y, vector.z};
}

} // namespace

Light_D3D8::Light_D3D8(std::int32_t index, IDirect3DDevice8* device)
    : Light(index), m_device(device)
{
}

Light_D3D8::~Light_D3D8()
{
    // A light without a device sends nothing, here or in Refresh.
    if (m_device != nullptr)
    {
        RenderSystem_D3D8::CheckResult("Light_D3D8::DisableLight",
                                       m_device->LightEnable(static_cast<DWORD>(index), FALSE));
    }
}

D3DLIGHT8 Light_D3D8::DeviceLight() const
{
    // Value-initialised, so fields a type does not use stay zero.
    D3DLIGHT8 light{};
    light.Diffuse = DeviceColor(diffuse);
    light.Specular = DeviceColor(specular);
    light.Ambient = DeviceColor(ambient);
    light.Range = range;
    // Directional lights carry no position or attenuation, and point lights no direction.
    switch (kind)
    {
    case LIGHT_DIRECTIONAL:
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Direction = DeviceVector(direction);
        break;
    case LIGHT_SPOT:
        light.Type = D3DLIGHT_SPOT;
        light.Position = DeviceVector(position);
        light.Direction = DeviceVector(direction);
        light.Attenuation0 = attenuation0;
        light.Attenuation1 = attenuation1;
        light.Attenuation2 = attenuation2;
        light.Theta = spotInnerAngle;
        light.Phi = spotOuterAngle;
        // The falloff between the inner and outer cone is fixed at 1.
        light.Falloff = 1.0f;
        break;
    case LIGHT_POINT:
        light.Type = D3DLIGHT_POINT;
        light.Position = DeviceVector(position);
        light.Attenuation0 = attenuation0;
        light.Attenuation1 = attenuation1;
        light.Attenuation2 = attenuation2;
        break;
    default:
        // No device type: the device refuses it and the failure is logged.
        light.Type = static_cast<D3DLIGHTTYPE>(0);
        break;
    }
    return light;
}

void Light_D3D8::Refresh()
{
    if (m_device == nullptr)
    {
        return;
    }
    const DWORD deviceIndex = static_cast<DWORD>(index);
    // A disabled record is not sent; the next enabled Refresh sends the whole record anyway.
    if (!enabled)
    {
        RenderSystem_D3D8::CheckResult("Light_D3D8::DisableLight",
                                       m_device->LightEnable(deviceIndex, FALSE));
        return;
    }
    const D3DLIGHT8 light = DeviceLight();
    // The record is set before the light is enabled, so the device turns it on with the new
    // values.
    RenderSystem_D3D8::CheckResult("Light_D3D8::Refresh", m_device->SetLight(deviceIndex, &light));
    RenderSystem_D3D8::CheckResult("Light_D3D8::Refresh", m_device->LightEnable(deviceIndex, TRUE));
}

} // namespace ZephraEngine
