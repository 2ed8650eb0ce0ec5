#include "engine/resources/Resources_D3D8.h"

#include "engine/resources/Image.h"
#include "engine/resources/Light_D3D8.h"
#include "engine/resources/Texture2D_D3D8.h"

namespace ZephraEngine
{

Resources_D3D8::Resources_D3D8(IDirect3DDevice8* device) : m_device(device) {}

Camera* Resources_D3D8::CreateCamera(bool)
{
    return nullptr;
}

VertexBuffer* Resources_D3D8::CreateVertexBuffer(bool, bool, std::uint32_t)
{
    return nullptr;
}

VertexBuffer* Resources_D3D8::CreateVertexBuffer(bool, bool, const VertexBuffer&)
{
    return nullptr;
}

VertexBuffer* Resources_D3D8::CreateVertexBuffer(const VertexBuffer&)
{
    return nullptr;
}

IndexBuffer* Resources_D3D8::CreateIndexBuffer(bool, std::uint32_t)
{
    return nullptr;
}

IndexBuffer* Resources_D3D8::CreateIndexBuffer(bool, const IndexBuffer&)
{
    return nullptr;
}

IndexBuffer* Resources_D3D8::CreateIndexBuffer(const IndexBuffer&)
{
    return nullptr;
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
    deviceSide.CreateDeviceTexture();
    return deviceSide.GetDeviceTexture();
}

bool Resources_D3D8::PrepareDraw(IndexBuffer&, VertexBuffer&, bool, std::uint32_t,
                                 D3D8DrawBuffers& buffers)
{
    buffers = D3D8DrawBuffers{};
    return false;
}

void Resources_D3D8::SizeScreenshot(Image& image, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t bitsPerPixel)
{
    image.Create(width, height, bitsPerPixel, true);
}

} // namespace ZephraEngine
