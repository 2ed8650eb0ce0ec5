#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZephraEngine
{

class SoundFileReader;

// The data of one sound file on the device, either whole or streamed through
// a ring of 48 chunks refilled behind the play position. Made only through
// the sound system's factory slots; the buffer manager owns it.
class SoundBuffer
{
public:
    static constexpr std::uint32_t kChunkBytes = 0xC000;
    static constexpr std::uint32_t kChunkCount = 48;
    static constexpr std::uint32_t kRingBytes = kChunkBytes * kChunkCount;
    // The refill runs this many bytes behind the estimated play position.
    static constexpr std::uint32_t kStreamLag = 2 * kChunkBytes;

    enum StreamState : std::int32_t
    {
        STREAM_STOPPED = 0,
        STREAM_PAUSED = 1,
        STREAM_PLAYING = 2,
    };

    SoundBuffer(const std::string& fileName, std::uint8_t* decodeBuffer, bool preload);
    virtual ~SoundBuffer();

    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Stream refill; every buffer then takes its queue offset.
    virtual void Update();
    // Deletes the reader.
    virtual void Release();
    // Opens the reader and makes the device buffer; with a source, shares its data.
    virtual void Load(SoundBuffer* source);
    virtual void CreateBuffer(SoundBuffer* source) = 0;
    virtual void DestroyBuffer() = 0;
    // Copies bytes of the decode buffer to chunk index of the device buffer;
    // the region may wrap to the start. false when the device refuses.
    virtual bool FillChunk(std::uint32_t index, std::uint32_t bytes) = 0;
    virtual void QueueChunk(std::uint32_t index) = 0;
    // The chunks played since the last call; without a list, only resets.
    virtual void UnqueueProcessedBuffers(std::vector<std::uint32_t>* chunks) = 0;
    // Seconds queued ahead of the position.
    virtual float GetQueueOffset() = 0;

    // Chooses the reader by the file's extension and takes the data's size
    // and format from it; an unknown type or an unreadable file gets the
    // empty reader, with the error logged.
    void OpenReader();
    // Reads bytes (at most one chunk) into the decode buffer, pads with
    // silence and fills chunk index. A stream that loops rewinds until the
    // chunk is full.
    bool ReadChunk(std::uint32_t bytes, std::uint32_t index);
    // Moves to the pending position, if any; false when that fails.
    bool ApplyPendingPosition();

    const std::string& GetFileName() const { return m_fileName; }
    std::uint32_t GetDataSize() const { return m_dataSize; }
    std::uint32_t GetSampleRate() const { return m_sampleRate; }
    std::uint32_t GetBitsPerSample() const { return m_bitsPerSample; }
    std::uint32_t GetChannels() const { return m_channels; }
    bool IsStreaming() const { return m_streaming; }
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    SoundFileReader* GetReader() const { return m_reader; }
    std::int32_t GetStreamState() const { return m_streamState; }
    void SetStreamState(std::int32_t state) { m_streamState = state; }
    bool IsPreloaded() const { return m_preload; }
    float GetBytesPerSecond() const { return m_bytesPerSecond; }
    float GetPosition() const { return m_position; }
    void SetPosition(float seconds) { m_position = seconds; }
    float GetLength() const { return m_length; }
    // The queue offset taken at the last update.
    float GetLastQueueOffset() const { return m_queueOffset; }
    float GetPendingPosition() const { return m_pendingPosition; }
    void SetPendingPosition(float seconds) { m_pendingPosition = seconds; }

protected:
    enum class ReaderType
    {
        Empty,
        Wav,
        Ogg,
    };

    // The back end's reader of the type; throws FileError when the file
    // cannot be opened or read.
    virtual SoundFileReader* CreateReader(ReaderType type) = 0;
    // Puts the play cursor of a buffer that does not stream at byteOffset.
    virtual void MovePlayCursor(std::uint32_t byteOffset) = 0;

    // A buffer that does not stream holds all its data on the device once
    // filled, so its reader (with the whole file read into memory) goes until
    // the next fill reopens it; the data's size and format stay as first read.
    void DropReader();
    void ReopenReader();

    // Reads up to bytes into the decode buffer (a looping stream rewinds until
    // full) and pads the rest with silence.
    void ReadDecodeBuffer(std::uint32_t bytes, std::uint32_t& bytesRead, bool& endReached);
    // Silence in the data's own sample format.
    std::uint8_t SilenceByte() const { return m_bitsPerSample == 8 ? 128 : 0; }

    std::string m_fileName;
    std::uint32_t m_dataSize = 0;
    std::uint32_t m_sampleRate = 0;
    std::uint32_t m_bitsPerSample = 0;
    std::uint32_t m_channels = 0;
    bool m_streaming = false;
    bool m_loop = false;
    SoundFileReader* m_reader = nullptr;
    std::uint8_t* m_decodeBuffer = nullptr;
    std::int32_t m_streamState = STREAM_STOPPED;
    bool m_preload = false;
    float m_bytesPerSecond = 0.0f;
    float m_position = 0.0f;
    float m_length = 0.0f;
    float m_queueOffset = 0.0f;
    float m_pendingPosition = 0.0f;
};

} // namespace ZephraEngine
