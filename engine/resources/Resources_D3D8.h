#pragma once

// The production resource half of the Direct3D 8 back end: makes the
// device-side cameras, buffers, textures and lights, and gives the render
// system what it needs of textures and buffers at bind and draw time.

#include <cstdint>
#include <memory>
#include <string>

#include "compat/d3d8/D3D8.h"
#include "engine/platform/D3D8Resources.h"

namespace ZephraEngine
{

class Resources_D3D8 : public D3D8Resources
{
public:
    explicit Resources_D3D8(IDirect3DDevice8* device);

    Camera* CreateCamera(bool orthographic) override;
    VertexBuffer* CreateVertexBuffer(bool dynamic, bool colored, std::uint32_t count) override;
    VertexBuffer* CreateVertexBuffer(bool dynamic, bool colored,
                                     const VertexBuffer& source) override;
    VertexBuffer* CreateVertexBuffer(const VertexBuffer& source) override;
    IndexBuffer* CreateIndexBuffer(bool dynamic, std::uint32_t count) override;
    IndexBuffer* CreateIndexBuffer(bool dynamic, const IndexBuffer& source) override;
    IndexBuffer* CreateIndexBuffer(const IndexBuffer& source) override;
    Texture2D* CreateTexture(const std::string& name, std::unique_ptr<Image>&& image,
                             std::unique_ptr<Image>&& alpha, bool useMipLevels, bool deferred,
                             bool showMipLevels) override;
    Texture2D* CreateTexture(const std::string& name, bool useMipLevels, bool skipSizeQuery,
                             bool deferred, bool showMipLevels) override;
    Light* CreateLight(std::int32_t id) override;

    IDirect3DBaseTexture8* GetDeviceTexture(Texture2D& texture) override;
    bool PrepareDraw(IndexBuffer& indices, VertexBuffer& vertices, bool strip,
                     std::uint32_t primitiveCount, D3D8DrawBuffers& buffers) override;
    void SizeScreenshot(Image& image, std::uint32_t width, std::uint32_t height,
                        std::uint32_t bitsPerPixel) override;

private:
    IDirect3DDevice8* m_device;
};

} // namespace ZephraEngine
