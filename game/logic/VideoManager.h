#pragma once

// The story video a scene script plays across the width of the screen over
// a location: one player at a time in the game logic's video window, faded
// in and out, hidden once it has ended, and carried over a visit's end in
// a VideoManagerState while it still plays. A black backdrop as opaque as
// the video fills the rest of the screen: the film covers the location and
// everything of play while it shows.

#include <cstdint>
#include <memory>
#include <string>

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class SoundCatalogue;
class Sprite2D;
class VideoPlayer;
} // namespace GameTools

namespace SceneTools
{
class SceneVariableManager;
}

namespace TheGame
{

class VideoManagerState;

class VideoManager
{
public:
    static constexpr const char* kStateVariable = "_fullscreen_video_state";
    static constexpr const char* kPlaying = "playing";
    static constexpr float kWidth = 1024.0f;
    static constexpr float kDefaultHeight = 528.0f;
    static constexpr float kDefaultY = 160.0f;
    static constexpr std::int32_t kVideoLayer = 10;
    static constexpr std::int32_t kBackdropLayer = kVideoLayer - 1;
    // Alpha per second of a fade: half a second from one end to the other.
    static constexpr float kFadeSpeed = 2.0f;
    // Updates a stopped player stays on show.
    static constexpr std::uint32_t kStoppedFramesShown = 2;

    struct Options
    {
        bool loop = false;
        bool fade = false;
        float y = kDefaultY;
        float height = kDefaultHeight;
    };

    // soundCatalogue may be null; the parent window holds every player.
    VideoManager(GameTools::SoundCatalogue* soundCatalogue, ZephraEngine::GUIWindow* parentWindow);
    virtual ~VideoManager();

    VideoManager(const VideoManager&) = delete;
    VideoManager& operator=(const VideoManager&) = delete;

    // Replaces the current video. A file that is no content path, is
    // missing or cannot be opened is logged once and leaves no player. A
    // height or y that is no finite number takes its default.
    void Start(const std::string& videoFile, const std::string& soundName, const Options& options);
    // Without fade the video is hidden and stopped at once; with fade it
    // fades out and Update stops it once it is transparent.
    void Stop(bool fade);
    // Once a frame while the game is not paused.
    void Update();
    // The record keeps its defaults unless the scene's state variable reads
    // exactly "playing".
    void SaveState(const SceneTools::SceneVariableManager& variables, VideoManagerState& record);
    // Restores a video saved while playing, opaque and not looping; any
    // other record changes nothing.
    void LoadState(const VideoManagerState& record, SceneTools::SceneVariableManager& variables);

    // Null without a video.
    GameTools::VideoPlayer* GetPlayer() const { return m_player.get(); }
    // The video window's own alpha; 0 without a video.
    float GetAlpha() const;
    // The backdrop's window: null until the first video was made.
    ZephraEngine::GUIWindow* GetBackdrop() const;
    bool IsFadingIn() const { return m_fadingIn; }
    bool GetSpareFlag() const { return m_spareFlag; }
    const std::string& GetStateText() const { return m_stateText; }
    const std::string& GetVideoFile() const { return m_videoFile; }
    const std::string& GetSoundName() const { return m_soundName; }
    float GetHeight() const { return m_height; }
    float GetY() const { return m_y; }
    std::uint32_t GetStoppedFrames() const { return m_stoppedFrames; }

private:
    // The checked player at the stored place and size, shown at layer 10;
    // false (logged) when there is none.
    bool MakePlayer();
    // The video window's own alpha, when there is one, and the backdrop's.
    void SetAlpha(float alpha);
    void MakeBackdrop();
    void Hide();

    GameTools::SoundCatalogue* m_soundCatalogue;
    ZephraEngine::GUIWindow* m_parentWindow;
    std::unique_ptr<GameTools::VideoPlayer> m_player;
    std::unique_ptr<GameTools::Sprite2D> m_backdrop;
    bool m_fadingIn = false;
    bool m_spareFlag = false;
    std::string m_stateText;
    std::string m_videoFile;
    std::string m_soundName;
    float m_height = kDefaultHeight;
    float m_y = kDefaultY;
    std::uint32_t m_stoppedFrames = 0;
};

} // namespace TheGame
