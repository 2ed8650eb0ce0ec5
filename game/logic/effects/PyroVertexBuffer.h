#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compat/pyro/Pyro.h"

namespace ZephraEngine
{
class IndexBuffer;
class VertexBuffer;
} // namespace ZephraEngine

namespace TheGame
{

// The kit's staging array and the engine buffers a draw converts it into:
// count coloured vertices and two triangles per quad of four.
class PyroVertexBuffer : public PyroParticles::PyroGraphics::IVertexBuffer
{
public:
    // A kit vertex's bytes, which the conversion reads.
    static constexpr std::uint32_t kKitVertexBytes = 28;

    // Needs the render system; stride is at least kKitVertexBytes.
    PyroVertexBuffer(std::uint32_t count, std::uint32_t stride, std::uint32_t format);
    ~PyroVertexBuffer() override;

    PyroVertexBuffer(const PyroVertexBuffer&) = delete;
    PyroVertexBuffer& operator=(const PyroVertexBuffer&) = delete;

    // The kit writes the staging array directly: both are free.
    int Lock() override { return 0; }
    int Unlock() override { return 0; }
    void* GetMemory() override { return m_staging.data(); }

    std::uint32_t GetCount() const { return m_count; }
    std::uint32_t GetStride() const { return m_stride; }
    std::uint32_t GetFormat() const { return m_format; }
    std::uint32_t GetQuadCount() const { return m_count / 4; }
    const std::uint8_t* GetStaging() const { return m_staging.data(); }
    ZephraEngine::VertexBuffer& GetVertices() { return *m_vertices; }
    ZephraEngine::IndexBuffer& GetIndices() { return *m_indices; }

private:
    std::vector<std::uint8_t> m_staging;
    std::uint32_t m_count;
    std::uint32_t m_stride;
    std::uint32_t m_format;
    std::unique_ptr<ZephraEngine::VertexBuffer> m_vertices;
    std::unique_ptr<ZephraEngine::IndexBuffer> m_indices;
};

} // namespace TheGame
