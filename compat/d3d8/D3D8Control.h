#pragma once

// Controls of the Direct3D 8 stand-in that the real API does not have: an
// injected display description (headless SDL reports no usable modes), failure
// injection, the call log, a switch for the state cache, and back-buffer
// readback. Tests and benchmarks use them; the program never does.

#include <cstddef>
#include <string>
#include <vector>

#include "compat/d3d8/D3D8.h"

namespace compat
{

// What the adapter reports. A zero limit means "what OpenGL reports"; an empty
// format list means "everything the stand-in supports".
struct D3D8DisplayDescription
{
    UINT adapterCount = 1;
    D3DDISPLAYMODE desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DDISPLAYMODE> modes;
    DWORD devCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    DWORD caps2 = D3DCAPS2_CANRENDERWINDOWED;
    DWORD presentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    DWORD primitiveMiscCaps = 0;
    DWORD maxTextureWidth = 0;
    DWORD maxTextureHeight = 0;
    DWORD textureUnits = 0;
    DWORD maxAnisotropy = 0;
    // Display formats that CheckDeviceType accepts.
    std::vector<D3DFORMAT> displayFormats;
    // Depth formats that CheckDeviceFormat and CheckDepthStencilMatch accept.
    std::vector<D3DFORMAT> depthFormats;
    // Texture formats that CheckDeviceFormat accepts.
    std::vector<D3DFORMAT> textureFormats;
};

// Used by every later Direct3DCreate8; null goes back to SDL's displays.
void SetD3D8DisplayDescription(const D3D8DisplayDescription* description);

enum class D3D8Call
{
    Create, // Direct3DCreate8 returns null
    CreateDevice,
    TestCooperativeLevel,
    Reset,
    BeginScene,
    EndScene,
    Present,
    Clear,
    CreateTexture,
    LockRect,
};

// The next `count` calls of `call` fail with `result` without doing anything.
void InjectD3D8Failure(D3D8Call call, HRESULT result, int count = 1);
void ClearD3D8Failures();

// The call log: one line per device or texture call while recording, such as
// "SetRenderState(27, 1)". Costs one test per call while off.
void StartD3D8Recording();
void StopD3D8Recording();
std::vector<std::string> TakeD3D8Calls();
// The number a texture has in the call log ("texture <n>"); 0 for null.
int D3D8TextureSerial(IDirect3DTexture8* texture);
// The bytes of CPU copies a texture holds beside OpenGL's levels; 0 for null.
std::size_t D3D8TextureCopyBytes(IDirect3DTexture8* texture);

// With caching off every draw sends the whole state to OpenGL, so a picture
// that differs between the two modes points at the stand-in's state cache.
void SetD3D8StateCaching(bool enabled);

// The back buffer as drawn so far: rows top first, 4 bytes per pixel in the
// order blue, green, red, alpha.
HRESULT ReadD3D8BackBuffer(IDirect3DDevice8* device, std::vector<BYTE>& pixels, UINT& width,
                           UINT& height);

// What Present puts into the window, in the same layout, at the window's
// drawable size (read from the window's back buffer before any swap).
HRESULT ReadD3D8WindowPixels(IDirect3DDevice8* device, std::vector<BYTE>& pixels, UINT& width,
                             UINT& height);

// Blocks until OpenGL has finished the work sent so far (for benchmarks).
void FinishD3D8(IDirect3DDevice8* device);

} // namespace compat
