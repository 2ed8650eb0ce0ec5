/*
 * Implements the test controls over one process-wide D3D8Control from Control(); the device and
 * texture code reaches the same object through TakeFailure and Record. The helpers that take
 * interface pointers downcast them to the concrete Direct3DTexture8 and Direct3DDevice8 classes,
 * so they accept only objects made by this implementation.
 */
#include "compat/d3d8/D3D8Control.h"

#include <utility>

#include "compat/d3d8/D3D8Local.h"

namespace compat
{

// Created on first use, so it exists before any device or texture call touches it, whatever order
// objects are constructed in.
D3D8Control& Control()
{
    static D3D8Control control;
    return control;
}

// Null clears the flag and resets the copy to a default-built description.
void SetD3D8DisplayDescription(const D3D8DisplayDescription* description)
{
    Control().hasDescription = description != nullptr;
    Control().description = description != nullptr ? *description : D3D8DisplayDescription{};
}

// A second injection for the same call replaces the first; a count of 0 or below injects nothing.
void InjectD3D8Failure(D3D8Call call, HRESULT result, int count)
{
    const auto index = static_cast<std::size_t>(call);
    Control().failureCounts[index] = count;
    Control().failureResults[index] = result;
}

// Only the counts are zeroed; stale results stay but are never read, since TakeFailure checks the
// count first.
void ClearD3D8Failures()
{
    Control().failureCounts.fill(0);
}

// Each hit uses up one count: after count 2, the first two calls get the result and the third
// returns false.
bool TakeFailure(D3D8Call call, HRESULT& result)
{
    const auto index = static_cast<std::size_t>(call);
    if (Control().failureCounts[index] <= 0)
    {
        return false;
    }
    --Control().failureCounts[index];
    result = Control().failureResults[index];
    return true;
}

// Starting discards the earlier log; stopping keeps it for TakeD3D8Calls.
void StartD3D8Recording()
{
    Control().calls.clear();
    Control().recording = true;
}

void StopD3D8Recording()
{
    Control().recording = false;
}

std::vector<std::string> TakeD3D8Calls()
{
    // Hands back the log and leaves it empty.
    return std::exchange(Control().calls, {});
}

int D3D8TextureSerial(IDirect3DTexture8* texture)
{
    return texture != nullptr ? static_cast<Direct3DTexture8*>(texture)->Serial() : 0;
}

std::size_t D3D8TextureCopyBytes(IDirect3DTexture8* texture)
{
    return texture != nullptr ? static_cast<Direct3DTexture8*>(texture)->CopyBytes() : 0;
}

void Record(std::string line)
{
    Control().calls.push_back(std::move(line));
}

void SetD3D8StateCaching(bool enabled)
{
    Control().stateCaching = enabled;
}

HRESULT ReadD3D8BackBuffer(IDirect3DDevice8* device, std::vector<BYTE>& pixels, UINT& width,
                           UINT& height)
{
    if (device == nullptr)
    {
        return D3DERR_INVALIDCALL;
    }
    return static_cast<Direct3DDevice8*>(device)->ReadBackBuffer(pixels, width, height);
}

HRESULT ReadD3D8WindowPixels(IDirect3DDevice8* device, std::vector<BYTE>& pixels, UINT& width,
                             UINT& height)
{
    if (device == nullptr)
    {
        return D3DERR_INVALIDCALL;
    }
    return static_cast<Direct3DDevice8*>(device)->ReadWindow(pixels, width, height);
}

void FinishD3D8(IDirect3DDevice8* device)
{
    if (device != nullptr)
    {
        static_cast<Direct3DDevice8*>(device)->Finish();
    }
}

} // namespace compat
