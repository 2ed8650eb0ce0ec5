/*
 * Loads or streams one sound file for a device back end. Load opens a reader chosen by extension,
 * takes the format from it and decides streaming by data size. It then lets the back end create
 * the device buffer and drops the reader of a whole buffer. For streams, Update refills each
 * played chunk of the ring and requeues it while advancing the position. ApplyPendingPosition
 * seeks by moving the play cursor of a whole buffer, or by refilling and queuing the entire ring.
 */
#include "engine/core/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/SoundFileReader.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{
namespace
{

void LogError(const std::wstring& text)
{
    if (MessageManager::instance)
    {
        MessageManager::instance->Error(text);
    }
}

} // namespace

SoundBuffer::SoundBuffer(const std::string& fileName, std::uint8_t* decodeBuffer, bool preload)
    : m_fileName(fileName), m_decodeBuffer(decodeBuffer), m_preload(preload)
{
}

SoundBuffer::~SoundBuffer()
{
    delete m_reader;
}

void SoundBuffer::Update()
{
    if (m_streaming && m_streamState == STREAM_PLAYING)
    {
        std::vector<std::uint32_t> chunks;
        UnqueueProcessedBuffers(&chunks);
        for (std::uint32_t chunk : chunks)
        {
            // A chunk past the end of a stream that does not loop is not requeued, so the queue
            // drains and playback ends.
            if (ReadChunk(kChunkBytes, chunk))
            {
                QueueChunk(chunk);
            }
        }
        // Every unqueued chunk counts as played, requeued or not. At 44100 Hz, 16 bits and 2
        // channels (176400 bytes a second), one chunk of 49152 bytes adds about 0.279 s.
        m_position += static_cast<float>(chunks.size() * kChunkBytes) / m_bytesPerSecond;
    }
    m_queueOffset = GetQueueOffset();
}

void SoundBuffer::Release()
{
    delete m_reader;
    m_reader = nullptr;
}

void SoundBuffer::Load(SoundBuffer* source)
{
    OpenReader();
    if (m_streaming)
    {
        m_preload = false;
    }
    CreateBuffer(source);
    // A stream made fresh, without a source to share, starts stopped and not looping.
    if (!source && m_streaming)
    {
        m_loop = false;
        m_streamState = STREAM_STOPPED;
    }
    if (!m_streaming)
    {
        DropReader();
    }
}

void SoundBuffer::OpenReader()
{
    if (m_reader)
    {
        return;
    }
    ReopenReader();
    m_dataSize = m_reader->GetDataSize();
    m_sampleRate = m_reader->GetSampleRate();
    m_bitsPerSample = m_reader->GetBitsPerSample();
    m_channels = m_reader->GetChannels();
    // Integer math: 2 channels x 16 bits x 44100 Hz / 8 = 176400. Data over 48 x 49152 = 2359296
    // bytes streams, and a zero byte rate gives length 0.
    m_bytesPerSecond = static_cast<float>(m_channels * m_bitsPerSample * m_sampleRate / 8);
    m_streaming = m_dataSize > kRingBytes;
    m_length = m_bytesPerSecond > 0.0f ? static_cast<float>(m_dataSize) / m_bytesPerSecond : 0.0f;
}

void SoundBuffer::DropReader()
{
    delete m_reader;
    m_reader = nullptr;
}

void SoundBuffer::ReopenReader()
{
    if (m_reader)
    {
        return;
    }
    const std::size_t dot = m_fileName.rfind('.');
    // The extension is compared with exact case, so "a.WAV" counts as unknown.
    const std::string extension = dot == std::string::npos ? "" : m_fileName.substr(dot + 1);
    try
    {
        if (m_fileName.empty())
        {
            // No name means an empty reader and no error line.
            m_reader = CreateReader(ReaderType::Empty);
        }
        else if (dot != std::string::npos && extension == "wav")
        {
            m_reader = CreateReader(ReaderType::Wav);
        }
        else if (dot != std::string::npos && extension == "ogg")
        {
            m_reader = CreateReader(ReaderType::Ogg);
        }
        else
        {
            LogError(L"Failed to load '" + NarrowToWide(m_fileName) +
                     L"' sound file - unknown type");
            m_reader = CreateReader(ReaderType::Empty);
        }
    }
    catch (const FileError& error)
    {
        LogError(error.GetMessageText());
        m_reader = CreateReader(ReaderType::Empty);
    }
}

void SoundBuffer::ReadDecodeBuffer(std::uint32_t bytes, std::uint32_t& bytesRead, bool& endReached)
{
    m_reader->Read(m_decodeBuffer, bytes, bytesRead, endReached);
    if (m_streaming && m_loop)
    {
        while (bytesRead < bytes)
        {
            m_reader->Rewind();
            std::uint32_t more = 0;
            m_reader->Read(m_decodeBuffer + bytesRead, bytes - bytesRead, more, endReached);
            // Stops when a rewind yields no more data, so an empty stream cannot spin here.
            if (more == 0)
            {
                break;
            }
            bytesRead += more;
        }
    }
    // Example: reading 30000 of 49152 bytes leaves 19152 bytes of silence.
    std::memset(m_decodeBuffer + bytesRead, SilenceByte(), bytes - bytesRead);
}

bool SoundBuffer::ReadChunk(std::uint32_t bytes, std::uint32_t index)
{
    if (!m_reader || bytes > kChunkBytes)
    {
        return false;
    }
    std::uint32_t bytesRead = 0;
    bool endReached = false;
    ReadDecodeBuffer(bytes, bytesRead, endReached);
    if (!FillChunk(index, bytes))
    {
        return false;
    }
    if (!m_streaming)
    {
        return bytesRead == bytes;
    }
    // For a stream, only a read that got nothing at the end fails; a short last chunk still plays
    // with its padding.
    return m_loop || bytesRead > 0 || !endReached;
}

bool SoundBuffer::ApplyPendingPosition()
{
    // Up to 0.0001 s counts as no pending move, and nothing changes.
    if (m_pendingPosition <= 0.0001f)
    {
        return true;
    }
    m_position = m_pendingPosition;

    // A buffer that does not stream only moves its play cursor: its data are
    // shared with every clone and must not be rewritten.
    if (!m_streaming)
    {
        const std::uint32_t blockAlign = m_channels * m_bitsPerSample / 8;
        if (blockAlign != 0 && m_dataSize >= blockAlign)
        {
            // Example: 1.5 s x 176400 / 4 bytes a frame = 66150 frames, byte offset 264600, capped
            // at the last whole frame.
            const double frames = static_cast<double>(m_pendingPosition) *
                                  static_cast<double>(m_bytesPerSecond) / blockAlign;
            const std::uint64_t lastFrame = m_dataSize / blockAlign - 1;
            const std::uint64_t frame = std::min(
                lastFrame, static_cast<std::uint64_t>(std::llround(std::max(0.0, frames))));
            MovePlayCursor(static_cast<std::uint32_t>(frame * blockAlign));
        }
        // This is also reached with a zero frame size, where the cursor stays where it is.
        m_pendingPosition = 0.0f;
        return true;
    }

    // The reader rewinds before it seeks; then every one of the 48 chunks is refilled from the new
    // place and queued.
    m_reader->Rewind();
    if (!m_reader->SeekTime(m_pendingPosition))
    {
        m_pendingPosition = 0.0f;
        return false;
    }
    for (std::uint32_t index = 0; index < kChunkCount; ++index)
    {
        std::uint32_t bytesRead = 0;
        bool endReached = false;
        ReadDecodeBuffer(kChunkBytes, bytesRead, endReached);
        if (!FillChunk(index, kChunkBytes) || (!m_loop && bytesRead == 0 && endReached))
        {
            // The pending move is cleared on every outcome, so a failed seek is not retried.
            m_pendingPosition = 0.0f;
            return false;
        }
        QueueChunk(index);
    }
    m_pendingPosition = 0.0f;
    return true;
}

} // namespace ZephraEngine
