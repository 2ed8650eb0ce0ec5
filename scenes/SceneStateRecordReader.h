#pragma once

// A run of a scene-state record's fields read from the stream in one read,
// then decoded in order: a per-field read costs more than the field.

#include <cstdint>
#include <vector>

namespace ZephraEngine
{
class FileBinary;
}

namespace SceneTools
{

class SceneStateRecordReader
{
public:
    // Reads size bytes; a short stream throws its own FileError.
    SceneStateRecordReader(ZephraEngine::FileBinary& stream, std::uint32_t size);

    SceneStateRecordReader(const SceneStateRecordReader&) = delete;
    SceneStateRecordReader& operator=(const SceneStateRecordReader&) = delete;

    std::uint32_t UInt32();
    // A NaN or infinite value reads as 0, as ReadStateFloat.
    float Float();
    // A byte; anything but 0 is true.
    bool Flag();

private:
    static constexpr std::uint32_t kInlineSize = 64;

    const std::uint8_t* Take(std::uint32_t count);

    std::uint8_t m_inline[kInlineSize];
    std::vector<std::uint8_t> m_large;
    std::uint8_t* m_bytes = m_inline;
    std::uint32_t m_size = 0;
    std::uint32_t m_position = 0;
};

} // namespace SceneTools
