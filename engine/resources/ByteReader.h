/*
 * Wraps a pointer and a size with a position that Seek, Skip and ReadBytes keep at most the size,
 * so GetRemaining never wraps. The U16, U32 and I32 reads assemble bytes lowest first. The free
 * Load functions decode from a pointer without bounds checks, and the Append functions push values
 * onto a vector in the same byte order.
 */
#pragma once

// Little-endian reads from a block of memory that never go past its end: a
// read that does not fit returns false and leaves the position unchanged.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ZephraEngine
{

class ByteReader
{
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t GetPosition() const { return m_position; }
    std::size_t GetSize() const { return m_size; }
    std::size_t GetRemaining() const { return m_size - m_position; }
    const std::uint8_t* GetCurrent() const { return m_data + m_position; }

    // The end itself is a valid position; after it, every read of one or more bytes fails.
    bool Seek(std::size_t position)
    {
        if (position > m_size)
            return false;
        m_position = position;
        return true;
    }
    bool Skip(std::size_t count)
    {
        if (count > GetRemaining())
            return false;
        m_position += count;
        return true;
    }
    bool ReadBytes(void* out, std::size_t count)
    {
        if (count > GetRemaining())
            return false;
        // memcpy is not called for an empty read, where its pointers may be null.
        if (count != 0)
            std::memcpy(out, m_data + m_position, count);
        m_position += count;
        return true;
    }
    bool ReadU8(std::uint8_t& value) { return ReadBytes(&value, 1); }
    bool ReadU16(std::uint16_t& value)
    {
        std::uint8_t bytes[2];
        if (!ReadBytes(bytes, 2))
            return false;
        value = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
        return true;
    }
    bool ReadU32(std::uint32_t& value)
    {
        std::uint8_t bytes[4];
        if (!ReadBytes(bytes, 4))
            return false;
        value = std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
                (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
        return true;
    }
    bool ReadI32(std::int32_t& value)
    {
        std::uint32_t raw = 0;
        if (!ReadU32(raw))
            return false;
        // The two's complement bits are kept: 0xFFFFFFFF reads as -1.
        value = static_cast<std::int32_t>(raw);
        return true;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// The caller must supply at least two readable bytes; nothing is checked here.
inline std::uint16_t LoadU16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Four readable bytes are needed; bytes 01 02 03 04 give 0x04030201.
inline std::uint32_t LoadU32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
           (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
}

inline void AppendU8(std::vector<std::uint8_t>& out, std::uint8_t value)
{
    out.push_back(value);
}

inline void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Writes the lowest byte first, four bytes in all, matching ReadU32 and LoadU32.
inline void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

} // namespace ZephraEngine
