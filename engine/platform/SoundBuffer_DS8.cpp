/*
 * The DirectSound 8 side of a sound buffer. It builds one secondary buffer per sound, with a 3D
 * interface for mono sounds when the system has 3D. A preloaded sound's data is read into that
 * buffer in full; a stream's buffer is a ring of kChunkCount chunks. For streams, an engine timer
 * runs while playing and stands in for the device's play position. UnqueueProcessedBuffers turns
 * that position into the chunk indices already played past. FillChunk copies decoded bytes from
 * the shared decode buffer into one chunk's slot.
 */
#include "engine/platform/SoundBuffer_DS8.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/MessageManager.h"
#include "engine/core/SoundFileReader.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/platform/SoundFileReaderEMP.h"
#include "engine/platform/SoundFileReaderOGG.h"
#include "engine/platform/SoundFileReaderWAV.h"
#include "engine/platform/SoundSystem_DS8.h"

namespace ZephraEngine
{
namespace
{

void LogError(const std::wstring& text)
{
    // Errors are dropped when no MessageManager exists.
    if (MessageManager::instance)
    {
        MessageManager::instance->Error(text);
    }
}

// Signed copies, so the ring arithmetic below may go negative without wrapping.
constexpr std::int64_t kChunk = SoundBuffer::kChunkBytes;
constexpr std::int64_t kRing = SoundBuffer::kRingBytes;

} // namespace

SoundBuffer_DS8::SoundBuffer_DS8(const std::string& fileName, std::uint8_t* decodeBuffer,
                                 bool preload, SoundSystem_DS8* system)
    : SoundBuffer(fileName, decodeBuffer, preload), m_system(system), m_device(system->GetDevice())
{
}

SoundBuffer_DS8::~SoundBuffer_DS8()
{
    // Qualified so this class's Release runs, freeing base state, both DirectSound interfaces and
    // the stream timer.
    SoundBuffer_DS8::Release();
}

void SoundBuffer_DS8::Release()
{
    SoundBuffer::Release();
    DestroyBuffer();
    // The timer is handed back only while the TimerManager still exists; the pointer is cleared
    // either way.
    if (m_streamTimer && TimerManager::instance)
    {
        TimerManager::instance->ReleaseTimer(m_streamTimer);
    }
    m_streamTimer = nullptr;
}

void SoundBuffer_DS8::Load(SoundBuffer* source)
{
    SoundBuffer::Load(source);
    // A stream gets one timer, created paused and kept across reloads; Play starts it.
    if (m_streaming && !m_streamTimer)
    {
        m_streamTimer = TimerManager::instance->CreateTimer(0.0f, false);
        m_streamTimer->SetPaused(true);
    }
}

void SoundBuffer_DS8::CopyPositionAndLength(const SoundBuffer& source)
{
    m_position = source.GetPosition();
    m_length = source.GetLength();
}

SoundFileReader* SoundBuffer_DS8::CreateReader(ReaderType type)
{
    switch (type)
    {
    case ReaderType::Wav:
        return new SoundFileReaderWAV(m_fileName);
    case ReaderType::Ogg:
        return new SoundFileReaderOGG(m_fileName);
    case ReaderType::Empty:
        break;
    }
    // Every other type, Empty included, gets the EMP reader.
    return new SoundFileReaderEMP(m_fileName);
}

void SoundBuffer_DS8::CreateBuffer(SoundBuffer* source)
{
    // Buffers that are not preloaded are made later, in Play.
    if (!m_preload)
    {
        return;
    }
    if (!source)
    {
        CreateSecondaryBuffer();
        return;
    }
    DestroyBuffer();
    auto* original = static_cast<SoundBuffer_DS8*>(source);
    // The duplicate shares the original's sound data, so nothing is read from the file; on failure
    // the buffer stays null and Play will create one of its own.
    if (m_device->DuplicateSoundBuffer(original->m_secondaryBuffer, &m_secondaryBuffer) != DS_OK)
    {
        m_secondaryBuffer = nullptr;
        LogError(L"Sound System: DirectSound buffers overflow");
    }
}

void SoundBuffer_DS8::DestroyBuffer()
{
    // The 3D interface is released before the buffer it was queried from.
    if (m_3DBuffer)
    {
        m_3DBuffer->Release();
        m_3DBuffer = nullptr;
    }
    if (m_secondaryBuffer)
    {
        m_secondaryBuffer->Release();
        m_secondaryBuffer = nullptr;
    }
}

void SoundBuffer_DS8::CreateSecondaryBuffer()
{
    DestroyBuffer();

    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(m_channels);
    format.nSamplesPerSec = m_sampleRate;
    // Two channels of 16 bits give a block of 4 bytes; at 44100 Hz that is 176400 bytes per
    // second.
    format.nBlockAlign = static_cast<WORD>(m_channels * m_bitsPerSample / 8);
    format.nAvgBytesPerSec = m_sampleRate * format.nBlockAlign;
    format.wBitsPerSample = static_cast<WORD>(m_bitsPerSample);
    format.cbSize = 0;

    const bool mono3D = m_channels == 1 && m_system->Has3D();
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(DSBUFFERDESC);
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME;
    if (mono3D)
    {
        desc.dwFlags |= DSBCAPS_CTRL3D;
        desc.guid3DAlgorithm = DS3DALG_DEFAULT;
    }
    if (m_streaming)
    {
        // A stream only ever holds one ring of chunks; other sounds hold all their data in a
        // static buffer.
        desc.dwBufferBytes = kRingBytes;
    }
    else
    {
        desc.dwBufferBytes = m_dataSize;
        desc.dwFlags |= DSBCAPS_STATIC;
    }
    desc.lpwfxFormat = &format;
    if (m_device->CreateSoundBuffer(&desc, &m_secondaryBuffer, nullptr) != DS_OK)
    {
        m_secondaryBuffer = nullptr;
        LogError(L"Sound System: DirectSound buffers overflow");
        return;
    }

    if (mono3D)
    {
        void* buffer3D = nullptr;
        if (m_secondaryBuffer->QueryInterface(IID_IDirectSound3DBuffer, &buffer3D) != DS_OK)
        {
            // The buffer is kept without 3D control; m_3DBuffer stays null.
            LogError(L"Sound System: Failed to get the 3D buffer from the secondary buffer");
        }
        else
        {
            m_3DBuffer = static_cast<IDirectSound3DBuffer*>(buffer3D);
        }
    }

    if (!m_streaming)
    {
        // The reader is opened only for this whole-file read and dropped afterwards.
        ReopenReader();
        m_reader->Open();
        // Empty data counts as a failed fill and is logged as a wrong format.
        bool filled = m_dataSize != 0;
        for (std::uint32_t offset = 0; filled && offset < m_dataSize; offset += kChunkBytes)
        {
            // Were kChunkBytes 4096, 10000 bytes would be read as 4096, 4096 and 1808 into chunks
            // 0, 1 and 2; the loop stops at the first failed read.
            filled = ReadChunk(std::min(kChunkBytes, m_dataSize - offset), offset / kChunkBytes);
        }
        if (!filled)
        {
            LogError(L"'" + NarrowToWide(m_fileName) + L"' sound file - incorrect format");
        }
        m_reader->Close();
        DropReader();
    }
    // The new buffer starts at the stored volume.
    SetVolume();
}

bool SoundBuffer_DS8::FillChunk(std::uint32_t index, std::uint32_t bytes)
{
    if (!m_secondaryBuffer)
    {
        // Without a buffer there is nothing to fill, which counts as success.
        return true;
    }
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    // Lock may split the range in two where it wraps past the buffer's end. The two parts are then
    // filled from consecutive bytes of the decode buffer.
    if (!SoundSystem_DS8::ReportError(L"SoundBuffer_DS8::FillChunk",
                                      m_secondaryBuffer->Lock(index * kChunkBytes, bytes, &first,
                                                              &firstBytes, &second, &secondBytes,
                                                              0)))
    {
        return false;
    }
    std::memcpy(first, m_decodeBuffer, firstBytes);
    if (second && secondBytes != 0)
    {
        std::memcpy(second, m_decodeBuffer + firstBytes, secondBytes);
    }
    return SoundSystem_DS8::ReportError(
        L"SoundBuffer_DS8::FillChunk",
        m_secondaryBuffer->Unlock(first, firstBytes, second, secondBytes));
}

void SoundBuffer_DS8::UnqueueProcessedBuffers(std::vector<std::uint32_t>* chunks)
{
    if (!chunks)
    {
        // A null list leaves the stream counters untouched.
        return;
    }
    chunks->clear();
    if (!m_secondaryBuffer || !IsPlaying() || m_ended)
    {
        // When not playing or already ended, the list stays empty and the cursors are not
        // advanced.
        return;
    }

    // The play position is estimated from the stream timer, which wraps with the ring.
    auto cursor = static_cast<std::int64_t>(m_streamTimer->GetTime() * m_bytesPerSecond);
    // The timer is folded back by whole rings and rewound by the same amount, so it never covers
    // more than one ring.
    while (cursor >= kRing)
    {
        cursor -= kRing;
        m_streamTimer->SetTime(static_cast<float>(cursor) / m_bytesPerSecond);
    }

    std::int64_t advance = cursor - static_cast<std::int64_t>(m_streamCursor);
    if (cursor < static_cast<std::int64_t>(m_streamCursor))
    {
        // The cursor has wrapped: with m_streamCursor at kRing - 50 and cursor at 100, advance is
        // -kRing + 150 + kRing = 150.
        advance += kRing;
    }
    const auto total = static_cast<std::int64_t>(m_totalPlayed);
    // The window is the span played since the last call, delayed by kStreamLag bytes; the lag is
    // capped by the total so the start never goes below zero.
    const std::int64_t lag = std::min<std::int64_t>(total, kStreamLag);
    std::int64_t windowStart = total - lag;
    m_totalPlayed += static_cast<std::uint64_t>(advance);
    std::int64_t windowEnd = static_cast<std::int64_t>(m_totalPlayed) - lag;
    // The window is shifted down by whole rings until it lies within the two laps of slots below.
    while (windowEnd >= 2 * kRing)
    {
        windowStart -= kRing;
        windowEnd -= kRing;
    }

    // Two laps of slots, so a window across the end of the ring is covered.
    for (std::int64_t slot = 0; slot < 2 * kChunkCount; ++slot)
    {
        const std::int64_t start = slot * kChunk;
        // The chunk the window ends in may still be playing, so it is not reported.
        const bool endInside = windowEnd >= start && windowEnd <= start + kChunk;
        // Centres compared at twice their value to stay in integers.
        const bool overlaps = std::llabs((2 * start + kChunk) - (windowStart + windowEnd)) <=
                              (windowEnd - windowStart) + kChunk;
        const auto index = static_cast<std::uint32_t>(slot % kChunkCount);
        if (!endInside && overlaps &&
            std::find(chunks->begin(), chunks->end(), index) == chunks->end())
        {
            chunks->push_back(index);
        }
    }
    // Kept for the next call's advance.
    m_streamCursor = static_cast<std::uint32_t>(cursor);

    // A non-looping stream stops once one chunk more than its data has played, so the last chunk
    // has played out. The timer is then reset and paused.
    if (!m_loop && m_totalPlayed > static_cast<std::uint64_t>(m_dataSize) + kChunkBytes && !m_ended)
    {
        SoundSystem_DS8::ReportError(L"SoundBuffer_DS8::UnqueueProcessedBuffers",
                                     m_secondaryBuffer->Stop());
        m_ended = true;
        m_streamTimer->SetTime(0.0f);
        m_streamTimer->SetPaused(true);
    }
}

void SoundBuffer_DS8::Play(bool looping)
{
    if (!m_secondaryBuffer)
    {
        CreateSecondaryBuffer();
    }
    if (!m_secondaryBuffer)
    {
        return;
    }
    // Only a stopped stream is rewound and has every chunk read and queued afresh; any other
    // non-playing state resumes where it was.
    if (m_streaming && m_streamState != STREAM_PLAYING)
    {
        if (m_streamState == STREAM_STOPPED)
        {
            m_position = 0.0f;
            m_reader->Rewind();
            for (std::uint32_t index = 0; index < kChunkCount; ++index)
            {
                // A chunk whose read fails is not queued.
                if (ReadChunk(kChunkBytes, index))
                {
                    QueueChunk(index);
                }
            }
        }
        m_streamState = STREAM_PLAYING;
    }
    SoundSystem_DS8::ReportError(
        L"SoundBuffer_DS8::Play",
        m_secondaryBuffer->Play(0, 0, m_streaming || looping ? DSBPLAY_LOOPING : 0));
    m_ended = false;
    if (m_streaming)
    {
        m_streamTimer->SetPaused(false);
    }
}

void SoundBuffer_DS8::Stop()
{
    if (!m_secondaryBuffer)
    {
        return;
    }
    SoundSystem_DS8::ReportError(L"SoundBuffer_DS8::Stop", m_secondaryBuffer->Stop());
    SoundSystem_DS8::ReportError(L"SoundBuffer_DS8::Stop",
                                 m_secondaryBuffer->SetCurrentPosition(0));
    // The counters go back with the play position, so the next Play measures from the ring's
    // start.
    m_streamCursor = 0;
    m_totalPlayed = 0;
    if (m_streaming)
    {
        m_streamTimer->SetTime(0.0f);
        m_streamTimer->SetPaused(true);
    }
    if (!m_preload)
    {
        // Buffers that are not preloaded are freed here and rebuilt on the next Play.
        DestroyBuffer();
    }
}

LONG SoundBuffer_DS8::VolumeToHundredthsOfDecibels(float volume)
{
    if (static_cast<double>(volume) < 0.0001)
    {
        // Near-silent volumes map straight to the minimum, which also keeps the log below away
        // from zero.
        return DSBVOLUME_MIN;
    }
    // -1000 * ln(1/v) equals 1000 * ln(v): a volume of 0.5 gives about -693 hundredths of a
    // decibel, clamped to DSBVOLUME_MIN.
    const auto hundredths = static_cast<LONG>(-1000.0 * std::log(1.0 / volume));
    return std::max(hundredths, DSBVOLUME_MIN);
}

void SoundBuffer_DS8::SetVolume()
{
    if (m_secondaryBuffer)
    {
        SoundSystem_DS8::ReportError(
            L"SoundBuffer_DS8::SetVolume",
            m_secondaryBuffer->SetVolume(VolumeToHundredthsOfDecibels(m_volume)));
    }
}

void SoundBuffer_DS8::SetTempo(float tempo)
{
    if (m_secondaryBuffer)
    {
        SoundSystem_DS8::ReportError(
            L"SoundBuffer_DS8::SetTempo",
            m_secondaryBuffer->SetFrequency(static_cast<DWORD>(tempo * m_sampleRate)));
    }
}

void SoundBuffer_DS8::MovePlayCursor(std::uint32_t byteOffset)
{
    if (m_secondaryBuffer)
    {
        SoundSystem_DS8::ReportError(L"SoundBuffer::ApplyPendingPosition",
                                     m_secondaryBuffer->SetCurrentPosition(byteOffset));
    }
}

bool SoundBuffer_DS8::IsPlaying()
{
    DWORD status = 0;
    // False without a buffer or when GetStatus fails.
    return m_secondaryBuffer &&
           SoundSystem_DS8::ReportError(L"SoundBuffer_DS8::IsPlaying",
                                        m_secondaryBuffer->GetStatus(&status)) &&
           (status & DSBSTATUS_PLAYING) != 0;
}

bool SoundBuffer_DS8::IsLost()
{
    DWORD status = 0;
    return m_secondaryBuffer &&
           SoundSystem_DS8::ReportError(L"SoundBuffer_DS8::IsLost",
                                        m_secondaryBuffer->GetStatus(&status)) &&
           (status & DSBSTATUS_BUFFERLOST) != 0;
}

} // namespace ZephraEngine
