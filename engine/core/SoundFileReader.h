#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ZephraEngine
{

class FileBinary;

// Turns one sound file into raw PCM bytes for a sound buffer. The decoders
// live with the sound back end; a buffer asks its back end for the reader of
// a file's type.
class SoundFileReader
{
public:
    // Opens nothing; a reader of a file calls OpenFile in its constructor.
    explicit SoundFileReader(const std::string& fileName);
    // Deletes the file, then the names.
    virtual ~SoundFileReader();

    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    // Makes the reader ready to read from the start.
    virtual void Open() = 0;
    // Releases decoding state; the file stays open.
    virtual void Close() = 0;
    // The next read starts at the first sample.
    virtual void Rewind() = 0;
    // Delivers up to bytes bytes; endReached is set once the data are
    // exhausted. 0 bytes asked delivers nothing and reports the end.
    virtual void Read(void* destination, std::uint32_t bytes, std::uint32_t& bytesRead,
                      bool& endReached) = 0;
    // The next read starts at seconds; false when the reader cannot seek there.
    virtual bool SeekTime(float seconds) = 0;
    virtual float TellTime() = 0;

    const std::string& GetFileName() const { return m_fileName; }
    // PCM bytes the reader delivers in all.
    std::uint32_t GetDataSize() const { return m_dataSize; }
    std::uint32_t GetChannels() const { return m_channels; }
    std::uint32_t GetBitsPerSample() const { return m_bitsPerSample; }
    std::uint32_t GetSampleRate() const { return m_sampleRate; }

    // Sound files are read whole into memory up to this size.
    static constexpr std::uint32_t kCacheLimit = 2097152;

protected:
    // Opens the file through the file manager (disk first, then packs);
    // throws the file manager's FileError when it cannot.
    void OpenFile();
    // Deletes the file early, as a constructor does before it throws.
    void CloseFile();

    std::string m_fileName;
    std::string m_openName;
    std::unique_ptr<FileBinary> m_file;
    std::uint32_t m_dataSize = 0;
    std::uint32_t m_channels = 0;
    std::uint32_t m_bitsPerSample = 0;
    std::uint32_t m_sampleRate = 0;
};

} // namespace ZephraEngine
