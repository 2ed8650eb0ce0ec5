/*
 * Keeps vertex records in a zero-filled byte vector whose size is the count times the stride. Lock
 * and Unlock only record and clear the locked range; callers write through the pointer Lock
 * returns. SetColor and SetAlpha rewrite the packed colour of each vertex through the packing
 * methods a subclass supplies.
 */
#include "engine/resources/VertexBuffer.h"

#include <cstring>

namespace ZephraEngine
{

VertexBuffer::VertexBuffer(bool dynamic, bool colored, std::uint32_t count)
    : m_dynamic(dynamic), m_colored(colored), m_stride(colored ? kColoredStride : kPlainStride),
      m_count(count), m_data(std::size_t(count) * m_stride, 0)
{
}

VertexBuffer::~VertexBuffer() = default;

void VertexBuffer::Unlock()
{
    m_locked = false;
}

void VertexBuffer::Use() {}

void* VertexBuffer::Lock(std::uint32_t start, std::uint32_t count)
{
    m_locked = true;
    m_lockStart = start;
    m_lockCount = count;
    // Byte start times the stride, e.g. vertex 3 of a 36-byte buffer begins at byte 108.
    return m_data.data() + std::size_t(start) * m_stride;
}

void VertexBuffer::SetColor(const Color& color)
{
    if (!m_colored)
        return;
    // Packed once, since every vertex receives the same value.
    const std::uint32_t packed = PackColor(color);
    auto* data = static_cast<std::uint8_t*>(Lock(0, m_count));
    for (std::uint32_t i = 0; i < m_count; ++i)
        std::memcpy(data + std::size_t(i) * m_stride + kColorOffset, &packed, sizeof packed);
    Unlock();
}

void VertexBuffer::SetAlpha(float alpha)
{
    if (!m_colored)
        return;
    auto* data = static_cast<std::uint8_t*>(Lock(0, m_count));
    for (std::uint32_t i = 0; i < m_count; ++i)
    {
        std::uint8_t* color = data + std::size_t(i) * m_stride + kColorOffset;
        std::uint32_t packed;
        std::memcpy(&packed, color, sizeof packed);
        // Only the alpha byte changes, so each vertex keeps its own RGB.
        packed = SetPackedAlpha(packed, alpha);
        std::memcpy(color, &packed, sizeof packed);
    }
    Unlock();
}

} // namespace ZephraEngine
