#pragma once

// Holds the playlists of data\audio\playlists.xml and the current one, and
// changes from one to another with fades.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/Playlist.h"

namespace GameTools
{
class SoundCatalogue;
}

namespace GameFramework
{

class MusicBox
{
public:
    struct PlayOptions
    {
        // Pause the playlist that is left instead of stopping it.
        bool pauseOld = false;
        bool withoutFades = false;
    };

    explicit MusicBox(GameTools::SoundCatalogue* catalogue);
    virtual ~MusicBox();

    MusicBox(const MusicBox&) = delete;
    MusicBox& operator=(const MusicBox&) = delete;

    // A missing or malformed file, a playlist without a name or a repeated
    // name aborts.
    void LoadPlaylists();
    // An unknown name is logged and the current playlist goes on.
    void Play(const std::string& name, const PlayOptions& options);
    // With fades, stopping the old playlist.
    void Play(const std::string& name) { Play(name, PlayOptions()); }
    void Clear();

    // Null when no playlist of that name exists.
    Playlist* FindPlaylist(const std::string& name);
    Playlist* GetCurrent() const { return m_current; }
    const std::map<std::string, std::unique_ptr<Playlist>>& GetPlaylists() const
    {
        return m_playlists;
    }
    float GetStartFadeTime() const { return m_startFadeTime; }
    float GetLeaveFadeTime() const { return m_leaveFadeTime; }

private:
    GameTools::SoundCatalogue* m_catalogue = nullptr;
    std::map<std::string, std::unique_ptr<Playlist>> m_playlists;
    Playlist* m_current = nullptr;
    float m_startFadeTime = 10.0f;
    float m_leaveFadeTime = 5.0f;
};

} // namespace GameFramework
