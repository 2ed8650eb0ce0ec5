#pragma once

#include <array>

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
    // Whether a link has the channels and rate the reader announced.
    bool HasAnnouncedFormat(int link) const;
    // Forgets the carried part frame and the end of the announced format.
    void ResetPosition();
    std::uint32_t TakeCarry(char* destination, std::uint32_t bytes);

    OggVorbis_File* m_stream = nullptr;
    // Length of the links in the announced format.
    double m_playableSeconds = 0.0;
    // One decoded sample frame (at most 255 channels) of which a read took
    // only the start.
    std::array<char, 255 * 2> m_carry{};
    std::uint32_t m_carryStart = 0;
    std::uint32_t m_carryEnd = 0;
    bool m_formatEnded = false;
};

} // namespace ZephraEngine
