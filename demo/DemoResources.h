/*
 * Declares DemoResources, which overrides each factory and device hook of the engine's
 * D3D8Resources interface and keeps only the device pointer. Textures are the only resources it
 * actually makes. Callers that ask it for a camera, a vertex or index buffer, or a light get null
 * and must cope with that.
 */
#pragma once

// The least of the Direct3D 8 back end's resource half the demo needs:
// device textures made from in-memory pictures. There are no camera, buffer
// or light classes yet, so their factories make nothing and the demo hands
// its geometry straight to the device.

#include <cstdint>
#include <memory>
#include <string>

#include "compat/d3d8/D3D8.h"
#include "engine/platform/D3D8Resources.h"

namespace QuillmoraDemo
{

class DemoResources : public ZephraEngine::D3D8Resources
{
public:
    // The device given here is the one every texture is later made on.
    explicit DemoResources(IDirect3DDevice8* device);

    // The orthographic flag is ignored; the result is always null.
    ZephraEngine::Camera* CreateCamera(bool orthographic) override;
    // This and every other buffer overload below return null, whatever count or source they are
    // given.
    ZephraEngine::VertexBuffer* CreateVertexBuffer(bool dynamic, bool colored,
                                                   std::uint32_t count) override;
    ZephraEngine::VertexBuffer*
    CreateVertexBuffer(bool dynamic, bool colored,
                       const ZephraEngine::VertexBuffer& source) override;
    ZephraEngine::VertexBuffer*
    CreateVertexBuffer(const ZephraEngine::VertexBuffer& source) override;
    ZephraEngine::IndexBuffer* CreateIndexBuffer(bool dynamic, std::uint32_t count) override;
    ZephraEngine::IndexBuffer* CreateIndexBuffer(bool dynamic,
                                                 const ZephraEngine::IndexBuffer& source) override;
    ZephraEngine::IndexBuffer* CreateIndexBuffer(const ZephraEngine::IndexBuffer& source) override;
    // The only factories that return a live object; both build a Texture2D_D3D8.
    ZephraEngine::Texture2D* CreateTexture(const std::string& name,
                                           std::unique_ptr<ZephraEngine::Image>&& image,
                                           std::unique_ptr<ZephraEngine::Image>&& alpha,
                                           bool useMipLevels, bool deferred,
                                           bool showMipLevels) override;
    ZephraEngine::Texture2D* CreateTexture(const std::string& name, bool useMipLevels,
                                           bool skipSizeQuery, bool deferred,
                                           bool showMipLevels) override;
    // Returns null for any id.
    ZephraEngine::Light* CreateLight(std::int32_t id) override;

    // Only valid for textures made by this class's CreateTexture.
    IDirect3DBaseTexture8* GetDeviceTexture(ZephraEngine::Texture2D& texture) override;
    void PrepareDraw(ZephraEngine::IndexBuffer& indices, ZephraEngine::VertexBuffer& vertices,
                     ZephraEngine::D3D8DrawBuffers& buffers) override;
    void SizeScreenshot(ZephraEngine::Image& image, std::uint32_t width, std::uint32_t height,
                        std::uint32_t bitsPerPixel) override;

private:
    // Not released by this class.
    IDirect3DDevice8* m_device;
};

} // namespace QuillmoraDemo
