/*
 * Shows a colour video, or a still picture whose alpha comes from a video, on a GUI window's quad
 * through a texture that VideoFrameConverter fills. OpenFiles creates the VideoFile objects and
 * the texture, then starts each video at its first frame. Update decodes against the player's
 * timer and uploads new frames while the window is visible; it drops the texture and pictures
 * while the window is hidden and rebuilds them when it shows again. Play, Pause and Stop change
 * the player's state together with the timer, the videos and the sound, and SetPlayTime keeps the
 * timer in clock time while the videos run at m_speed.
 */
#include "tools/VideoPlayer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Image.h"
#include "engine/resources/Model.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/ShaderTextures.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureImage.h"
#include "engine/resources/TextureManager.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"
#include "tools/VideoFile.h"
#include "tools/VideoPlayerState.h"

namespace GameTools
{

using namespace ZephraEngine;

namespace
{

// Shared threshold for window visibility, snapping a play time to zero, the speed divisor and
// deciding whether a requested size was given.
constexpr float kTolerance = 0.0001f;
constexpr std::int32_t kBgraFormat = 5;

void LogWarning(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Warning(text);
}

void LogError(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(text);
}

std::wstring SizeText(std::uint32_t width, std::uint32_t height)
{
    return std::to_wstring(width) + L" " + std::to_wstring(height);
}

// Frames are only converted from a video that is playing and has a decoded frame.
bool IsStarted(const VideoFile* video)
{
    return video != nullptr && video->GetState() == VideoFile::STATE_PLAYING && video->HasFrame();
}

} // namespace

VideoPlayer::VideoPlayer(const VideoPlayerFiles& files, SoundCatalogue* catalogue,
                         const Vector2& position, const Vector2& requestedSize, GUIWindow* parent)
    : m_files(files), m_soundCatalogue(catalogue), m_requestedSize(requestedSize)
{
    if (TimerManager::instance != nullptr)
    {
        // The timer starts paused and only runs once Play unpauses it.
        m_timer = TimerManager::instance->CreateTimer(0.0f, false);
        m_timer->SetPaused(true);
    }
    if (GUIManager::instance != nullptr)
    {
        // A quad whose shader the texture replaces.
        const ShaderDescriptor quad;
        m_window =
            GUIManager::instance->CreateGUIWindow(position, requestedSize, nullptr, &quad, parent);
        // A quad made from a description starts with transparent black
        // vertices; the texture is shown as it is.
        m_window->SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
        // The window stays hidden until CreateTexture applies m_shown.
        m_window->SetVisible(false);
    }
}

VideoPlayer::~VideoPlayer()
{
    // The texture is detached from the window's model before the videos and the window go away.
    ReleaseTexture();
    m_mask.reset();
    m_stillImage.reset();
    m_alphaVideo.reset();
    m_colourVideo.reset();
    if (m_soundCatalogue != nullptr && !m_files.soundName.empty())
        m_soundCatalogue->StopSound(m_files.soundName, false, 0.0f);
    if (m_timer != nullptr && TimerManager::instance != nullptr)
        TimerManager::instance->ReleaseTimer(m_timer);
    m_timer = nullptr;
    // The window is deleted only when the GUI manager still listed it and removed it from that
    // list.
    if (m_window != nullptr && GUIManager::instance != nullptr &&
        GUIManager::instance->GetWindows().Remove(m_window))
    {
        GUIManager::instance->RemoveModal(m_window);
        delete m_window;
    }
    m_window = nullptr;
}

std::uint32_t VideoPlayer::TextureSide(std::uint32_t n)
{
    return TextureImage::PowerOfTwoAtLeast(n);
}

bool VideoPlayer::FilesReady() const
{
    // Until OpenFiles completes, the files count as not ready, even when the videos exist.
    if (!m_opened)
        return false;
    auto ready = [](const VideoFile* video)
    { return video == nullptr || video->GetState() >= VideoFile::STATE_STOPPED; };
    // A missing video counts as ready, so a player without an alpha video depends only on its
    // colour video.
    return ready(m_colourVideo.get()) && ready(m_alphaVideo.get());
}

bool VideoPlayer::IsVisible() const
{
    return m_window != nullptr && m_window->GetEffectiveAlpha() > kTolerance;
}

VideoFile* VideoPlayer::DrivingVideo() const
{
    // With a still picture as colour, the alpha video's frames and end decide the timing.
    return m_stillColour ? m_alphaVideo.get() : m_colourVideo.get();
}

void VideoPlayer::OpenFiles()
{
    // Already-open files make repeated calls from Play, LoadState and Update cost nothing.
    if (FilesReady())
        return;
    m_alphaInSameFile = m_files.alphaFile == m_files.colourFile;
    const std::size_t dot = m_files.colourFile.rfind('.');
    // compare is nonzero unless the extension is exactly "ogv". For example, "intro.png" and a
    // name with no dot are both treated as still pictures, and so is "intro.OGV".
    m_stillColour =
        dot == std::string::npos || m_files.colourFile.compare(dot + 1, std::string::npos, "ogv");

    if (m_stillColour)
    {
        // m_opened stays false here, so every later call tries again and logs the warning again.
        if (m_files.alphaFile.empty())
        {
            LogWarning(L"VideoPlayer: video_alpha_file is not set for diffuse_file '" +
                       NarrowToWide(m_files.colourFile) + L")'!");
            return;
        }
        // Videos are created once and kept, so a later open reuses them.
        if (!m_alphaVideo)
            m_alphaVideo = std::make_unique<VideoFile>(m_files.alphaFile);
        m_videoWidth = m_alphaVideo->GetFrameWidth();
        m_videoHeight = m_alphaVideo->GetFrameHeight();
        if (m_texture == nullptr)
            CreateTexture(m_requestedSize);
        LoadPictures();
        StartAtZero(*m_alphaVideo, false);
    }
    else
    {
        if (!m_colourVideo)
            m_colourVideo = std::make_unique<VideoFile>(m_files.colourFile);
        // A mismatched alpha video is dropped and the colour video plays opaque; a mask can still
        // supply alpha.
        if (!m_alphaInSameFile && !m_files.alphaFile.empty() && !m_alphaVideo)
        {
            auto alpha = std::make_unique<VideoFile>(m_files.alphaFile);
            // Its picture is read at the colour picture's places.
            if (alpha->GetFrameWidth() == m_colourVideo->GetFrameWidth() &&
                alpha->GetFrameHeight() == m_colourVideo->GetFrameHeight())
                m_alphaVideo = std::move(alpha);
            else
                LogError(L"VideoPlayer: Alpha video '" + NarrowToWide(m_files.alphaFile) +
                         L"' size (" + SizeText(alpha->GetFrameWidth(), alpha->GetFrameHeight()) +
                         L") is not equal to video '" + NarrowToWide(m_files.colourFile) +
                         L"' size (" +
                         SizeText(m_colourVideo->GetFrameWidth(), m_colourVideo->GetFrameHeight()) +
                         L")'!");
        }
        // The picture the stream's header places inside its encoded frame;
        // the encoder's padding around it is never shown.
        m_videoWidth = m_colourVideo->GetFrameWidth();
        m_videoHeight = m_colourVideo->GetFrameHeight();
        // A video carrying its own alpha gets a window of the full video size instead of the
        // requested size.
        if (m_texture == nullptr)
            CreateTexture(m_alphaInSameFile ? Vector2{static_cast<float>(m_videoWidth),
                                                      static_cast<float>(m_videoHeight)}
                                            : m_requestedSize);
        LoadPictures();
        StartAtZero(*m_colourVideo, true);
        if (m_alphaVideo)
            StartAtZero(*m_alphaVideo, true);
    }
    // Set before the upload, which otherwise has nothing to convert.
    m_opened = true;
    UploadFrame();
}

void VideoPlayer::StartAtZero(VideoFile& video, bool force)
{
    // Start opens a video whose headers are read (state 1 to 2) or sets a stopped or finished one
    // playing.
    video.Start();
    video.Seek(0.0);
    // With force, exactly one packet is decoded; without it, decoding runs up to the frame for
    // time 0.
    video.Decode(force, 0.0);
    // The seek leaves it stopped at the frame; frames are shown only from
    // playing videos.
    video.Start();
}

void VideoPlayer::LoadPictures()
{
    LoadPicture(m_files.maskFile, m_mask);
    if (m_stillColour)
        LoadPicture(m_files.colourFile, m_stillImage);
}

void VideoPlayer::LoadPicture(const std::string& file, std::unique_ptr<Image>& picture)
{
    // An already loaded picture is kept, so repeated calls do not reload it.
    if (file.empty() || picture)
        return;
    auto loaded = std::make_unique<Image>();
    if (!loaded->Load(file, true) || loaded->IsEmpty() || loaded->GetWidth() == 0 ||
        loaded->GetHeight() == 0)
    {
        // Nothing to scale and nothing to read: the picture stays absent.
        LogWarning(L"VideoPlayer: Image '" + NarrowToWide(file) + L"' could not be read!");
        return;
    }
    // Pictures of another size are scaled to the video size so the converter can read them row for
    // row.
    if (loaded->GetWidth() != m_videoWidth || loaded->GetHeight() != m_videoHeight)
    {
        LogWarning(L"VideoPlayer: Mask image '" + NarrowToWide(file) + L"' size (" +
                   SizeText(loaded->GetWidth(), loaded->GetHeight()) +
                   L") is not equal to video size (" + SizeText(m_videoWidth, m_videoHeight) +
                   L")'!");
        loaded->Resize(m_videoWidth, m_videoHeight);
        // A failed resize leaves the picture absent.
        if (loaded->IsEmpty())
            return;
    }
    picture = std::move(loaded);
}

void VideoPlayer::CreateTexture(const Vector2& size)
{
    ShaderManager* shaders = ShaderManager::instance;
    if (shaders == nullptr || m_window == nullptr || m_window->GetModel() == nullptr ||
        m_videoWidth == 0 || m_videoHeight == 0)
        return;
    // The texture may be larger than the video; only its video part is written and shown.
    const std::uint32_t width = TextureSide(m_videoWidth);
    const std::uint32_t height = TextureSide(m_videoHeight);
    // Transparent, with the video area opaque black inside a one-pixel
    // transparent border until the first frame arrives.
    auto image = std::make_unique<Image>();
    image->Create(width, height, 32, true, 0, kBgraFormat);
    // Cleared first, so the area outside the video and the one-pixel border stay fully
    // transparent.
    std::memset(image->GetData(), 0, image->GetByteSize());
    // Example: a 640-pixel-wide video makes columns 1..638 opaque in every row except the first
    // and last.
    for (std::uint32_t y = 1; y + 1 < m_videoHeight; ++y)
    {
        std::uint8_t* row = image->GetRow(y);
        for (std::uint32_t x = 1; x + 1 < m_videoWidth; ++x)
            row[std::size_t(x) * 4 + 3] = 255;
    }
    TextureManager& textures = shaders->GetTextureManager();
    // The texture is registered under the colour file's name, which is also the key the shader
    // description uses.
    Texture2D* texture = textures.CreateTexture(std::move(image), m_files.colourFile, false, false);

    ShaderDescriptor description;
    description.AddTexture(m_files.colourFile, false, false);
    description.SetBlending(true, 4, 5);
    // Players of the same file share the shader's texture set by its key.
    Shader* shader = shaders->CreateShader(description, ShaderManager::kShared, false, true);
    ShaderTextures* set = shader->GetShaderLayers()[0].textures;
    if (set != nullptr && set->GetTexture(0) == texture)
        textures.ReleaseTexture(texture); // the set holds it already
    else if (set != nullptr)
        set->SetTexture(0, texture);
    else
        textures.ReleaseTexture(texture);

    // A size counts as requested when either side is above the tolerance; otherwise the window
    // takes the video size.
    const bool sized = size.x > kTolerance || size.y > kTolerance;
    m_window->SetSize(
        sized ? size
              : Vector2{static_cast<float>(m_videoWidth), static_cast<float>(m_videoHeight)});
    Model& model = *m_window->GetModel();
    model.SetShader(shader);
    m_texture = texture;
    m_textureImage = &texture->GetImage();
    m_window->SetVisible(m_shown);

    // Texture coordinates cover only the video part, e.g. a 640-wide video in a 1024-wide texture
    // gives u = 0.625.
    const float u = static_cast<float>(m_videoWidth) / static_cast<float>(width);
    const float v = static_cast<float>(m_videoHeight) / static_cast<float>(height);
    const float uv[4][2] = {{u, 0.0f}, {u, v}, {0.0f, 0.0f}, {0.0f, v}};
    Sprite2D::WriteQuadTexCoords(model, uv);
}

void VideoPlayer::ReleaseTexture()
{
    // Detaching the shader is the only release done here; the cleared pointers then make Update
    // rebuild the texture when the window shows.
    if (m_window != nullptr && m_window->GetModel() != nullptr && m_texture != nullptr)
        m_window->GetModel()->SetShader(nullptr);
    m_texture = nullptr;
    m_textureImage = nullptr;
}

void VideoPlayer::UploadFrame()
{
    if (m_texture == nullptr || m_textureImage == nullptr)
        return;
    Image* target = m_textureImage->GetWritableSource();
    // The converter writes 4-byte pixels with a row stride of target's width, so the target must
    // hold at least the video area.
    if (target == nullptr || target->GetData() == nullptr || target->GetBytesPerPixel() != 4 ||
        target->GetWidth() < m_videoWidth || target->GetHeight() < m_videoHeight)
        return;
    VideoFrameSources sources;
    if (m_stillColour)
    {
        // A still picture is drawn only while its alpha video is playing with a frame.
        if (!IsStarted(m_alphaVideo.get()) || !m_stillImage)
            return;
        sources.still = m_stillImage.get();
    }
    else
    {
        // A colour video waits until its alpha video, if any, also has a frame, so both halves
        // come from the same moment.
        if (!IsStarted(m_colourVideo.get()) || (m_alphaVideo && !IsStarted(m_alphaVideo.get())))
            return;
        sources.colour = &m_colourVideo->GetPlanes();
        sources.alphaInSameFile = m_alphaInSameFile;
    }
    if (m_alphaVideo)
        sources.alpha = &m_alphaVideo->GetPlanes();
    sources.mask = m_mask.get();
    VideoFrameConverter::Convert(sources, m_videoWidth, m_videoHeight, target->GetData(),
                                 target->GetWidth());
    // Mip levels are rebuilt from the new pixels before the upload.
    m_textureImage->BuildMipLevels();
    m_texture->Upload();
}

void VideoPlayer::Update()
{
    const bool visible = IsVisible();
    // Hidden players whose files are not ready do nothing, not even decode.
    if (!FilesReady())
    {
        if (!visible)
            return;
        OpenFiles();
    }
    bool decoded = false;
    if (visible && m_opened && m_texture == nullptr)
    {
        // Shown again after hiding dropped the texture.
        CreateTexture(m_requestedSize);
        LoadPictures();
        // A stopped player shows its first frame: each video decodes one packet, the frame is
        // uploaded and the videos are marked finished again.
        if (m_state == STATE_STOPPED)
        {
            for (VideoFile* video : {m_colourVideo.get(), m_alphaVideo.get()})
                if (video != nullptr)
                {
                    video->Start();
                    video->Decode(true, 0.0);
                }
            UploadFrame();
            for (VideoFile* video : {m_colourVideo.get(), m_alphaVideo.get()})
                if (video != nullptr)
                    video->SetFinished();
        }
        else
            UploadFrame();
    }
    // Decoding stops both when the player is not playing and while SetTimerPaused holds the timer.
    if (m_state == STATE_PLAYING && !m_timerPaused && m_timer != nullptr)
    {
        const double time = m_timer->GetTime();
        for (VideoFile* video : {m_colourVideo.get(), m_alphaVideo.get()})
            if (video != nullptr)
            {
                video->SetTimeScale(m_speed);
                // Decode comes first in the expression, so every video decodes even after another
                // already produced a frame.
                decoded = video->Decode(false, time) || decoded;
            }
        VideoFile* driving = DrivingVideo();
        // The driving video's end ends the whole player; a second video may still have frames
        // left.
        if (driving != nullptr && driving->GetState() == VideoFile::STATE_FINISHED)
        {
            if (m_loop)
            {
                // These seeks reset the clock to 0 through SetPlayTime, and the videos are started
                // again after them.
                SeekColor(0.0);
                SeekAlpha(0.0);
                // The seeks leave the videos stopped at their first frames.
                for (VideoFile* video : {m_colourVideo.get(), m_alphaVideo.get()})
                    if (video != nullptr)
                        video->Start();
                Play();
                decoded = true;
            }
            else
                Stop();
        }
    }
    if (decoded && visible)
        UploadFrame();
    // Hidden players keep their videos and timing but give up the texture and pictures, which are
    // rebuilt on the next visible update.
    if (!visible && m_texture != nullptr)
    {
        ReleaseTexture();
        m_mask.reset();
        m_stillImage.reset();
    }
}

void VideoPlayer::Play()
{
    OpenFiles();
    if (m_state == STATE_PLAYING)
        return;
    if (m_state == STATE_STOPPED)
    {
        // Starting from stopped replays from the first frame.
        SeekColor(0.0);
        SeekAlpha(0.0);
    }
    if (m_state == STATE_STOPPED || m_state == STATE_PAUSED)
    {
        const VideoFile* driving = DrivingVideo();
        // The clock resumes from the time of the frame on show, so the next decode continues from
        // there.
        double time = driving != nullptr ? driving->GetCurrentTime() : 0.0;
        if (time < kTolerance)
            time = 0.0;
        SetPlayTime(time);
        for (VideoFile* video : {m_colourVideo.get(), m_alphaVideo.get()})
            if (video != nullptr)
                video->Start();
    }
    // The sound is played on each call that gets this far, i.e. whenever the player was not
    // already playing.
    if (m_soundCatalogue != nullptr && !m_files.soundName.empty())
        m_soundCatalogue->PlaySound(m_files.soundName, false, 0.2f);
    if (m_timer != nullptr)
        m_timer->SetPaused(false);
    m_state = STATE_PLAYING;
}

void VideoPlayer::Pause()
{
    // Only a playing player pauses; the videos keep their frame and state.
    if (m_state != STATE_PLAYING)
        return;
    if (m_timer != nullptr)
        m_timer->SetPaused(true);
    if (m_soundCatalogue != nullptr && !m_files.soundName.empty())
        m_soundCatalogue->PauseSound(m_files.soundName, false, 0.5f);
    m_state = STATE_PAUSED;
}

void VideoPlayer::Stop()
{
    if (m_state == STATE_STOPPED)
        return;
    if (m_timer != nullptr)
    {
        m_timer->SetPaused(true);
        // The clock returns to 0 together with the videos below.
        m_timer->SetTime(0.0f);
    }
    for (VideoFile* video : {m_colourVideo.get(), m_alphaVideo.get()})
        if (video != nullptr)
        {
            video->Seek(0.0);
            // Each video is sought to its first frame and then marked finished; Update shows that
            // frame again when the texture is rebuilt.
            video->SetFinished();
        }
    if (m_soundCatalogue != nullptr && !m_files.soundName.empty())
        m_soundCatalogue->StopSound(m_files.soundName, false, 0.5f);
    m_state = STATE_STOPPED;
}

void VideoPlayer::SetTimerPaused(bool paused)
{
    // This flag is separate from m_state; while it is set, Update skips decoding even for a
    // playing player.
    m_timerPaused = paused;
    if (m_timer != nullptr)
        m_timer->SetPaused(paused);
}

void VideoPlayer::SeekColor(double time)
{
    SeekVideo(m_colourVideo.get(), time);
}

void VideoPlayer::SeekAlpha(double time)
{
    SeekVideo(m_alphaVideo.get(), time);
}

void VideoPlayer::SeekVideo(VideoFile* video, double time)
{
    // Recorded and the clock set even when there is no such video.
    m_seekTime = time;
    if (video != nullptr)
    {
        video->Seek(time);
        // The forced decode adds exactly one packet at the sought time, so a frame is ready to
        // show.
        video->Decode(true, time);
    }
    SetPlayTime(time);
}

void VideoPlayer::SaveState(VideoPlayerState& record) const
{
    record.colourTime = m_colourVideo ? m_colourVideo->GetCurrentTime() : 0.0;
    record.alphaTime = m_alphaVideo ? m_alphaVideo->GetCurrentTime() : 0.0;
    record.speed = m_speed;
    record.state = m_state;
    record.hasColour = m_colourVideo != nullptr;
    record.hasAlpha = m_alphaVideo != nullptr;
    record.loop = m_loop;
}

void VideoPlayer::LoadState(const VideoPlayerState& record)
{
    // The speed is restored first, so the seeks below set the clock with it.
    m_speed = record.speed;
    // The videos must exist before they can be sought.
    OpenFiles();
    if (record.hasColour && m_colourVideo)
        SeekColor(record.colourTime);
    if (record.hasAlpha && m_alphaVideo)
        SeekAlpha(record.alphaTime);
    // The seeks leave the videos stopped at their frames; started, a new
    // player shows them and plays on from there.
    for (VideoFile* video : {m_colourVideo.get(), m_alphaVideo.get()})
        if (video != nullptr)
            video->Start();
    switch (record.state)
    {
    case STATE_PLAYING:
        Play();
        break;
    case STATE_STOPPED:
        // Stop does nothing when the player is already stopped, so a new stopped player keeps the
        // frames the seeks left.
        Stop();
        break;
    case STATE_PAUSED:
        // Paused where the record says, even a new player, its frame on show.
        if (m_state == STATE_PLAYING)
            Pause();
        else
        {
            if (m_timer != nullptr)
                m_timer->SetPaused(true);
            // A new player is paused directly, with its timer held and its clock already set by
            // the seeks.
            m_state = STATE_PAUSED;
        }
        UploadFrame();
        break;
    default:
        break;
    }
    // The loop flag is restored last; only Update reads it, when the driving video ends.
    m_loop = record.loop;
}

// Example: speed 2 and video time 10 give a clock of 5. A speed at or below the tolerance leaves
// the time undivided.
void VideoPlayer::SetPlayTime(double videoTime)
{
    // The videos run at speed times the clock: a clock set to a video time
    // would jump whenever the speed is not 1.
    if (m_timer != nullptr)
        m_timer->SetTime(
            static_cast<float>(m_speed > kTolerance ? videoTime / m_speed : videoTime));
}

void VideoPlayer::SetShown(bool shown)
{
    m_shown = shown;
    // CreateTexture applies m_shown again, so a setting made before the texture existed still
    // takes effect.
    if (m_window != nullptr)
        m_window->SetVisible(shown);
}

} // namespace GameTools
