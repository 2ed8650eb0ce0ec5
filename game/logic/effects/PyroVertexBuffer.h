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

// The engine buffers the kit's quads are drawn from: count coloured vertices
// and two triangles per quad of four. In the staging layout the kit writes a
// staging array that a draw converts; in the Y-up layout it writes the
// engine vertices themselves.
class PyroVertexBuffer : public PyroParticles::PyroGraphics::IVertexBuffer
{
public:
    // A kit vertex's bytes, which the conversion reads.
    static constexpr std::uint32_t kKitVertexBytes = 28;

    // Needs the render system; stride is at least kKitVertexBytes.
    PyroVertexBuffer(std::uint32_t count, std::uint32_t stride, std::uint32_t format,
                     std::uint32_t layout = PyroParticles::PYRO_LAYOUT_STAGING);
    ~PyroVertexBuffer() override;

    PyroVertexBuffer(const PyroVertexBuffer&) = delete;
    PyroVertexBuffer& operator=(const PyroVertexBuffer&) = delete;

    // A staging array needs no lock; engine vertices are locked whole.
    int Lock() override;
    int Unlock() override;
    void* GetMemory() override { return m_memory; }
    std::uint32_t GetLayout() const override;
    bool IsYUp() const { return m_yUp; }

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
    bool m_yUp;
    std::unique_ptr<ZephraEngine::VertexBuffer> m_vertices;
    std::unique_ptr<ZephraEngine::IndexBuffer> m_indices;
    // The staging array's data or the engine vertices'.
    void* m_memory = nullptr;
};

} // namespace TheGame
