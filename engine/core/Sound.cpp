/*
 * One playing sound. Its buffer is shared through the buffer manager, and a timer created paused
 * serves as its play clock. Play, Pause and Stop here only drive that clock, and derived classes
 * give the state. SetPosition marks a move on both the buffer and the clock, which
 * ApplyPendingPosition later carries out on the buffer.
 */
#include "engine/core/Sound.h"

#include <algorithm>

#include "engine/core/SoundBuffer.h"
#include "engine/core/SoundBufferManager.h"
#include "engine/core/TimerManager.h"

namespace ZephraEngine
{

Sound::Sound(const std::string& fileName, SoundBufferManager* bufferManager, bool preload,
             bool extraFlag)
    : m_fileName(fileName), m_bufferManager(bufferManager), m_extraFlag(extraFlag)
{
    m_timer = TimerManager::instance->CreateTimer(0.0f, false);
    m_timer->SetPaused(true);
    m_buffer = m_bufferManager->GetSoundBuffer(fileName, preload);
}

Sound::~Sound()
{
    if (m_bufferManager)
    {
        m_bufferManager->ReleaseSoundBuffer(m_buffer);
    }
    m_buffer = nullptr;
    if (TimerManager::instance)
    {
        TimerManager::instance->ReleaseTimer(m_timer);
    }
}

void Sound::Update(bool enabled)
{
    if (enabled)
    {
        // Only a sound that was playing when it was disabled resumes; a paused or stopped one
        // stays as it was.
        if (!m_enabled && m_stateWhenDisabled == STATE_PLAYING)
        {
            Play();
        }
        m_enabled = true;
        return;
    }
    if (m_enabled)
    {
        // The state is taken once, on the step from enabled to disabled, so repeated disabled
        // updates keep it.
        m_stateWhenDisabled = GetState();
        if (m_stateWhenDisabled == STATE_PLAYING)
        {
            Pause();
        }
    }
    m_enabled = false;
}

void Sound::Play()
{
    m_timer->SetPaused(false);
}

void Sound::Pause()
{
    m_timer->SetPaused(true);
}

void Sound::Stop()
{
    m_timer->SetTime(0.0f);
    m_timer->SetPaused(true);
}

void Sound::SetLooping(bool looping)
{
    m_looping = looping;
    // Only a streaming buffer takes the loop flag; for any other buffer the flag lives only on the
    // Sound.
    if (m_buffer && m_buffer->IsStreaming())
    {
        m_buffer->SetLoop(looping);
    }
}

void Sound::SetVolume(float volume)
{
    m_volume = volume;
}

void Sound::SetTempo(float tempo)
{
    m_tempo = tempo;
}

float Sound::GetPlayedTime()
{
    if (!m_buffer)
    {
        return 0.0f;
    }
    // Example: a position of 10 s plus 0.5 s queued ahead gives 10.5 s, but never more than the
    // length.
    return std::min(m_buffer->GetPosition() + m_buffer->GetLastQueueOffset(),
                    m_buffer->GetLength());
}

float Sound::GetLength()
{
    return m_buffer ? m_buffer->GetLength() : 0.0f;
}

void Sound::SetPosition(float seconds)
{
    if (m_buffer)
    {
        m_buffer->SetPendingPosition(seconds);
    }
    m_timer->SetTime(seconds);
}

float Sound::GetPosition()
{
    return m_timer->GetTime();
}

void Sound::ApplyPendingPosition()
{
    if (!m_buffer)
    {
        return;
    }
    if (!m_buffer->ApplyPendingPosition())
    {
        // Stop also pauses the clock, while a looping sound keeps running from 0.
        m_timer->SetTime(0.0f);
        if (!m_looping)
        {
            Stop();
        }
    }
}

} // namespace ZephraEngine
