#pragma once

// The Direct3D 8 back end's resource classes (cameras, buffers, textures,
// lights) derive from engine-side bases of the resources library, which sits
// above this one. That library implements this interface and hands it to the
// render system, which then makes its resources and reaches their device data
// through it.

#include <cstdint>
#include <memory>
#include <string>

#include "compat/d3d8/D3D8.h"

namespace ZephraEngine
{

class Camera;
class Image;
class IndexBuffer;
class Light;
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

class D3D8Resources
{
public:
    virtual ~D3D8Resources() = default;

    virtual Camera* CreateCamera(bool orthographic) = 0;
    virtual VertexBuffer* CreateVertexBuffer(bool dynamic, bool colored, std::uint32_t count) = 0;
    virtual VertexBuffer* CreateVertexBuffer(bool dynamic, bool colored,
                                             const VertexBuffer& source) = 0;
    virtual VertexBuffer* CreateVertexBuffer(const VertexBuffer& source) = 0;
    virtual IndexBuffer* CreateIndexBuffer(bool dynamic, std::uint32_t count) = 0;
    virtual IndexBuffer* CreateIndexBuffer(bool dynamic, const IndexBuffer& source) = 0;
    virtual IndexBuffer* CreateIndexBuffer(const IndexBuffer& source) = 0;
    virtual Texture2D* CreateTexture(const std::string& name, std::unique_ptr<Image>&& image,
                                     std::unique_ptr<Image>&& alpha, bool useMipLevels,
                                     bool deferred, bool showMipLevels) = 0;
    virtual Texture2D* CreateTexture(const std::string& name, bool useMipLevels, bool skipSizeQuery,
                                     bool deferred, bool showMipLevels) = 0;
    virtual Light* CreateLight(std::int32_t id) = 0;

    // The texture's device texture, made first when it has none yet; null
    // when it cannot be made.
    virtual IDirect3DBaseTexture8* GetDeviceTexture(Texture2D& texture) = 0;
    // Runs both buffers' Use, recomputes a stale index range, and describes
    // the buffers for the draw.
    virtual void PrepareDraw(IndexBuffer& indices, VertexBuffer& vertices,
                             D3D8DrawBuffers& buffers) = 0;
    // Sizes the image to width x height at 32 or 24 bits per pixel.
    virtual void SizeScreenshot(Image& image, std::uint32_t width, std::uint32_t height,
                                std::uint32_t bitsPerPixel) = 0;
};

} // namespace ZephraEngine
