#pragma once

// A named list of catalogued sounds and silences, played one after another in
// a fixed, looping or shuffled order, with fades between the tracks.

#include <cstdint>
#include <string>
#include <vector>

namespace GameTools
{
class SoundCatalogue;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace GameFramework
{

class Playlist
{
public:
    enum State : std::int32_t
    {
        STATE_STOPPED = 0,
        STATE_PAUSED = 1,
        STATE_PLAYING = 2,
    };

    enum PlayMode : std::int32_t
    {
        PLAY_MODE_LOOP = 0,
        PLAY_MODE_SHUFFLE = 1,
        PLAY_MODE_ONCE = 2,
    };

    enum TrackKind : std::uint32_t
    {
        TRACK_MUSIC = 0,
        TRACK_SILENCE = 1,
    };

    struct Track
    {
        std::uint32_t kind = TRACK_MUSIC;
        // Seconds, silences only.
        float duration = 0.0f;
        // Catalogue name, music only.
        std::string sound;
        // Main-timer seconds at which a running silence ends.
        float endTime = 0.0f;
    };

    explicit Playlist(GameTools::SoundCatalogue* catalogue);
    virtual ~Playlist() = default;

    Playlist(const Playlist&) = delete;
    Playlist& operator=(const Playlist&) = delete;

    // Reads the playlist element. A track without music is logged and left
    // out.
    void Load(GameTools::XMLNode<char>& element);

    // Every operation of a playlist without tracks does nothing.
    void Play(float fadeTime);
    void Stop(float fadeTime);
    void Pause(float fadeTime);
    // Once a frame: moves on when the current track has finished.
    void Update();
    void NextTrack();

    const std::string& GetName() const { return m_name; }
    // The owner pauses and resumes music by setting the state directly.
    std::int32_t GetState() const { return m_state; }
    void SetState(std::int32_t state) { m_state = state; }
    std::int32_t GetPlayMode() const { return m_playMode; }
    bool IsEmpty() const { return m_empty; }
    const std::vector<Track>& GetTracks() const { return m_tracks; }
    std::uint32_t GetCurrentTrack() const { return m_currentTrack; }
    bool HasLeadingSilence() const { return m_leadingSilence; }
    float GetSilenceLength() const { return m_silenceLength; }
    bool IsInLeadingSilence() const { return m_inLeadingSilence; }

private:
    void StartTrack(float fadeTime);
    void StopTrack(float fadeTime);
    bool TrackFinished();

    std::string m_name;
    std::int32_t m_state = STATE_STOPPED;
    std::int32_t m_playMode = PLAY_MODE_ONCE;
    bool m_empty = true;
    std::vector<Track> m_tracks;
    std::uint32_t m_currentTrack = 0;
    bool m_leadingSilence = false;
    float m_silenceLength = 0.0f;
    bool m_inLeadingSilence = false;
    float m_silenceElapsed = 0.0f;
    GameTools::SoundCatalogue* m_catalogue = nullptr;
    float m_trackFadeTime = 3.0f;
};

} // namespace GameFramework
