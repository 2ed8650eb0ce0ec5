#pragma once

#include "engine/core/SoundFileReader.h"

namespace ZephraEngine
{

// A few bytes of 8-bit silence, in place of an empty file name or a file
// that cannot be read.
class SoundFileReaderEMP : public SoundFileReader
{
public:
    explicit SoundFileReaderEMP(const std::string& fileName);

    void Open() override { Rewind(); }
    void Close() override {}
    void Rewind() override { m_position = 0; }
    void Read(void* destination, std::uint32_t bytes, std::uint32_t& bytesRead,
              bool& endReached) override;
    bool SeekTime(float) override { return false; }
    float TellTime() override { return 0.0f; }

private:
    std::uint32_t m_position = 0;
};

} // namespace ZephraEngine
