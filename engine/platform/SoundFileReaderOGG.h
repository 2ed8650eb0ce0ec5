#pragma once

#include "engine/core/SoundFileReader.h"

struct OggVorbis_File;

namespace ZephraEngine
{

// Ogg Vorbis files, decoded to 16-bit signed little-endian samples through
// vorbisfile's callback interface over the reader's file. The decoder is
// opened lazily and closed by Close; the file stays open.
class SoundFileReaderOGG : public SoundFileReader
{
public:
    // Throws FileError when the file cannot be opened or is not Ogg Vorbis.
    explicit SoundFileReaderOGG(const std::string& fileName);
    ~SoundFileReaderOGG() override;

    void Open() override;
    void Close() override;
    void Rewind() override;
    void Read(void* destination, std::uint32_t bytes, std::uint32_t& bytesRead,
              bool& endReached) override;
    bool SeekTime(float seconds) override;
    float TellTime() override;

    bool IsStreamOpen() const { return m_stream != nullptr; }

    // The vorbisfile callbacks, over the reader's FileBinary; a failure is
    // the library's error value, never an exception.
    static std::size_t ReadCallback(void* destination, std::size_t size, std::size_t count,
                                    void* reader) noexcept;
    static int SeekCallback(void* reader, std::int64_t offset, int origin) noexcept;
    static int CloseCallback(void* reader) noexcept;
    static long TellCallback(void* reader) noexcept;

private:
    OggVorbis_File* m_stream = nullptr;
};

} // namespace ZephraEngine
