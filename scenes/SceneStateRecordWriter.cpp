/*
 * Gathers a record's fields in a byte vector, in little-endian order, and writes them with one
 * stream call on Flush. Stream flushes first, so a part that writes straight to the stream lands
 * after the fields gathered so far. A string is stored as a length byte that counts its
 * terminator, followed by the characters and the zero.
 */
#include "scenes/SceneStateRecordWriter.h"

#include <bit>
#include <cstring>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"

namespace SceneTools
{

namespace
{

// Enough for a layer with its usual sub-animations.
constexpr std::size_t kUsualRecordSize = 512;

} // namespace

SceneStateRecordWriter::SceneStateRecordWriter(ZephraEngine::FileBinary& stream) : m_stream(stream)
{
    m_bytes.reserve(kUsualRecordSize);
}

void SceneStateRecordWriter::UInt32(std::uint32_t value)
{
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    m_bytes.insert(m_bytes.end(), bytes, bytes + 4);
}

void SceneStateRecordWriter::Float(float value)
{
    // The bits are written unchanged; a NaN or infinity is only replaced with 0 when it is read
    // back.
    UInt32(std::bit_cast<std::uint32_t>(value));
}

void SceneStateRecordWriter::Flag(bool value)
{
    m_bytes.push_back(value ? 1 : 0);
}

void SceneStateRecordWriter::String(const std::string& text)
{
    // strlen stops at the first zero, so text with an embedded zero is cut there: "abc" gives a
    // count byte of 4, then 'a', 'b', 'c', 0.
    const std::size_t length = std::strlen(text.c_str());
    if (length > ZephraEngine::FileBinary::kMaxStringLength)
        throw ZephraEngine::FileError(L"Failed to write a string of " + std::to_wstring(length) +
                                      L" characters to '" + m_stream.GetDisplayName() + L"' file");
    m_bytes.push_back(static_cast<std::uint8_t>(length + 1));
    const auto* characters = reinterpret_cast<const std::uint8_t*>(text.c_str());
    // The characters and their terminator.
    m_bytes.insert(m_bytes.end(), characters, characters + length + 1);
}

ZephraEngine::FileBinary& SceneStateRecordWriter::Stream()
{
    Flush();
    return m_stream;
}

void SceneStateRecordWriter::Flush()
{
    if (m_bytes.empty())
        return;
    // The buffer is cleared only after Write returns, so if it throws, the gathered bytes are
    // still held.
    m_stream.Write(m_bytes.data(), static_cast<std::uint32_t>(m_bytes.size()), 1);
    m_bytes.clear();
}

} // namespace SceneTools
