/*
 * Keeps indices as raw bytes in a vector in system memory: two bytes each when the capacity is at
 * most 65,535, four beyond. Lock copies nothing. It records the locked range, marks the vertex
 * range stale and returns a pointer into the vector, and Unlock only clears the flag. SetIndices
 * writes through that pair, and UpdateRange later reads the indices in use back through GetIndex
 * to refresh the smallest index and the range.
 */
#include "engine/resources/IndexBuffer.h"

#include <algorithm>
#include <cstring>

namespace ZephraEngine
{

// The count fixes the width for good: 65,535 gives 2-byte indices, 65,536 gives 4-byte ones.
// m_indexSize can read m_32Bit because m_32Bit is declared before it.
IndexBuffer::IndexBuffer(std::uint32_t count, bool dynamic)
    : m_dynamic(dynamic), m_32Bit(count > kMax16BitCapacity), m_indexSize(m_32Bit ? 4 : 2),
      m_capacity(count), m_count(count), m_data(std::size_t(count) * m_indexSize, 0)
{
}

// Even the lock state and the cached range are taken over. The storage has the source's byte size
// but is zeroed.
IndexBuffer::IndexBuffer(const IndexBuffer& source)
    : m_dynamic(source.m_dynamic), m_32Bit(source.m_32Bit), m_indexSize(source.m_indexSize),
      m_capacity(source.m_capacity), m_count(source.m_count), m_data(source.m_data.size(), 0),
      m_firstIndex(source.m_firstIndex), m_locked(source.m_locked), m_lockStart(source.m_lockStart),
      m_lockCount(source.m_lockCount), m_rangeDirty(source.m_rangeDirty),
      m_minIndex(source.m_minIndex), m_vertexRange(source.m_vertexRange)
{
}

IndexBuffer::~IndexBuffer() = default;

void* IndexBuffer::Lock(std::uint32_t start, std::uint32_t count)
{
    // The caller keeps start and count inside the capacity; the pointer is start * index size
    // bytes into the storage.
    m_locked = true;
    m_rangeDirty = true;
    m_lockStart = start;
    m_lockCount = count;
    return m_data.data() + std::size_t(start) * m_indexSize;
}

void IndexBuffer::Unlock()
{
    m_locked = false;
}

void IndexBuffer::Use() {}

void IndexBuffer::SetIndices(std::uint32_t count, const std::uint32_t* values)
{
    // Never write past the storage.
    count = std::min(count, m_capacity);
    // The lock records the clamped count, always from index 0, and marks the range stale.
    auto* data = static_cast<std::uint8_t*>(Lock(0, count));
    if (m_32Bit)
    {
        if (count != 0)
            std::memcpy(data, values, std::size_t(count) * 4);
    }
    else
    {
        for (std::uint32_t i = 0; i < count; ++i)
        {
            // Only the low 16 bits survive: 70,000 is stored as 4,464.
            const auto value = static_cast<std::uint16_t>(values[i]);
            std::memcpy(data + std::size_t(i) * 2, &value, 2);
        }
    }
    Unlock();
}

// Example: indices 5, 9, 7 in use give smallest 5 and range 9 - 5 + 1 = 5. The scan starts at
// index 0, not at the first index.
void IndexBuffer::UpdateRange()
{
    m_minIndex = 0;
    m_vertexRange = 0;
    if (m_count != 0)
    {
        std::uint32_t lowest = GetIndex(0);
        std::uint32_t highest = lowest;
        for (std::uint32_t i = 1; i < m_count; ++i)
        {
            const std::uint32_t index = GetIndex(i);
            lowest = std::min(lowest, index);
            highest = std::max(highest, index);
        }
        m_minIndex = lowest;
        m_vertexRange = highest - lowest + 1;
    }
    m_rangeDirty = false;
}

void IndexBuffer::SetCount(std::uint32_t count)
{
    // The range and the draws read only what the storage holds.
    m_count = std::min(count, m_capacity);
}

const std::uint8_t* IndexBuffer::GetDrawData() const
{
    // The offset is in bytes: first index 10 in a 16-bit buffer starts 20 bytes in.
    return m_data.data() + std::size_t(m_firstIndex) * m_indexSize;
}

std::uint32_t IndexBuffer::GetIndex(std::uint32_t position) const
{
    // memcpy reads the value in the machine's byte order without needing the position to be
    // aligned.
    const std::uint8_t* at = m_data.data() + std::size_t(position) * m_indexSize;
    if (m_32Bit)
    {
        std::uint32_t value;
        std::memcpy(&value, at, 4);
        return value;
    }
    std::uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

} // namespace ZephraEngine
