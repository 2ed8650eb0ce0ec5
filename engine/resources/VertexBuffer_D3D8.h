#pragma once

#include <cstdint>

#include "compat/d3d8/D3D8.h"
#include "engine/resources/VertexBuffer.h"

namespace ZephraEngine
{

// The Direct3D 8 vertex buffer: no device buffer; drawing reads the system
// memory copy, so only the vertex format reaches the device.
class VertexBuffer_D3D8 : public VertexBuffer
{
public:
    static constexpr DWORD kPlainFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
    static constexpr DWORD kColoredFormat = kPlainFormat | D3DFVF_DIFFUSE;

    // count zeroed vertices; a coloured buffer's colours start white.
    VertexBuffer_D3D8(IDirect3DDevice8* device, bool dynamic, bool colored, std::uint32_t count);
    // The source's vertices in this buffer's layout: a colour the source
    // lacks starts white, one this buffer lacks is dropped.
    VertexBuffer_D3D8(IDirect3DDevice8* device, bool dynamic, bool colored,
                      const VertexBuffer& source);
    // An exact copy.
    VertexBuffer_D3D8(IDirect3DDevice8* device, const VertexBuffer& source);

    void Use() override;
    Color UnpackColor(std::uint32_t packed) const override;
    // Each component rounded to 0..255; alpha in the top byte.
    std::uint32_t PackColor(const Color& color) const override;
    std::uint32_t SetPackedAlpha(std::uint32_t packed, float alpha) const override;

private:
    void CopyVertices(const VertexBuffer& source);

    IDirect3DDevice8* m_device;
};

} // namespace ZephraEngine
