/*
 * Reads a record's bytes in a single stream read. They go into an inline buffer, or into a heap
 * vector when the record is longer than 64 bytes. Fields are then handed out in order through
 * Take: u32s are decoded little-endian, and floats are bit-cast from a u32 and filtered to finite
 * values.
 */
#include "scenes/SceneStateRecordReader.h"

#include <bit>
#include <cmath>
#include <stdexcept>

#include "engine/core/FileBinary.h"

namespace SceneTools
{

SceneStateRecordReader::SceneStateRecordReader(ZephraEngine::FileBinary& stream, std::uint32_t size)
    : m_size(size)
{
    if (size > kInlineSize)
    {
        m_large.resize(size);
        m_bytes = m_large.data();
    }
    stream.Read(m_bytes, size, 1);
}

const std::uint8_t* SceneStateRecordReader::Take(std::uint32_t count)
{
    // A reader asking past its own record is a fault in the code, not in
    // the file.
    if (m_size - m_position < count)
        throw std::logic_error("scene state record read past its fields");
    const std::uint8_t* bytes = m_bytes + m_position;
    m_position += count;
    return bytes;
}

std::uint32_t SceneStateRecordReader::UInt32()
{
    const std::uint8_t* bytes = Take(4);
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

float SceneStateRecordReader::Float()
{
    const float value = std::bit_cast<float>(UInt32());
    return std::isfinite(value) ? value : 0.0f;
}

bool SceneStateRecordReader::Flag()
{
    return *Take(1) != 0;
}

} // namespace SceneTools
