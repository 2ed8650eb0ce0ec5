#pragma once

// Shows a video in a GUI window of its own: decodes the colour video at the
// pace of its play timer, combines it with an alpha from a second video, the
// right half of the same video or a grey mask, and writes the frames into a
// power-of-two texture. A still picture may stand in for the colour, its
// alpha animated by a video. The texture, mask and still picture exist only
// while the window is shown; the optional sound track plays through the
// sound catalogue.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/LiveCount.h"
#include "engine/core/Vector2.h"
#include "tools/VideoPlayerFiles.h"

namespace ZephraEngine
{
class GUIWindow;
class Image;
class Texture2D;
class TextureImage;
class Timer;
} // namespace ZephraEngine

namespace GameTools
{

class SoundCatalogue;
class VideoFile;
class VideoPlayerState;

class VideoPlayer : public ZephraEngine::LiveCount<VideoPlayer>
{
public:
    enum State : std::int32_t
    {
        STATE_NEW = 0,
        STATE_PLAYING = 3,
        STATE_PAUSED = 4,
        STATE_STOPPED = 5,
    };

    // Makes the paused play timer and the hidden window; nothing is opened
    // until the window is first visible or Play. catalogue and parent may
    // be null.
    VideoPlayer(const VideoPlayerFiles& files, SoundCatalogue* catalogue,
                const ZephraEngine::Vector2& position, const ZephraEngine::Vector2& requestedSize,
                ZephraEngine::GUIWindow* parent);
    virtual ~VideoPlayer();

    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Opens the videos and pictures, makes the texture and shows the first
    // frame; nothing when FilesReady. A missing video ends the program
    // (FatalError); a file that is no Theora video throws Error.
    void OpenFiles();
    bool FilesReady() const;
    // Once a frame.
    void Update();
    void Play();
    void Pause();
    void Stop();
    void SetTimerPaused(bool paused);
    void SeekColor(double time);
    void SeekAlpha(double time);
    void SaveState(VideoPlayerState& record) const;
    // Opens the files, seeks the videos the player has to the saved times
    // and takes the saved play state.
    void LoadState(const VideoPlayerState& record);

    // The window follows shown.
    void SetShown(bool shown);
    bool IsShown() const { return m_shown; }
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    std::int32_t GetState() const { return m_state; }
    ZephraEngine::GUIWindow* GetWindow() const { return m_window; }
    ZephraEngine::Timer* GetTimer() const { return m_timer; }
    const VideoPlayerFiles& GetFiles() const { return m_files; }
    VideoFile* GetColourVideo() const { return m_colourVideo.get(); }
    VideoFile* GetAlphaVideo() const { return m_alphaVideo.get(); }
    const ZephraEngine::Image* GetMask() const { return m_mask.get(); }
    const ZephraEngine::Image* GetStillImage() const { return m_stillImage.get(); }
    ZephraEngine::Texture2D* GetTexture() const { return m_texture; }
    std::uint32_t GetVideoWidth() const { return m_videoWidth; }
    std::uint32_t GetVideoHeight() const { return m_videoHeight; }
    bool IsStillColour() const { return m_stillColour; }
    bool IsAlphaInSameFile() const { return m_alphaInSameFile; }
    double GetSeekTime() const { return m_seekTime; }

    // The smallest power of two at least n (32768 above that).
    static std::uint32_t TextureSide(std::uint32_t n);

private:
    void CreateTexture(const ZephraEngine::Vector2& size);
    void ReleaseTexture();
    void UploadFrame();
    // Mask, and for a still colour picture the picture too.
    void LoadPictures();
    void LoadPicture(const std::string& file, std::unique_ptr<ZephraEngine::Image>& picture);
    // Started, at its first frame, and playing again.
    void StartAtZero(VideoFile& video, bool force);
    // The video whose end ends the picture.
    VideoFile* DrivingVideo() const;
    bool IsVisible() const;
    // Seeks one video (when it exists), decodes one packet on and sets the
    // clock to the time.
    void SeekVideo(VideoFile* video, double time);
    // Sets the clock so the videos' time is videoTime at the current speed.
    void SetPlayTime(double videoTime);

    VideoPlayerFiles m_files;
    SoundCatalogue* m_soundCatalogue = nullptr;
    std::uint32_t m_videoWidth = 0;
    std::uint32_t m_videoHeight = 0;
    bool m_stillColour = false;
    bool m_alphaInSameFile = false;
    std::unique_ptr<VideoFile> m_colourVideo;
    std::unique_ptr<VideoFile> m_alphaVideo;
    std::unique_ptr<ZephraEngine::Image> m_stillImage;
    std::unique_ptr<ZephraEngine::Image> m_mask;
    std::int32_t m_state = STATE_NEW;
    bool m_shown = false;
    bool m_loop = false;
    bool m_timerPaused = false;
    float m_speed = 1.0f;
    double m_seekTime = 0.0;
    ZephraEngine::Vector2 m_requestedSize;
    ZephraEngine::GUIWindow* m_window = nullptr;
    ZephraEngine::Timer* m_timer = nullptr;
    ZephraEngine::Texture2D* m_texture = nullptr;
    ZephraEngine::TextureImage* m_textureImage = nullptr;
    // The files were opened once; hiding drops only the texture.
    bool m_opened = false;
};

} // namespace GameTools
