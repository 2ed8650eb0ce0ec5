/*
 * Direct3D 8 resource factory: each create call allocates a new D3D8 object and returns the raw
 * pointer as the engine's abstract type, keeping no reference to it. Cameras, vertex buffers,
 * textures and lights get the device pointer given at construction; index buffers are built
 * without it. At bind and draw time it turns an engine texture into its device texture and fills a
 * D3D8DrawBuffers record from an index and vertex buffer pair.
 */
#include "engine/resources/Resources_D3D8.h"

#include "engine/resources/Camera_D3D8.h"
#include "engine/resources/DrawBuffers.h"
#include "engine/resources/Image.h"
#include "engine/resources/IndexBuffer_D3D8.h"
#include "engine/resources/Light_D3D8.h"
#include "engine/resources/Texture2D_D3D8.h"
#include "engine/resources/VertexBuffer_D3D8.h"

namespace ZephraEngine
{

// The device pointer is only stored; no reference count is taken or released on it here.
Resources_D3D8::Resources_D3D8(IDirect3DDevice8* device) : m_device(device) {}

Camera* Resources_D3D8::CreateCamera(bool orthographic)
{
    return new Camera_D3D8(m_device, orthographic);
}

VertexBuffer* Resources_D3D8::CreateVertexBuffer(bool dynamic, bool colored, std::uint32_t count)
{
    return new VertexBuffer_D3D8(m_device, dynamic, colored, count);
}

VertexBuffer* Resources_D3D8::CreateVertexBuffer(bool dynamic, bool colored,
                                                 const VertexBuffer& source)
{
    return new VertexBuffer_D3D8(m_device, dynamic, colored, source);
}

VertexBuffer* Resources_D3D8::CreateVertexBuffer(const VertexBuffer& source)
{
    return new VertexBuffer_D3D8(m_device, source);
}

IndexBuffer* Resources_D3D8::CreateIndexBuffer(bool dynamic, std::uint32_t count)
{
    return new IndexBuffer_D3D8(dynamic, count);
}

IndexBuffer* Resources_D3D8::CreateIndexBuffer(bool dynamic, const IndexBuffer& source)
{
    return new IndexBuffer_D3D8(dynamic, source);
}

IndexBuffer* Resources_D3D8::CreateIndexBuffer(const IndexBuffer& source)
{
    return new IndexBuffer_D3D8(source);
}

Texture2D* Resources_D3D8::CreateTexture(const std::string& name, std::unique_ptr<Image>&& image,
                                         std::unique_ptr<Image>&& alpha, bool useMipLevels,
                                         bool deferred, bool showMipLevels)
{
    return new Texture2D_D3D8(m_device, name, std::move(image), std::move(alpha), useMipLevels,
                              deferred, showMipLevels);
}

Texture2D* Resources_D3D8::CreateTexture(const std::string& name, bool useMipLevels,
                                         bool skipSizeQuery, bool deferred, bool showMipLevels)
{
    return new Texture2D_D3D8(m_device, name, useMipLevels, skipSizeQuery, deferred, showMipLevels);
}

Light* Resources_D3D8::CreateLight(std::int32_t id)
{
    return new Light_D3D8(id, m_device);
}

IDirect3DBaseTexture8* Resources_D3D8::GetDeviceTexture(Texture2D& texture)
{
    // Every texture the render system holds was made here.
    auto& deviceSide = static_cast<Texture2D_D3D8&>(texture);
    // CreateDeviceTexture runs on every call, before the pointer is read, so a texture first
    // reaching the device at bind time still returns a device texture.
    deviceSide.CreateDeviceTexture();
    return deviceSide.GetDeviceTexture();
}

bool Resources_D3D8::PrepareDraw(IndexBuffer& indices, VertexBuffer& vertices, bool strip,
                                 std::uint32_t primitiveCount, D3D8DrawBuffers& buffers)
{
    // The record is reset first, so a refused draw leaves every field at its default rather than
    // at values from an earlier draw.
    buffers = D3D8DrawBuffers{};
    // PrepareDrawBuffers decides whether the pair can be drawn with this strip flag and primitive
    // count; only after it succeeds are the draw fields read from the buffers.
    if (!PrepareDrawBuffers(strip, primitiveCount, indices, vertices))
    {
        return false;
    }
    buffers.indices = indices.GetDrawData();
    buffers.indices32 = indices.Is32Bit();
    buffers.minIndex = indices.GetMinIndex();
    buffers.vertexRange = indices.GetVertexRange();
    buffers.vertices = vertices.GetData();
    buffers.stride = vertices.GetStride();
    return true;
}

void Resources_D3D8::SizeScreenshot(Image& image, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t bitsPerPixel)
{
    // Nothing is read from the device here; the image is only created at the given size and depth.
    image.Create(width, height, bitsPerPixel, true);
}

} // namespace ZephraEngine
