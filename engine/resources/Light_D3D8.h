#pragma once

#include <cstdint>

#include "compat/d3d8/D3D8.h"
#include "engine/resources/Light.h"

namespace ZephraEngine
{

class Light_D3D8 : public Light
{
public:
    Light_D3D8(std::int32_t index, IDirect3DDevice8* device);
    // Turns the device light off.
    ~Light_D3D8() override;

    // Sends the record and turns the light on, or only turns it off when the
    // record is disabled.
    void Refresh() override;

private:
    D3DLIGHT8 DeviceLight() const;

    IDirect3DDevice8* m_device;
};

} // namespace ZephraEngine
