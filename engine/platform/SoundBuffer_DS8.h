#pragma once

#include "compat/dsound/DirectSound.h"
#include "engine/core/SoundBuffer.h"

namespace ZephraEngine
{

class SoundSystem_DS8;
class Timer;

// The data of one file in one DirectSound secondary buffer: whole, or a
// looping ring of 48 chunks refilled behind a play position that the stream
// timer estimates.
class SoundBuffer_DS8 : public SoundBuffer
{
public:
    SoundBuffer_DS8(const std::string& fileName, std::uint8_t* decodeBuffer, bool preload,
                    SoundSystem_DS8* system);
    ~SoundBuffer_DS8() override;

    void Release() override;
    void Load(SoundBuffer* source) override;
    // Only with preload; otherwise the first play makes the device buffer.
    void CreateBuffer(SoundBuffer* source) override;
    void DestroyBuffer() override;
    bool FillChunk(std::uint32_t index, std::uint32_t bytes) override;
    void QueueChunk(std::uint32_t) override {}
    void UnqueueProcessedBuffers(std::vector<std::uint32_t>* chunks) override;
    float GetQueueOffset() override { return 0.0f; }

    // Makes the device buffer if needed, fills a stopped stream and plays.
    void Play(bool looping);
    // Stops and rewinds; without preload the device buffer is dropped.
    void Stop();
    // Sends the buffer's volume in hundredths of a decibel.
    void SetVolume();
    void SetTempo(float tempo);
    void CreateSecondaryBuffer();
    // Device volume of a volume 0 ... 1: -1000 ln(1/v), at least DSBVOLUME_MIN.
    static LONG VolumeToHundredthsOfDecibels(float volume);

    // The device's playing bit; false without a device buffer.
    bool IsPlaying();
    // The device's lost bit; false without a device buffer.
    bool IsLost();

    void SetBufferVolume(float volume) { m_volume = volume; }
    float GetBufferVolume() const { return m_volume; }
    void CopyPositionAndLength(const SoundBuffer& source);
    IDirectSoundBuffer* GetSecondaryBuffer() const { return m_secondaryBuffer; }
    IDirectSound3DBuffer* Get3DBuffer() const { return m_3DBuffer; }
    Timer* GetStreamTimer() const { return m_streamTimer; }
    std::uint64_t GetTotalPlayed() const { return m_totalPlayed; }
    bool HasEnded() const { return m_ended; }

protected:
    SoundFileReader* CreateReader(ReaderType type) override;
    void MovePlayCursor(std::uint32_t byteOffset) override;

private:
    SoundSystem_DS8* m_system;
    IDirectSound8* m_device;
    IDirectSoundBuffer* m_secondaryBuffer = nullptr;
    IDirectSound3DBuffer* m_3DBuffer = nullptr;
    std::uint32_t m_streamCursor = 0;
    // 64 bits: a looping stream would wrap 32 bits after under seven hours.
    std::uint64_t m_totalPlayed = 0;
    bool m_ended = false;
    float m_volume = 1.0f;
    Timer* m_streamTimer = nullptr;
};

} // namespace ZephraEngine
