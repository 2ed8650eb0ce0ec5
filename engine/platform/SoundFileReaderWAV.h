#pragma once

#include "engine/core/SoundFileReader.h"

namespace ZephraEngine
{

// RIFF WAVE files with 8- or 16-bit PCM data, mono or stereo.
class SoundFileReaderWAV : public SoundFileReader
{
public:
    // Opens and parses the file; throws FileError when it cannot be read or
    // is not a PCM WAVE file.
    explicit SoundFileReaderWAV(const std::string& fileName);

    void Open() override { Rewind(); }
    void Close() override {}
    void Rewind() override;
    void Read(void* destination, std::uint32_t bytes, std::uint32_t& bytesRead,
              bool& endReached) override;
    bool SeekTime(float) override { return false; }
    float TellTime() override { return 0.0f; }

private:
    void Parse();
    [[noreturn]] void Fail(const wchar_t* reason);
    // File offset of the first chunk with the identifier at or after offset
    // 12, or 0 when the walk ends first; size gets the chunk's size.
    std::uint64_t FindChunk(std::uint32_t identifier, std::uint32_t minimumSize,
                            std::uint32_t& size);
    // Whether a chunk header fits at offset and starts with four printable
    // characters.
    bool HoldsChunkIdentifier(std::uint64_t offset);

    std::uint32_t m_dataStart = 0;
    std::uint32_t m_remaining = 0;
};

} // namespace ZephraEngine
