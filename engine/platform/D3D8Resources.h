#pragma once

// The Direct3D 8 back end's resource classes (cameras, buffers, textures,
// lights) derive from engine-side bases of the resources library, which sits
// above this one. That library implements this interface and hands it to the
// render system, which then makes its resources and reaches their device data
// through it.

#include <cstdint>

#include "compat/d3d8/D3D8.h"
#include "engine/core/RenderFactory.h"

namespace ZephraEngine
{

class Image;
class IndexBuffer;
class Texture2D;
class VertexBuffer;

// What DrawIndexedPrimitiveUP needs of the two buffers.
struct D3D8DrawBuffers
{
    // From the index buffer's first index.
    const void* indices = nullptr;
    bool indices32 = false;
    std::uint32_t minIndex = 0;
    std::uint32_t vertexRange = 0;
    const void* vertices = nullptr;
    std::uint32_t stride = 0;
};

class D3D8Resources : public RenderFactory
{
public:
    virtual ~D3D8Resources() = default;

    // The texture's device texture, made first when it has none yet; null
    // when it cannot be made.
    virtual IDirect3DBaseTexture8* GetDeviceTexture(Texture2D& texture) = 0;
    // Runs both buffers' Use, recomputes a stale index range, and describes
    // the buffers for a draw of primitiveCount triangles. False (logged) when
    // the draw would read outside either buffer: nothing is drawn then.
    virtual bool PrepareDraw(IndexBuffer& indices, VertexBuffer& vertices, bool strip,
                             std::uint32_t primitiveCount, D3D8DrawBuffers& buffers) = 0;
    // Sizes the image to width x height at 32 or 24 bits per pixel.
    virtual void SizeScreenshot(Image& image, std::uint32_t width, std::uint32_t height,
                                std::uint32_t bitsPerPixel) = 0;
};

} // namespace ZephraEngine
