/*
 * Builds a Direct3D 8 device over a hidden window and gives tests helpers to draw in pixel
 * coordinates and read pixels back. The constructor makes the window, the interface and the device
 * in turn and stops at the first failure, so Ok() reports it. The present parameters kept from
 * construction are reused by RestoreDefaults to reset the device between tests. DrawQuad's
 * coordinates are pixels once UsePixelProjection has set the transforms. At reads from the buffer
 * the last ReadBack filled.
 */
#include "tests/support/render/D3D8TestDevice.h"

#include <cstring>

#include "compat/win32/DriverAllocations.h"

namespace TestSupport
{

D3DMATRIX Identity()
{
    D3DMATRIX matrix{};
    matrix._11 = matrix._22 = matrix._33 = matrix._44 = 1.0f;
    return matrix;
}

D3DPRESENT_PARAMETERS WindowedParameters(HWND window, UINT width, UINT height, D3DFORMAT format)
{
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = width;
    parameters.BackBufferHeight = height;
    parameters.BackBufferFormat = format;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    return parameters;
}

D3D8TestDevice::D3D8TestDevice(UINT width, UINT height, D3DFORMAT backBufferFormat)
    : m_hiddenWindow("test", width, height), m_window(m_hiddenWindow.Handle()), m_width(width),
      m_height(height)
{
    // Without a window no device is made, so m_device stays null and Ok() is false.
    if (m_window == nullptr)
    {
        return;
    }
    compat::DriverAllocations driver;
    m_interface = Direct3DCreate8(D3D_SDK_VERSION);
    if (m_interface == nullptr)
    {
        return;
    }
    m_parameters = WindowedParameters(m_window, width, height, backBufferFormat);
    // CreateDevice may write back into the parameters it is given. A copy is passed so that
    // m_parameters keeps the values that were asked for.
    D3DPRESENT_PARAMETERS parameters = m_parameters;
    if (m_interface->CreateDevice(0, D3DDEVTYPE_HAL, m_window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                  &parameters, &m_device) != D3D_OK)
    {
        // Clearing the pointer on failure keeps Ok() false and keeps the destructor from releasing
        // anything.
        m_device = nullptr;
    }
}

D3D8TestDevice::~D3D8TestDevice()
{
    if (m_device != nullptr)
    {
        // The device is released before the interface that made it.
        m_device->Release();
    }
    if (m_interface != nullptr)
    {
        m_interface->Release();
    }
}

bool D3D8TestDevice::RestoreDefaults()
{
    compat::ClearD3D8Failures();
    compat::StopD3D8Recording();
    compat::TakeD3D8Calls();
    compat::SetD3D8StateCaching(true);
    if (m_device == nullptr)
    {
        return false;
    }
    // The parameters are copied for the same reason as in the constructor. Reset brings back
    // Direct3D's default render states.
    D3DPRESENT_PARAMETERS parameters = m_parameters;
    return m_device->Reset(&parameters) == D3D_OK;
}

void D3D8TestDevice::UsePixelProjection()
{
    D3DMATRIX projection = Identity();
    // Pixel x in [0, width] maps to clip x in [-1, 1], and pixel y in [0, height] maps to clip y
    // in [1, -1]. With width 64, x = 32 gives 32 * 2/64 - 1 = 0, the centre. Since _33 stays 1 and
    // _43 stays 0, z passes through unchanged.
    projection._11 = 2.0f / static_cast<float>(m_width);
    projection._22 = -2.0f / static_cast<float>(m_height);
    projection._41 = -1.0f;
    projection._42 = 1.0f;
    m_device->SetTransform(D3DTS_PROJECTION, &projection);
    D3DMATRIX identity = Identity();
    m_device->SetTransform(D3DTS_VIEW, &identity);
    m_device->SetTransform(D3DTS_WORLD, &identity);
}

void D3D8TestDevice::DrawQuad(float x0, float y0, float x1, float y1, DWORD color, float u0,
                              float v0, float u1, float v1, float z)
{
    // Clockwise on screen (y down), as Direct3D's default culling keeps.
    const std::vector<ColoredVertex> vertices = {
        {x0, y0, z, 0, 0, -1, color, u0, v0}, {x1, y0, z, 0, 0, -1, color, u1, v0},
        {x1, y1, z, 0, 0, -1, color, u1, v1}, {x0, y0, z, 0, 0, -1, color, u0, v0},
        {x1, y1, z, 0, 0, -1, color, u1, v1}, {x0, y1, z, 0, 0, -1, color, u0, v1}};
    // The quad is two triangles, (x0,y0)-(x1,y0)-(x1,y1) and (x0,y0)-(x1,y1)-(x0,y1), with normals
    // pointing at the viewer along -z.
    DrawTriangles(vertices);
}

void D3D8TestDevice::DrawTriangles(const std::vector<ColoredVertex>& vertices)
{
    // The indices are 0, 1, 2, ..., so vertices draw in the order given, every three making a
    // triangle. The primitive count is size / 3, so leftover vertices are not drawn.
    std::vector<std::uint16_t> indices(vertices.size());
    for (std::size_t index = 0; index < indices.size(); ++index)
    {
        indices[index] = static_cast<std::uint16_t>(index);
    }
    // In Direct3D 8, passing an FVF code here selects the fixed pipeline with that layout, which
    // matches ColoredVertex's 36-byte stride.
    m_device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertices.size()),
                                     static_cast<UINT>(vertices.size() / 3), indices.data(),
                                     D3DFMT_INDEX16, vertices.data(), sizeof(ColoredVertex));
}

IDirect3DTexture8* D3D8TestDevice::MakeTexture(UINT width, UINT height, D3DFORMAT format,
                                               const std::vector<std::vector<std::uint8_t>>& levels,
                                               UINT levelCount)
{
    IDirect3DTexture8* texture = nullptr;
    // The managed pool keeps a system copy that survives Reset. levelCount levels are created, but
    // only as many as levels holds are filled.
    if (m_device->CreateTexture(width, height, levelCount, 0, format, D3DPOOL_MANAGED, &texture) !=
        D3D_OK)
    {
        return nullptr;
    }
    for (UINT level = 0; level < levels.size(); ++level)
    {
        D3DLOCKED_RECT locked{};
        if (texture->LockRect(level, &locked, nullptr, 0) != D3D_OK)
        {
            // If a lock fails, the texture is released and null is returned, so the caller only
            // ever receives a texture whose given levels were all filled.
            texture->Release();
            return nullptr;
        }
        // Each level is copied as one block. The caller's bytes must already match the locked
        // level's pitch and size.
        std::memcpy(locked.pBits, levels[level].data(), levels[level].size());
        texture->UnlockRect(level);
    }
    return texture;
}

void D3D8TestDevice::ReadBack()
{
    // The size that the read reports is dropped. At assumes the buffer is m_width pixels wide at 4
    // bytes each.
    UINT width = 0;
    UINT height = 0;
    compat::ReadD3D8BackBuffer(m_device, m_pixels, width, height);
}

Pixel D3D8TestDevice::At(UINT x, UINT y) const
{
    // x and y must lie inside the buffer that ReadBack filled. Bytes come in b, g, r, a order, as
    // in an X8R8G8B8 row in memory. For example, (1, 2) on a 64-wide buffer starts at (2*64 + 1)*4
    // = 516.
    const std::size_t offset = (static_cast<std::size_t>(y) * m_width + x) * 4;
    return {m_pixels[offset], m_pixels[offset + 1], m_pixels[offset + 2], m_pixels[offset + 3]};
}

} // namespace TestSupport
