#pragma once

// The extras window of the main menu. Its scripts open and close it and ask
// for what needs code through game variables; this screen plays the
// soundtrack, copies music and concept pictures for the player, installs the
// screen saver, sets a wallpaper (personalised when it has a configuration)
// and runs the extras puzzle, whose layout it keeps in the profile.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameHandlerBase.h"

namespace ZephraEngine
{
class GUICheckBox;
class GUITextLabel;
class Sound;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace GameFramework
{
class ProfileManagerBase;
}

namespace TheGame
{

class ExtrasPuzzle;
class GameMainMenu;
class GUIGameCursor;
class Profile;

class GameHandlerGameExtras : public GameFramework::GameHandlerBase
{
public:
    static constexpr const char* kTrackFolder = "data\\audio\\music\\ho_playlist";
    static constexpr const char* kTracksLayer = "window_extras/window_music/tracks/button_track_";
    static constexpr const char* kPuzzleTitleLayer = "window_extras/controls/button_puzzle/title";
    static constexpr const char* kPuzzleLayer = "window_extras/window_puzzle";

    GameHandlerGameExtras(GameMainMenu& menu, GUITools::GUITextTool& texts,
                          GameTools::DataKeeper& keeper, GameTools::SoundCatalogue* sounds,
                          GameFramework::ProfileManagerBase& profiles, GUIGameCursor& cursor);
    ~GameHandlerGameExtras() override;

    void Update() override;
    std::string GetName() const override;

    // Stores an open puzzle in the profile and lets go of every control and
    // sound.
    void ResetWindow();

    // mm:ss of whole seconds, minutes not capped; "00:00" for a negative or
    // non-finite length.
    static std::wstring FormatTrackLength(float seconds);
    // The wallpaper size of a desktop mode: 3 for wider than 1.35, else 1
    // for 1024 wide, 2 for 1280 wide, else 0 (a height of 0 too).
    static std::uint32_t WallpaperSizeIndex(std::uint32_t width, std::uint32_t height);

    bool IsOpen() const { return m_open; }
    bool IsTrackListBuilt() const { return m_trackListBuilt; }
    const std::vector<ZephraEngine::GUICheckBox*>& GetTrackButtons() const { return m_buttons; }
    const std::vector<ZephraEngine::GUITextLabel*>& GetTrackTitles() const { return m_titles; }
    const std::vector<ZephraEngine::GUITextLabel*>& GetTrackLengths() const { return m_lengths; }
    const std::vector<ZephraEngine::Sound*>& GetTracks() const { return m_tracks; }
    std::int32_t GetCurrentTrack() const { return m_currentTrack; }
    ExtrasPuzzle* GetPuzzle() const { return m_puzzle.get(); }
    GUITools::GUITextTool& GetTextTool() const { return m_texts; }
    GameFramework::ProfileManagerBase& GetProfiles() const { return m_profiles; }

private:
    void Open();
    void StopTracks();
    void BuildTrackList();
    void UpdateMusicPlayer();
    void SaveMusic();
    void SaveConcept(const std::string& id);
    void SetScreenSaver(const std::string& id);
    void SetWallpaper(const std::string& id);
    void UpdatePuzzle();
    void StorePuzzle();
    Profile* CurrentProfile() const;
    float MusicVolume() const;
    void PlayOnly(std::size_t track);

    GameMainMenu& m_menu;
    GUITools::GUITextTool& m_texts;
    GUIGameCursor& m_cursor;
    GameTools::SoundCatalogue* m_sounds;
    GameTools::DataKeeper& m_keeper;
    GameFramework::ProfileManagerBase& m_profiles;
    bool m_open = false;
    bool m_trackListBuilt = false;
    std::vector<ZephraEngine::GUICheckBox*> m_buttons;
    std::vector<ZephraEngine::GUITextLabel*> m_titles;
    std::vector<ZephraEngine::GUITextLabel*> m_lengths;
    std::vector<ZephraEngine::Sound*> m_tracks;
    std::int32_t m_currentTrack = -1;
    std::string& m_isInWindow;
    std::string& m_windowState;
    std::string& m_puzzleState;
    std::string& m_conceptSave;
    std::string& m_screenSaverSet;
    std::string& m_wallpaperSet;
    std::string& m_musicSave;
    std::unique_ptr<ExtrasPuzzle> m_puzzle;
};

} // namespace TheGame
