/*
 * Keeps an ordered list of tracks read from a playlist element, each either a catalogue sound or a
 * timed silence, and steps through them as a small state machine: stopped, paused, playing. Play,
 * Pause and Stop change the state and start, pause or stop the sound of m_currentTrack through the
 * catalogue. Update, called while playing, first waits out an optional leading silence and then
 * calls NextTrack once the current track has finished. NextTrack chooses the following track by
 * play mode and uses a 3 s track fade. A silence track has no sound; its end is a main-timer time
 * set when it starts.
 */
#include "framework/Playlist.h"

#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "tools/SoundCatalogue.h"
#include "tools/XMLNode.h"

namespace GameFramework
{

Playlist::Playlist(GameTools::SoundCatalogue* catalogue) : m_catalogue(catalogue) {}

void Playlist::Load(GameTools::XMLNode<char>& element)
{
    element.ReadStringAttribute("name", m_name);
    std::string mode;
    element.ReadStringAttribute("play_mode", mode);
    // The comparison is exact, so a missing, unknown or differently cased mode such as "Loop"
    // gives once.
    m_playMode = mode == "loop"      ? PLAY_MODE_LOOP
                 : mode == "shuffle" ? PLAY_MODE_SHUFFLE
                                     : PLAY_MODE_ONCE;
    // Stays 0 when the attribute is absent. A length of 0 or less means no leading silence.
    float silence = 0.0f;
    if (const char* text = element.GetAttribute("insert_silence"))
    {
        ZephraEngine::ParseFloats(text, &silence, 1);
    }
    m_leadingSilence = silence > 0.0f;
    m_silenceLength = silence;

    for (const auto* child : element.GetChildren())
    {
        const std::string kind = child->node->GetName();
        Track track;
        if (kind == "track")
        {
            const char* music = child->node->GetAttribute("music");
            if (!music)
            {
                ZephraEngine::MessageManager::instance->Error(
                    L"Playlist '" + ZephraEngine::NarrowToWide(m_name) +
                    L"': a track without 'music' is skipped");
                continue;
            }
            track.kind = TRACK_MUSIC;
            track.sound = music;
        }
        else if (kind == "silence")
        {
            track.kind = TRACK_SILENCE;
            // A silence without a duration keeps 0, so it counts as finished at the first check
            // after it starts.
            if (const char* text = child->node->GetAttribute("duration"))
            {
                ZephraEngine::ParseFloats(text, &track.duration, 1);
            }
        }
        else
        {
            // Elements other than track and silence are skipped without a message.
            continue;
        }
        m_tracks.push_back(std::move(track));
    }
    // Cached once here. Every public operation tests it before indexing m_tracks with
    // m_currentTrack.
    m_empty = m_tracks.empty();
}

void Playlist::StartTrack(float fadeTime)
{
    Track& track = m_tracks[m_currentTrack];
    if (track.kind == TRACK_MUSIC)
    {
        m_catalogue->PlaySound(track.sound, true, fadeTime);
    }
    else
    {
        // The end time is absolute: started at main time 100 with duration 4, the silence is
        // finished once GetTime reaches 104.
        track.endTime = ZephraEngine::TimerManager::instance->GetTime() + track.duration;
    }
}

void Playlist::StopTrack(float fadeTime)
{
    const Track& track = m_tracks[m_currentTrack];
    if (track.kind == TRACK_MUSIC)
    {
        m_catalogue->StopSound(track.sound, true, fadeTime);
    }
}

bool Playlist::TrackFinished()
{
    const Track& track = m_tracks[m_currentTrack];
    if (track.kind == TRACK_MUSIC)
    {
        // A music track counts as finished once the catalogue reports its sound as stopped.
        return m_catalogue->GetSoundState(track.sound) == GameTools::SoundCatalogue::SOUND_STOPPED;
    }
    return ZephraEngine::TimerManager::instance->GetTime() >= track.endTime;
}

void Playlist::Play(float fadeTime)
{
    if (m_empty)
    {
        return;
    }
    if (m_state == STATE_STOPPED)
    {
        // From stopped, play always begins again at track 0. With a leading silence no track is
        // started here; Update moves on through NextTrack once the silence has passed.
        m_currentTrack = 0;
        if (m_leadingSilence)
        {
            m_inLeadingSilence = true;
            m_silenceElapsed = 0.0f;
        }
        else
        {
            StartTrack(fadeTime);
        }
    }
    else if (m_state == STATE_PAUSED && !m_inLeadingSilence)
    {
        // Resuming restarts the current track with the fade. For a silence this sets a new end
        // time, so a paused silence runs its full duration again. If the pause came during the
        // leading silence, the silence simply goes on counting. Play while already playing only
        // keeps the state.
        StartTrack(fadeTime);
    }
    m_state = STATE_PLAYING;
}

void Playlist::Pause(float fadeTime)
{
    if (m_empty)
    {
        return;
    }
    const Track& track = m_tracks[m_currentTrack];
    if (track.kind == TRACK_MUSIC)
    {
        // Only music is paused in the catalogue; a silence has nothing to pause.
        m_catalogue->PauseSound(track.sound, true, fadeTime);
    }
    m_state = STATE_PAUSED;
}

void Playlist::Stop(float fadeTime)
{
    if (m_empty)
    {
        return;
    }
    // From paused only the state changes; m_currentTrack goes back to 0 at the next Play from
    // stopped.
    if (m_state == STATE_PLAYING)
    {
        if (!m_inLeadingSilence)
        {
            StopTrack(fadeTime);
        }
        m_currentTrack = 0;
    }
    m_state = STATE_STOPPED;
}

void Playlist::Update()
{
    if (m_state != STATE_PLAYING || m_empty)
    {
        return;
    }
    if (m_inLeadingSilence)
    {
        // The leading silence sums frame times, so it advances only while Update runs in the
        // playing state.
        m_silenceElapsed += ZephraEngine::TimerManager::instance->GetFrameTime();
        if (m_silenceElapsed >= m_silenceLength)
        {
            m_inLeadingSilence = false;
            NextTrack();
        }
        return;
    }
    if (TrackFinished())
    {
        NextTrack();
    }
}

void Playlist::NextTrack()
{
    if (m_empty)
    {
        return;
    }
    // NextTrack is also public, so a track that is still running is faded out before the switch.
    if (!TrackFinished())
    {
        StopTrack(m_trackFadeTime);
    }
    const auto count = static_cast<std::uint32_t>(m_tracks.size());
    switch (m_playMode)
    {
    case PLAY_MODE_SHUFFLE:
        m_currentTrack = ZephraEngine::RandomBelow(count);
        StartTrack(m_trackFadeTime);
        break;
    case PLAY_MODE_LOOP:
        // Wraps around: with 3 tracks, index 2 is followed by 0.
        m_currentTrack = (m_currentTrack + 1) % count;
        StartTrack(m_trackFadeTime);
        break;
    // In once mode the playlist stops as soon as the current track ends, without starting another;
    // m_currentTrack stays where it was.
    default:
        m_state = STATE_STOPPED;
        break;
    }
}

} // namespace GameFramework
