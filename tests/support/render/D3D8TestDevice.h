#pragma once

// A Direct3D 8 stand-in device on a hidden SDL window, with helpers that
// draw screen-aligned geometry and read pixels back.

#include <cstdint>
#include <vector>

#include "compat/d3d8/D3D8.h"
#include "compat/d3d8/D3D8Control.h"
#include "tests/support/render/HiddenWindow.h"

namespace TestSupport
{

// The 36-byte coloured vertex (FVF 0x152).
struct ColoredVertex
{
    float x, y, z;
    float nx, ny, nz;
    DWORD color;
    float u, v;
};

struct Pixel
{
    int b, g, r, a;
};

class D3D8TestDevice
{
public:
    D3D8TestDevice(UINT width = 64, UINT height = 64, D3DFORMAT backBufferFormat = D3DFMT_X8R8G8B8);
    ~D3D8TestDevice();

    bool Ok() const { return m_device != nullptr; }
    IDirect3D8* Interface() const { return m_interface; }
    IDirect3DDevice8* Device() const { return m_device; }
    HWND Window() const { return m_window; }
    UINT Width() const { return m_width; }
    UINT Height() const { return m_height; }

    // Puts a used device back as a new one is: Direct3D's default states
    // (through Reset), fresh targets, and the stand-in's controls cleared.
    // False when the device is missing or the reset fails.
    bool RestoreDefaults();

    // Projection where world x, y are back-buffer pixels, y down, z kept.
    void UsePixelProjection();
    // A screen-aligned quad [x0, x1) x [y0, y1) at depth z with texture
    // coordinates from (u0, v0) at the top left to (u1, v1) at the bottom right.
    void DrawQuad(float x0, float y0, float x1, float y1, DWORD color, float u0 = 0, float v0 = 0,
                  float u1 = 1, float v1 = 1, float z = 0.5f);
    void DrawTriangles(const std::vector<ColoredVertex>& vertices);
    // Creates a texture and fills level 0 (and more, when given) through LockRect.
    IDirect3DTexture8* MakeTexture(UINT width, UINT height, D3DFORMAT format,
                                   const std::vector<std::vector<std::uint8_t>>& levels,
                                   UINT levelCount = 1);

    void ReadBack();
    Pixel At(UINT x, UINT y) const;
    const std::vector<BYTE>& Pixels() const { return m_pixels; }

private:
    HiddenWindow m_hiddenWindow;
    HWND m_window = nullptr;
    IDirect3D8* m_interface = nullptr;
    IDirect3DDevice8* m_device = nullptr;
    D3DPRESENT_PARAMETERS m_parameters{};
    UINT m_width;
    UINT m_height;
    std::vector<BYTE> m_pixels;
};

D3DMATRIX Identity();
D3DPRESENT_PARAMETERS WindowedParameters(HWND window, UINT width, UINT height,
                                         D3DFORMAT format = D3DFMT_X8R8G8B8);

} // namespace TestSupport
