#pragma once

#include <cstdint>
#include <vector>

namespace ZephraEngine
{

// Indices kept in system memory and drawn from there. The index width
// follows the capacity: 16 bits up to 65,535 indices, 32 bits beyond.
class IndexBuffer
{
public:
    static constexpr std::uint32_t kMax16BitCapacity = 65535;

    // count indices, all zero, all in use.
    IndexBuffer(std::uint32_t count, bool dynamic);
    // The source's settings and counts over zeroed storage of its own; the
    // back end copies the contents.
    IndexBuffer(const IndexBuffer& source);
    IndexBuffer& operator=(const IndexBuffer&) = delete;
    virtual ~IndexBuffer();

    // The data of index start; records the lock and marks the range stale.
    virtual void* Lock(std::uint32_t start, std::uint32_t count);
    // Clears the locked flag; nothing is uploaded.
    virtual void Unlock();
    // Binds the buffer for drawing (nothing in the base).
    virtual void Use();

    // Writes values[0, count) from index 0 on; a 16-bit buffer keeps each
    // value's low 16 bits. At most the capacity is written.
    void SetIndices(std::uint32_t count, const std::uint32_t* values);
    // Smallest index and (largest - smallest + 1) over the indices in use
    // from index 0, both 0 when none is in use; the range is then fresh.
    void UpdateRange();

    bool IsDynamic() const { return m_dynamic; }
    bool Is32Bit() const { return m_32Bit; }
    std::uint32_t GetIndexSize() const { return m_indexSize; }
    std::uint32_t GetCapacity() const { return m_capacity; }
    std::uint32_t GetCount() const { return m_count; }
    // Kept at most the capacity.
    void SetCount(std::uint32_t count);
    std::uint32_t GetFirstIndex() const { return m_firstIndex; }
    void SetFirstIndex(std::uint32_t firstIndex) { m_firstIndex = firstIndex; }
    const std::uint8_t* GetData() const { return m_data.data(); }
    // Where drawing starts: the data of the first index.
    const std::uint8_t* GetDrawData() const;
    std::uint32_t GetIndex(std::uint32_t position) const;
    bool IsLocked() const { return m_locked; }
    std::uint32_t GetLockStart() const { return m_lockStart; }
    std::uint32_t GetLockCount() const { return m_lockCount; }
    bool IsRangeDirty() const { return m_rangeDirty; }
    std::uint32_t GetMinIndex() const { return m_minIndex; }
    std::uint32_t GetVertexRange() const { return m_vertexRange; }

protected:
    void SetDynamic(bool dynamic) { m_dynamic = dynamic; }

private:
    bool m_dynamic;
    bool m_32Bit;
    std::uint32_t m_indexSize;
    std::uint32_t m_capacity;
    std::uint32_t m_count;
    std::vector<std::uint8_t> m_data;
    std::uint32_t m_firstIndex = 0;
    bool m_locked = false;
    std::uint32_t m_lockStart = 0;
    std::uint32_t m_lockCount = 0;
    bool m_rangeDirty = true;
    std::uint32_t m_minIndex = 0;
    std::uint32_t m_vertexRange = 0;
};

} // namespace ZephraEngine
