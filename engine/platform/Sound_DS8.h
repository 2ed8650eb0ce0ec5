#pragma once

#include "engine/core/Sound.h"

namespace ZephraEngine
{

class SoundBuffer_DS8;

// One playing instance over a DirectSound buffer: 0 playing, 1 paused,
// 2 stopped; a sound whose buffer has finished becomes stopped on the next
// update.
class Sound_DS8 : public Sound
{
public:
    Sound_DS8(const std::string& fileName, SoundBufferManager* bufferManager, bool preload,
              bool extraFlag);
    // A new sound of the source's file and settings, with a preloaded buffer
    // of its own.
    explicit Sound_DS8(const Sound& source);
    ~Sound_DS8() override = default;

    // Adds lost-buffer recovery and end detection to the base's handling.
    void Update(bool enabled) override;
    // Resumes a paused sound; restarts a playing one.
    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetLooping(bool looping) override;
    void SetVolume(float volume) override;
    void SetTempo(float tempo) override;
    std::int32_t GetState() override { return m_state; }

    SoundBuffer_DS8* GetBufferDS8() const { return m_bufferDS8; }

private:
    void ApplySettings();
    bool HasSecondaryBuffer() const;

    SoundBuffer_DS8* m_bufferDS8 = nullptr;
    std::int32_t m_state = STATE_STOPPED;
};

} // namespace ZephraEngine
