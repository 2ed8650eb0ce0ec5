#include "game/logic/effects/PyroVertexBuffer.h"

#include "engine/core/RenderSystem.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/VertexBuffer.h"

using namespace ZephraEngine;

namespace TheGame
{

PyroVertexBuffer::PyroVertexBuffer(std::uint32_t count, std::uint32_t stride, std::uint32_t format)
    : m_staging(std::size_t(count) * stride), m_count(count), m_stride(stride), m_format(format),
      m_vertices(RenderSystem::instance->CreateVertexBuffer(true, true, count)),
      m_indices(RenderSystem::instance->CreateIndexBuffer(
          false, std::uint32_t(std::uint64_t(count) * 6 / 4)))
{
    // Asked for as 32-bit; the engine picks 16 bits for a small buffer, which
    // keeps each index's low half.
    const std::uint32_t quads = count / 4;
    std::vector<std::uint32_t> indices(std::size_t(quads) * 6);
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
}

PyroVertexBuffer::~PyroVertexBuffer() = default;

} // namespace TheGame
