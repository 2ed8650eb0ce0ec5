/*
 * Connects the engine's Sound state to a SoundBuffer_DS8. Each override first calls the base and
 * then applies the same change to the DirectSound buffer, if there is one. ApplySettings caches
 * the cast buffer pointer and pushes the volume and tempo, so both constructors call it after the
 * base has set m_buffer. Update runs each frame: it recovers a lost device buffer by reloading
 * static data or replaying a stream in its former state, and it turns a playing sound whose buffer
 * has ended into a stopped one.
 */
#include "engine/platform/Sound_DS8.h"

#include "engine/core/Timer.h"
#include "engine/platform/SoundBuffer_DS8.h"
#include "engine/platform/SoundSystem_DS8.h"

namespace ZephraEngine
{

Sound_DS8::Sound_DS8(const std::string& fileName, SoundBufferManager* bufferManager, bool preload,
                     bool extraFlag)
    : Sound(fileName, bufferManager, preload, extraFlag)
{
    // The base constructor has already made m_buffer through the manager, so the volume and tempo
    // the base holds can go to that buffer now.
    ApplySettings();
}

Sound_DS8::Sound_DS8(const Sound& source)
    : Sound(source.GetFileName(), source.GetBufferManager(), true, source.GetExtraFlag())
{
    // The base constructor set its own loop, volume and tempo; the source's values overwrite them
    // before ApplySettings pushes them to the new buffer.
    m_looping = source.IsLooping();
    m_volume = source.GetVolume();
    m_tempo = source.GetTempo();
    // Keeps a streamed clone looping like its source, as SetLooping would.
    if (m_buffer && m_buffer->IsStreaming())
    {
        m_buffer->SetLoop(m_looping);
    }
    ApplySettings();
}

void Sound_DS8::ApplySettings()
{
    // A null m_buffer leaves m_bufferDS8 null; every override then changes only the base and
    // m_state.
    m_bufferDS8 = static_cast<SoundBuffer_DS8*>(m_buffer);
    m_state = STATE_STOPPED;
    if (!m_bufferDS8)
    {
        return;
    }
    m_bufferDS8->SetBufferVolume(m_volume);
    // The device volume is set only when a secondary buffer exists to take it.
    if (HasSecondaryBuffer())
    {
        m_bufferDS8->SetVolume();
    }
    m_bufferDS8->SetTempo(m_tempo);
}

bool Sound_DS8::HasSecondaryBuffer() const
{
    return m_bufferDS8 && m_bufferDS8->GetSecondaryBuffer();
}

void Sound_DS8::Update(bool enabled)
{
    Sound::Update(enabled);
    if (!m_bufferDS8)
    {
        return;
    }

    if (m_bufferDS8->IsLost())
    {
        // When Restore fails, the error is logged and the whole update, including end detection,
        // waits for a later frame.
        if (!SoundSystem_DS8::ReportError(L"SoundBuffer_DS8::Restore",
                                          m_bufferDS8->GetSecondaryBuffer()->Restore()))
        {
            return;
        }
        if (!m_bufferDS8->IsStreaming())
        {
            // Restored memory is undefined: load the data again.
            m_bufferDS8->Load(nullptr);
        }
        else
        {
            // Stop resets m_state, so the former state is saved first. A paused stream is played
            // and then paused again, which leaves a refilled ring waiting for the next Play.
            const std::int32_t state = m_state;
            Stop();
            if (state == STATE_PAUSED)
            {
                Play();
                Pause();
            }
            else if (state == STATE_PLAYING)
            {
                Play();
            }
        }
    }

    // A buffer that has run out reports that it is not playing while m_state still says playing.
    if (m_state == STATE_PLAYING && !m_bufferDS8->IsPlaying())
    {
        Stop();
    }
}

void Sound_DS8::Play()
{
    Sound::Play();
    if (!m_bufferDS8)
    {
        return;
    }
    // A playing buffer is stopped, and a running stream is rewound to 0 with its processed buffers
    // dropped, so the Play below starts from the beginning.
    if (m_bufferDS8->IsPlaying())
    {
        m_bufferDS8->Stop();
        if (m_bufferDS8->IsStreaming() &&
            m_bufferDS8->GetStreamState() != SoundBuffer::STREAM_STOPPED)
        {
            m_bufferDS8->SetPosition(0.0f);
            m_bufferDS8->UnqueueProcessedBuffers(nullptr);
            m_bufferDS8->SetStreamState(SoundBuffer::STREAM_STOPPED);
        }
    }
    m_bufferDS8->Play(m_looping);
    m_state = STATE_PLAYING;
}

void Sound_DS8::Pause()
{
    Sound::Pause();
    if (HasSecondaryBuffer())
    {
        SoundSystem_DS8::ReportError(L"SoundBuffer_DS8::Pause",
                                     m_bufferDS8->GetSecondaryBuffer()->Stop());
    }
    // Only a playing stream pauses: a stopped one must refill its ring on the next play.
    if (m_bufferDS8 && m_bufferDS8->IsStreaming() &&
        m_bufferDS8->GetStreamState() == SoundBuffer::STREAM_PLAYING)
    {
        // The stream timer is paused together with the device buffer, so the stream does not move
        // on while paused.
        m_bufferDS8->GetStreamTimer()->SetPaused(true);
        m_bufferDS8->SetStreamState(SoundBuffer::STREAM_PAUSED);
    }
    m_state = STATE_PAUSED;
}

void Sound_DS8::Stop()
{
    Sound::Stop();
    if (!m_bufferDS8)
    {
        m_state = STATE_STOPPED;
        return;
    }
    m_bufferDS8->Stop();
    if (m_bufferDS8->IsStreaming() && m_bufferDS8->GetStreamState() != SoundBuffer::STREAM_STOPPED)
    {
        m_bufferDS8->SetPosition(0.0f);
        m_bufferDS8->UnqueueProcessedBuffers(nullptr);
        m_bufferDS8->SetStreamState(SoundBuffer::STREAM_STOPPED);
    }
    m_state = STATE_STOPPED;
}

void Sound_DS8::SetLooping(bool looping)
{
    Sound::SetLooping(looping);
    if (m_bufferDS8 && !m_bufferDS8->IsStreaming() && m_bufferDS8->IsPlaying())
    {
        // Play on a playing device buffer only takes the new loop flag.
        m_bufferDS8->Play(looping);
    }
}

void Sound_DS8::SetVolume(float volume)
{
    Sound::SetVolume(volume);
    if (!m_bufferDS8)
    {
        return;
    }
    m_bufferDS8->SetBufferVolume(volume);
    if (HasSecondaryBuffer())
    {
        m_bufferDS8->SetVolume();
    }
}

void Sound_DS8::SetTempo(float tempo)
{
    Sound::SetTempo(tempo);
    if (m_bufferDS8)
    {
        m_bufferDS8->SetTempo(tempo);
    }
}

} // namespace ZephraEngine
