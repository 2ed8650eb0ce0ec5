#pragma once

// A render system that makes vertex and index buffers in memory and draws
// nothing, for code that fills buffers without a device: fuzz targets and
// benchmarks. Colours pack as 0xAARRGGBB, as the device's do.

#include <cstdint>

#include "engine/resources/IndexBuffer.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/support/StubRenderSystem.h"

namespace TestSupport
{

class MemoryVertexBuffer : public ZephraEngine::VertexBuffer
{
public:
    using VertexBuffer::VertexBuffer;

    ZephraEngine::Color UnpackColor(std::uint32_t packed) const override
    {
        return {((packed >> 16) & 0xFF) / 255.0f, ((packed >> 8) & 0xFF) / 255.0f,
                (packed & 0xFF) / 255.0f, (packed >> 24) / 255.0f};
    }
    std::uint32_t PackColor(const ZephraEngine::Color& color) const override
    {
        return color.ToARGB();
    }
    std::uint32_t SetPackedAlpha(std::uint32_t packed, float alpha) const override
    {
        return (packed & 0xFFFFFFu) | (static_cast<std::uint32_t>(alpha * 255.0f) & 0xFF) << 24;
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
};

} // namespace TestSupport
