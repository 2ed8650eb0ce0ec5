#pragma once

// A render system whose vertex and index buffers (and their copies) live in
// memory, with the device back end's colour packing; everything else is the
// stub's no-op. For the fuzz targets, which run without a device.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/resources/Camera.h"
#include "engine/resources/Image.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/support/StubRenderSystem.h"

namespace TestSupport
{

class MemoryVertexBuffer : public ZephraEngine::VertexBuffer
{
public:
    using VertexBuffer::VertexBuffer;

    ZephraEngine::Color UnpackColor(std::uint32_t) const override { return {}; }
    std::uint32_t PackColor(const ZephraEngine::Color& color) const override
    {
        return Pack(color.r, color.g, color.b, color.a);
    }
    std::uint32_t SetPackedAlpha(std::uint32_t packed, float alpha) const override
    {
        return (packed & 0x00FFFFFFu) | Component(alpha) << 24;
    }

    // 0xAARRGGBB, each component rounded and clamped to 0..255, NaN as 0.
    static std::uint32_t Pack(float r, float g, float b, float a)
    {
        return Component(a) << 24 | Component(r) << 16 | Component(g) << 8 | Component(b);
    }

private:
    static std::uint32_t Component(float value)
    {
        if (value >= 1.0f)
            return 255;
        if (!(value > 0.0f))
            return 0;
        return static_cast<std::uint32_t>(value * 255.0f + 0.5f);
    }
};

class MemoryRenderSystem : public StubRenderSystem
{
public:
    ZephraEngine::VertexBuffer* CreateVertexBuffer(bool dynamic, bool colored,
                                                   std::uint32_t count) override
    {
        return new MemoryVertexBuffer(dynamic, colored, count);
    }
    ZephraEngine::IndexBuffer* CreateIndexBuffer(bool dynamic, std::uint32_t count) override
    {
        return new ZephraEngine::IndexBuffer(count, dynamic);
    }
    ZephraEngine::VertexBuffer*
    CreateVertexBuffer(const ZephraEngine::VertexBuffer& source) override
    {
        auto* copy =
            new MemoryVertexBuffer(source.IsDynamic(), source.IsColored(), source.GetCount());
        const std::size_t bytes = std::size_t(source.GetCount()) * source.GetStride();
        if (bytes != 0)
            std::memcpy(copy->Lock(0, source.GetCount()), source.GetData(), bytes);
        copy->Unlock();
        return copy;
    }
    ZephraEngine::IndexBuffer* CreateIndexBuffer(const ZephraEngine::IndexBuffer& source) override
    {
        auto* copy = new ZephraEngine::IndexBuffer(source);
        const std::size_t bytes = std::size_t(source.GetCapacity()) * source.GetIndexSize();
        if (bytes != 0)
            std::memcpy(copy->Lock(0, source.GetCapacity()), source.GetData(), bytes);
        copy->Unlock();
        return copy;
    }
};

// A texture with no card side: its image stays in memory.
class MemoryTexture : public ZephraEngine::Texture2D
{
public:
    using Texture2D::Texture2D;

    void Release() override {}
    void Upload() override {}
};

// For the GUI, which also needs a camera; the plain one does all it asks.
class CameraRenderSystem : public MemoryRenderSystem
{
public:
    ZephraEngine::Camera* CreateCamera(bool orthographic) override
    {
        return new ZephraEngine::Camera(orthographic);
    }

    // Textures made from a caller's image (a video player's frame) are kept
    // in memory once asked; by default none is made, as by the stub.
    void KeepImageTextures(bool keep) { m_keepImageTextures = keep; }
    ZephraEngine::Texture2D* CreateTexture(const std::string& name,
                                           std::unique_ptr<ZephraEngine::Image>&& image,
                                           std::unique_ptr<ZephraEngine::Image>&& alpha,
                                           bool useMipLevels, bool deferred,
                                           bool showMipLevels) override
    {
        if (!m_keepImageTextures)
            return nullptr;
        return new MemoryTexture(name, std::move(image), std::move(alpha), useMipLevels, deferred,
                                 showMipLevels);
    }
    using MemoryRenderSystem::CreateTexture;

private:
    bool m_keepImageTextures = false;
};

} // namespace TestSupport
