#pragma once

#include <cstdint>
#include <string>

namespace ZephraEngine
{

class SoundBuffer;
class SoundBufferManager;
class Timer;

// One playing instance of a sound file, with its own state, volume, tempo,
// looping and play clock. Made only through SoundSystem::CreateSound and
// CloneSound; the sound manager owns it.
class Sound
{
public:
    enum State : std::int32_t
    {
        STATE_PLAYING = 0,
        STATE_PAUSED = 1,
        STATE_STOPPED = 2,
    };

    // Takes a buffer of fileName from bufferManager. Needs the timer manager.
    Sound(const std::string& fileName, SoundBufferManager* bufferManager, bool preload,
          bool extraFlag);
    // Releases the buffer through the buffer manager.
    virtual ~Sound();

    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // enabled false pauses a playing sound and remembers it; enabled again
    // resumes it.
    virtual void Update(bool enabled);
    virtual void Play();
    virtual void Pause();
    virtual void Stop();
    virtual void SetLooping(bool looping);
    // 0 ... 1.
    virtual void SetVolume(float volume);
    // Playback rate factor.
    virtual void SetTempo(float tempo);
    virtual std::int32_t GetState() = 0;
    // Seconds: for a stream how far it has been refilled, capped at the length.
    virtual float GetPlayedTime();
    // Seconds; 0 without a buffer.
    virtual float GetLength();
    // Starts the next play at seconds.
    virtual void SetPosition(float seconds);
    // The play clock in seconds.
    virtual float GetPosition();
    // Moves the buffer to the pending position; a failure rewinds the clock
    // and stops a sound that does not loop.
    virtual void ApplyPendingPosition();

    const std::string& GetFileName() const { return m_fileName; }
    SoundBuffer* GetBuffer() const { return m_buffer; }
    SoundBufferManager* GetBufferManager() const { return m_bufferManager; }
    bool IsLooping() const { return m_looping; }
    float GetVolume() const { return m_volume; }
    float GetTempo() const { return m_tempo; }
    bool IsEnabled() const { return m_enabled; }
    bool GetExtraFlag() const { return m_extraFlag; }

protected:
    Timer* m_timer = nullptr;
    std::string m_fileName;
    bool m_hasBuffer = true;
    SoundBufferManager* m_bufferManager = nullptr;
    SoundBuffer* m_buffer = nullptr;
    bool m_looping = false;
    float m_volume = 1.0f;
    float m_tempo = 1.0f;
    bool m_enabled = true;
    std::int32_t m_stateWhenDisabled = STATE_STOPPED;
    bool m_extraFlag = false;
};

} // namespace ZephraEngine
