#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

namespace ZephraEngine
{

// Vertices kept in system memory and drawn from there: 36-byte coloured
// records (position, normal, packed colour, texture coordinates) or 32-byte
// ones without the colour. The back end supplies the colour packing.
class VertexBuffer
{
public:
    static constexpr std::uint16_t kPlainStride = 32;
    static constexpr std::uint16_t kColoredStride = 36;
    // Where the packed colour sits in a coloured vertex.
    static constexpr std::uint32_t kColorOffset = 24;

    // count vertices, every byte zero.
    VertexBuffer(bool dynamic, bool colored, std::uint32_t count);
    virtual ~VertexBuffer();

    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // Clears the locked flag; nothing is uploaded.
    virtual void Unlock();
    // Binds the buffer for drawing (nothing in the base).
    virtual void Use();
    virtual Color UnpackColor(std::uint32_t packed) const = 0;
    // Packed 0xAARRGGBB.
    virtual std::uint32_t PackColor(const Color& color) const = 0;
    // packed with its alpha byte replaced.
    virtual std::uint32_t SetPackedAlpha(std::uint32_t packed, float alpha) const = 0;
    // The data of vertex start; records the lock.
    virtual void* Lock(std::uint32_t start, std::uint32_t count);

    // Both do nothing for a buffer without colours.
    void SetColor(const Color& color);
    void SetAlpha(float alpha);

    bool IsDynamic() const { return m_dynamic; }
    bool IsColored() const { return m_colored; }
    std::uint16_t GetStride() const { return m_stride; }
    std::uint32_t GetCount() const { return m_count; }
    const std::uint8_t* GetData() const { return m_data.data(); }
    bool IsLocked() const { return m_locked; }
    std::uint32_t GetLockStart() const { return m_lockStart; }
    std::uint32_t GetLockCount() const { return m_lockCount; }

private:
    bool m_dynamic;
    bool m_colored;
    std::uint16_t m_stride;
    std::uint32_t m_count;
    std::vector<std::uint8_t> m_data;
    bool m_locked = false;
    std::uint32_t m_lockStart = 0;
    std::uint32_t m_lockCount = 0;
};

} // namespace ZephraEngine
