#pragma once

// A scene-state record's fields gathered in memory and handed to the stream
// in one write, in the stream's own layout (little-endian numbers, the
// engine's strings): a per-field write costs more than the field.

#include <cstdint>
#include <string>
#include <vector>

namespace ZephraEngine
{
class FileBinary;
}

namespace SceneTools
{

class SceneStateRecordWriter
{
public:
    explicit SceneStateRecordWriter(ZephraEngine::FileBinary& stream);

    SceneStateRecordWriter(const SceneStateRecordWriter&) = delete;
    SceneStateRecordWriter& operator=(const SceneStateRecordWriter&) = delete;

    void UInt32(std::uint32_t value);
    void Float(float value);
    // One byte, 1 or 0.
    void Flag(bool value);
    // As FileBinary::WriteString, which throws FileError past 254 characters.
    void String(const std::string& text);
    // The stream, after the fields so far, for a part that writes itself.
    ZephraEngine::FileBinary& Stream();
    // Writes the fields gathered so far; throws FileError as the stream does.
    // Fields not flushed are dropped.
    void Flush();

private:
    ZephraEngine::FileBinary& m_stream;
    std::vector<std::uint8_t> m_bytes;
};

} // namespace SceneTools
