/*
 * Builds the engine vertex and index buffers for one kit buffer, with indices for two triangles
 * per quad written once. In the Y-up layout the kit writes straight into engine vertex memory,
 * whose address is taken once here. Otherwise the kit writes a byte staging array that
 * PyroDevice::ConvertVertices copies at each draw. Lock and Unlock act only in the Y-up layout.
 */
#include "game/logic/effects/PyroVertexBuffer.h"

#include "engine/core/RenderSystem.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/VertexBuffer.h"

using namespace ZephraEngine;

namespace TheGame
{

PyroVertexBuffer::PyroVertexBuffer(std::uint32_t count, std::uint32_t stride, std::uint32_t format,
                                   std::uint32_t layout)
    : m_count(count), m_stride(stride), m_format(format),
      m_yUp(layout == PyroParticles::PYRO_LAYOUT_Y_UP),
      m_vertices(RenderSystem::instance->CreateVertexBuffer(true, true, count)),
      m_indices(RenderSystem::instance->CreateIndexBuffer(
          false, std::uint32_t(std::uint64_t(count) * 6 / 4)))
{
    // Asked for as 32-bit; the engine picks 16 bits for a small buffer, which
    // keeps each index's low half.
    const std::uint32_t quads = count / 4;
    std::vector<std::uint32_t> indices(std::size_t(quads) * 6);
    // For a count of 8, quad 1 gets indices 4, 5, 6, 6, 5, 7. Vertices after the last full group
    // of four get no indices.
    for (std::uint32_t quad = 0; quad < quads; ++quad)
    {
        const std::uint32_t first = quad * 4;
        std::uint32_t* six = indices.data() + std::size_t(quad) * 6;
        six[0] = first;
        six[1] = first + 1;
        six[2] = first + 2;
        six[3] = first + 2;
        six[4] = first + 1;
        six[5] = first + 3;
    }
    m_indices->SetIndices(static_cast<std::uint32_t>(indices.size()), indices.data());
    if (m_yUp)
    {
        // The engine keeps its vertices in place: the address holds.
        m_memory = m_vertices->Lock(0, count);
        m_vertices->Unlock();
    }
    else
    {
        // The staging array holds count records at the kit's stride, which may be wider than
        // kKitVertexBytes.
        m_staging.resize(std::size_t(count) * stride);
        m_memory = m_staging.data();
    }
}

PyroVertexBuffer::~PyroVertexBuffer() = default;

int PyroVertexBuffer::Lock()
{
    if (m_yUp)
        m_vertices->Lock(0, m_count);
    return 0;
}

int PyroVertexBuffer::Unlock()
{
    if (m_yUp)
        m_vertices->Unlock();
    return 0;
}

std::uint32_t PyroVertexBuffer::GetLayout() const
{
    return m_yUp ? PyroParticles::PYRO_LAYOUT_Y_UP : PyroParticles::PYRO_LAYOUT_STAGING;
}

} // namespace TheGame
