/*
 * Implements the Direct3D 8 resource factory for the demo. Only the texture factories build real
 * objects: each wraps its arguments in a Texture2D_D3D8 on the stored device. Every camera, buffer
 * and light factory returns null. GetDeviceTexture makes the device-side texture on demand before
 * handing it back.
 */
#include "demo/DemoResources.h"

#include "engine/resources/Image.h"
#include "engine/resources/Texture2D_D3D8.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{

DemoResources::DemoResources(IDirect3DDevice8* device) : m_device(device) {}

Camera* DemoResources::CreateCamera(bool)
{
    return nullptr;
}

VertexBuffer* DemoResources::CreateVertexBuffer(bool, bool, std::uint32_t)
{
    return nullptr;
}

VertexBuffer* DemoResources::CreateVertexBuffer(bool, bool, const VertexBuffer&)
{
    return nullptr;
}

VertexBuffer* DemoResources::CreateVertexBuffer(const VertexBuffer&)
{
    return nullptr;
}

IndexBuffer* DemoResources::CreateIndexBuffer(bool, std::uint32_t)
{
    return nullptr;
}

IndexBuffer* DemoResources::CreateIndexBuffer(bool, const IndexBuffer&)
{
    return nullptr;
}

IndexBuffer* DemoResources::CreateIndexBuffer(const IndexBuffer&)
{
    return nullptr;
}

Texture2D* DemoResources::CreateTexture(const std::string& name, std::unique_ptr<Image>&& image,
                                        std::unique_ptr<Image>&& alpha, bool useMipLevels,
                                        bool deferred, bool showMipLevels)
{
    // The image and alpha pictures are moved into the texture, leaving the caller's pointers
    // empty.
    return new Texture2D_D3D8(m_device, name, std::move(image), std::move(alpha), useMipLevels,
                              deferred, showMipLevels);
}

Texture2D* DemoResources::CreateTexture(const std::string& name, bool useMipLevels,
                                        bool skipSizeQuery, bool deferred, bool showMipLevels)
{
    // The by-name overload takes no picture; every flag is forwarded unchanged.
    return new Texture2D_D3D8(m_device, name, useMipLevels, skipSizeQuery, deferred, showMipLevels);
}

Light* DemoResources::CreateLight(std::int32_t)
{
    return nullptr;
}

IDirect3DBaseTexture8* DemoResources::GetDeviceTexture(Texture2D& texture)
{
    // Every texture the render system holds was made above.
    auto& deviceSide = static_cast<Texture2D_D3D8&>(texture);
    // Creation is requested on every call before the device texture is fetched. The unchecked
    // static_cast requires that every texture passed here came from CreateTexture above.
    deviceSide.CreateDeviceTexture();
    return deviceSide.GetDeviceTexture();
}

void DemoResources::PrepareDraw(IndexBuffer&, VertexBuffer&, D3D8DrawBuffers& buffers)
{
    // Never reached: the demo makes no buffers to draw from.
    buffers = D3D8DrawBuffers{};
}

void DemoResources::SizeScreenshot(Image& image, std::uint32_t width, std::uint32_t height,
                                   std::uint32_t bitsPerPixel)
{
    // The screenshot image is sized to exactly the requested width, height and bits per pixel.
    image.Create(width, height, bitsPerPixel, true);
}

} // namespace QuillmoraDemo
