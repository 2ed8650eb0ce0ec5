/*
 * Tests the VideoPlayer by writing generated Theora clips, and optionally their key-frame index
 * files, into the test folder of a SpriteTestSystem, then driving players through Play, Pause,
 * Stop, looping, hiding and saved state. Each step advances the system clock first and then calls
 * Update, so the player always sees the new time. ShownFrame reads the centre of the video area in
 * the texture and turns its green back into a frame number. Further tests cover texture sizing,
 * still pictures with alpha videos, masks, textures shared between players, pictures padded inside
 * their encoded frame, the sound track through a SoundCatalogue, and drawing through the GUI by
 * way of Sprite2D.
 */
#include "tools/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Sound.h"
#include "engine/core/Timer.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/Image.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureImage.h"
#include "tests/gui/GuiControlsSystem.h"
#include "tests/support/AudioListFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/platform/GameSoundServices.h"
#include "tests/support/video/TheoraVideoWriter.h"
#include "tests/tools/SpriteTestSystem.h"
#include "tools/DataKeeper.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"
#include "tools/SpriteManager.h"
#include "tools/VideoFile.h"
#include "tools/VideoPlayerState.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace GameTools;
using namespace TestSupport;
using ZephraEngine::Vector2;

namespace
{

// The tests expect about one frame per 100 ms of play, so 30 frames make a clip of about three
// seconds, which the looping and end-of-clip tests rely on.
constexpr int kFrames = 30;

// Frame i is flat grey of luma 30 + 6 i, so the texture tells the frame.
VideoSpec NumberedFrames(std::uint32_t width = 64, std::uint32_t height = 48)
{
    VideoSpec spec;
    spec.width = width;
    spec.height = height;
    spec.frames = kFrames;
    // The grey rises by 6 each frame, so the last frame, 29, has luma 30 + 174 = 204, which still
    // fits a byte, and neighbouring frames stay far enough apart to be told apart after coding.
    spec.content = [](std::uint32_t frame, YuvFrame& picture)
    { picture.Fill(static_cast<std::uint8_t>(30 + 6 * frame)); };
    return spec;
}

// The fixture owns one SpriteTestSystem whose folder, clock and log every player in a test shares.
class VideoPlayerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    // The video goes to name.ogv, and its key-frame index goes beside it as name.vkf only when
    // index is set, so a test can play the same clip with and without an index.
    GeneratedVideo WriteVideo(const std::string& name, const VideoSpec& spec, bool index = true)
    {
        GeneratedVideo video = MakeTheoraVideo(spec);
        Write(name + ".ogv", video.file);
        if (index)
            Write(name + ".vkf", MakeVideoIndex(video.keyFrames));
        return video;
    }

    void Write(const std::string& file, const Bytes& bytes)
    {
        m_system.Resources().Folder().WriteFile(file, std::string(bytes.begin(), bytes.end()));
    }

    // The four file names are colour, alpha, mask and an empty sound name. The player is placed at
    // 10, 20 with a zero size and no catalogue, and it is marked shown so that Update builds its
    // texture.
    static std::unique_ptr<VideoPlayer> MakePlayer(const std::string& colour,
                                                   const std::string& alpha = "",
                                                   const std::string& mask = "")
    {
        const VideoPlayerFiles files{colour, alpha, mask, ""};
        auto player = std::make_unique<VideoPlayer>(files, nullptr, Vector2{10.0f, 20.0f},
                                                    Vector2{}, nullptr);
        player->SetShown(true);
        return player;
    }

    // The clock advances before Update, so each step's milliseconds count as play time within the
    // same step.
    void Step(VideoPlayer& player, std::uint32_t milliseconds)
    {
        m_system.Frame(milliseconds);
        player.Update();
    }

    // This returns null when the player has no texture yet, for example before it is shown or
    // after it is hidden.
    static const ZephraEngine::Image* Pixels(const VideoPlayer& player)
    {
        return player.GetTexture() != nullptr ? player.GetTexture()->GetImage().GetSource()
                                              : nullptr;
    }

    // The numbered frame in the texture's video area, -1 when black.
    static int ShownFrame(const VideoPlayer& player)
    {
        // A missing texture returns -2, which keeps it apart from the -1 of a black video area.
        const ZephraEngine::Image* image = Pixels(player);
        if (image == nullptr)
            return -2;
        const std::uint8_t* pixel =
            image->GetRow(player.GetVideoHeight() / 2) + (player.GetVideoWidth() / 2) * 4;
        if (pixel[1] == 0)
            return -1;
        // This inverts green = (298 Y - 4768) / 256. For example, frame 5 has luma 60, so its
        // green is 51, and (51·256 + 4768) / 298 = 59.8, which gives (59.8 - 30) / 6 ≈ 5.
        const double luma = (pixel[1] * 256.0 + 4768.0) / 298.0;
        return static_cast<int>(std::lround((luma - 30.0) / 6.0));
    }

    bool Logged(const std::wstring& text) { return m_system.Resources().Log().Contains(text); }

    SpriteTestSystem m_system;
};

TEST_F(VideoPlayerTest, NewPlayerWithAnIndexShowsFramesAtThePlayTime)
{
    // Each pass writes the clip again under the same name and makes a fresh player.
    for (bool index : {true, false})
    {
        SCOPED_TRACE(index);
        WriteVideo("clip", NumberedFrames(), index);
        auto player = MakePlayer("clip.ogv");
        // Nothing is opened until Play, so a new player has no colour video.
        EXPECT_EQ(VideoPlayer::STATE_NEW, player->GetState());
        EXPECT_EQ(nullptr, player->GetColourVideo());
        player->Play();
        ASSERT_NE(nullptr, player->GetColourVideo());
        EXPECT_EQ(VideoFile::STATE_PLAYING, player->GetColourVideo()->GetState());
        // Sought to 0, then one packet forced.
        EXPECT_EQ(1, ShownFrame(*player));
        // 500 ms of play shows frame 5, and 700 ms more, 1.2 s in all, shows frame 12.
        Step(*player, 500);
        EXPECT_EQ(5, ShownFrame(*player));
        Step(*player, 700);
        EXPECT_EQ(12, ShownFrame(*player));
    }
}

TEST_F(VideoPlayerTest, LoopingRepeatsTheFrames)
{
    for (bool index : {true, false})
    {
        SCOPED_TRACE(index);
        WriteVideo("clip", NumberedFrames(), index);
        auto player = MakePlayer("clip.ogv");
        player->SetLoop(true);
        player->Play();
        std::vector<int> shown;
        // Ninety steps of 100 ms make 9 s, about three runs of the three-second clip.
        for (int step = 0; step < 90; ++step)
        {
            Step(*player, 100);
            shown.push_back(ShownFrame(*player));
        }
        EXPECT_EQ(VideoPlayer::STATE_PLAYING, player->GetState());
        // Frames rise, wrap to the start and rise again, more than once.
        int wraps = 0;
        for (std::size_t i = 1; i < shown.size(); ++i)
        {
            if (shown[i] < shown[i - 1])
            {
                ++wraps;
                // After a wrap the clip restarts near its start, within the first three frames.
                EXPECT_LE(shown[i], 2);
            }
        }
        EXPECT_GE(wraps, 2);
        // Every run must reach the last frame, 29, so looping cuts nothing off the end.
        EXPECT_EQ(kFrames - 1, *std::max_element(shown.begin(), shown.end()));
    }
}

TEST_F(VideoPlayerTest, EndWithoutLoopStopsAndPlayStartsAgain)
{
    WriteVideo("clip", NumberedFrames(), false);
    auto player = MakePlayer("clip.ogv");
    player->Play();
    // Forty steps of 100 ms make 4 s, well past the clip's end.
    for (int step = 0; step < 40; ++step)
        Step(*player, 100);
    EXPECT_EQ(VideoPlayer::STATE_STOPPED, player->GetState());
    EXPECT_EQ(VideoFile::STATE_FINISHED, player->GetColourVideo()->GetState());
    // The end stops the player's own clock as well as the video.
    EXPECT_TRUE(player->GetTimer()->paused);

    // Play after the end starts from the beginning, so 500 ms later the frame lies between 5 and 8
    // rather than past 30.
    player->Play();
    EXPECT_EQ(VideoPlayer::STATE_PLAYING, player->GetState());
    EXPECT_EQ(VideoFile::STATE_PLAYING, player->GetColourVideo()->GetState());
    Step(*player, 500);
    const int frame = ShownFrame(*player);
    EXPECT_GE(frame, 5);
    EXPECT_LE(frame, 8);
}

TEST_F(VideoPlayerTest, StopThenPlayWithoutAnIndex)
{
    WriteVideo("clip", NumberedFrames(), false);
    auto player = MakePlayer("clip.ogv");
    player->Play();
    // 1.5 s of play shows frame 15.
    Step(*player, 1500);
    EXPECT_EQ(15, ShownFrame(*player));
    player->Stop();
    EXPECT_EQ(VideoPlayer::STATE_STOPPED, player->GetState());
    EXPECT_EQ(VideoFile::STATE_FINISHED, player->GetColourVideo()->GetState());
    // Stop rewinds the clock to zero.
    EXPECT_EQ(0.0f, player->GetTimer()->GetTime());
    // Time that passes while stopped is not counted, so Play starts again from frame 0 and 600 ms
    // gives frames 6 to 9.
    Step(*player, 1000);
    player->Play();
    Step(*player, 600);
    const int frame = ShownFrame(*player);
    EXPECT_GE(frame, 6);
    EXPECT_LE(frame, 9);
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrame)
{
    WriteVideo("clip", NumberedFrames());
    auto player = MakePlayer("clip.ogv");
    player->Play();
    Step(*player, 500);
    player->Pause();
    EXPECT_EQ(VideoPlayer::STATE_PAUSED, player->GetState());
    // A second of paused time leaves the texture on frame 5.
    Step(*player, 1000);
    EXPECT_EQ(5, ShownFrame(*player));
    // Playing on starts the clock at the video's time, the end of frame 5.
    player->Play();
    // Frame 5 covers 0.5 to 0.6 s, so the clock resumes at 0.6.
    EXPECT_NEAR(0.6f, player->GetTimer()->GetTime(), 1e-5);
    // Here 0.6 + 0.3 = 0.9 s gives frame 9.
    Step(*player, 300);
    EXPECT_EQ(9, ShownFrame(*player));
    // The owner's suspension holds the clock as well.
    player->SetTimerPaused(true);
    // While the timer is held, a full second passes without moving the frame, and 200 ms after
    // release gives 0.9 + 0.2 = 1.1 s, which is frame 11.
    Step(*player, 1000);
    EXPECT_EQ(9, ShownFrame(*player));
    player->SetTimerPaused(false);
    Step(*player, 200);
    EXPECT_EQ(11, ShownFrame(*player));
}

TEST_F(VideoPlayerTest, HidingDropsTheTextureAndShowingRebuildsIt)
{
    WriteVideo("clip", NumberedFrames());
    Write("mask.tga", MakeTga(PatternPicture(64, 48), {.bits = 8}));
    auto player = MakePlayer("clip.ogv", "", "mask.tga");
    // Hidden players open nothing.
    player->GetWindow()->SetAlpha(0.0f);
    Step(*player, 100);
    EXPECT_EQ(nullptr, player->GetColourVideo());
    player->GetWindow()->SetAlpha(1.0f);
    Step(*player, 100);
    ASSERT_NE(nullptr, player->GetTexture());
    ASSERT_NE(nullptr, player->GetMask());
    EXPECT_TRUE(player->GetWindow()->IsVisible());

    // Hiding again releases the texture, the mask and the window model's shader.
    player->GetWindow()->SetAlpha(0.0f);
    Step(*player, 100);
    EXPECT_EQ(nullptr, player->GetTexture());
    EXPECT_EQ(nullptr, player->GetMask());
    EXPECT_EQ(nullptr, player->GetWindow()->GetModel()->GetShader());

    // Showing again rebuilds all three from the files.
    player->GetWindow()->SetAlpha(1.0f);
    Step(*player, 100);
    ASSERT_NE(nullptr, player->GetTexture());
    EXPECT_NE(nullptr, player->GetMask());
    EXPECT_NE(nullptr, player->GetWindow()->GetModel()->GetShader());
}

TEST_F(VideoPlayerTest, TextureSizeCoordinatesAndTransparentBorder)
{
    // The side is the smallest power of two that holds the size: 320 gives 512 and 240 gives 256,
    // while 64 is already one.
    EXPECT_EQ(512u, VideoPlayer::TextureSide(320));
    EXPECT_EQ(256u, VideoPlayer::TextureSide(240));
    EXPECT_EQ(64u, VideoPlayer::TextureSide(64));
    // 40000 is above 32768, but the side stops at 32768.
    EXPECT_EQ(32768u, VideoPlayer::TextureSide(40000));

    // A still picture that cannot be read leaves the texture as made: the
    // video area opaque black inside a transparent border.
    VideoSpec spec = NumberedFrames(320, 240);
    // Two frames are enough, since only the first texture is looked at.
    spec.frames = 2;
    WriteVideo("alpha", spec);
    auto player = MakePlayer("missing.png", "alpha.ogv");
    // A single Update of a shown player builds the texture without Play.
    player->Update();
    ASSERT_NE(nullptr, player->GetTexture());
    EXPECT_TRUE(Logged(L"VideoPlayer: Image 'missing.png' could not be read!"));
    const ZephraEngine::Image& image = *Pixels(*player);
    EXPECT_EQ(512u, image.GetWidth());
    EXPECT_EQ(256u, image.GetHeight());
    EXPECT_EQ(5, image.GetFormatCode());
    auto alphaAt = [&](std::uint32_t x, std::uint32_t y) { return image.GetRow(y)[x * 4 + 3]; };
    // Alpha is 0 on the video area's outer ring, its first and last rows and columns, and outside
    // it, and 255 inside the ring.
    EXPECT_EQ(0, alphaAt(0, 0));
    EXPECT_EQ(255, alphaAt(1, 1));
    EXPECT_EQ(255, alphaAt(318, 238));
    EXPECT_EQ(0, alphaAt(319, 100));
    EXPECT_EQ(0, alphaAt(100, 239));
    EXPECT_EQ(0, alphaAt(400, 100));
    // The first byte of the pixel at 100, 100 is 0, so the inside is black.
    EXPECT_EQ(0, image.GetRow(100)[100 * 4]);
    // Only the video area is shown; the window takes the video's size.
    const std::vector<Vector2> uv = QuadTexCoords(*player->GetWindow());
    ASSERT_EQ(4u, uv.size());
    // u reaches 320 / 512 = 0.625 and v reaches 240 / 256 = 0.9375, so the texture's padding is
    // never sampled.
    EXPECT_EQ(std::make_pair(0.625f, 0.0f), std::make_pair(uv[0].x, uv[0].y));
    EXPECT_EQ(std::make_pair(0.625f, 0.9375f), std::make_pair(uv[1].x, uv[1].y));
    EXPECT_EQ(std::make_pair(0.0f, 0.0f), std::make_pair(uv[2].x, uv[2].y));
    EXPECT_EQ(std::make_pair(0.0f, 0.9375f), std::make_pair(uv[3].x, uv[3].y));
    EXPECT_EQ(320.0f, player->GetWindow()->GetSize().x);
    EXPECT_EQ(240.0f, player->GetWindow()->GetSize().y);
}

TEST_F(VideoPlayerTest, StillPictureWithoutAlphaVideoWarnsEveryShownUpdate)
{
    auto player = MakePlayer("a.png");
    // The warning text is matched exactly as the player writes it.
    const std::wstring warning = L"VideoPlayer: video_alpha_file is not set for diffuse_file "
                                 L"'a.png)'!";
    player->Update();
    EXPECT_TRUE(Logged(warning));
    EXPECT_TRUE(player->IsStillColour());
    EXPECT_EQ(nullptr, player->GetTexture());
    // Once the frame messages are cleared, a second Update has to log the warning again.
    m_system.Resources().Log().Log().ClearFrameMessages();
    player->Update();
    EXPECT_TRUE(Logged(warning));
    // Nothing to play, nothing to seek, no crash.
    player->Play();
    player->Stop();
    VideoPlayerState record;
    record.hasColour = record.hasAlpha = true;
    // The record claims both videos, but this player has none to seek.
    record.state = 4;
    player->LoadState(record);
}

TEST_F(VideoPlayerTest, StillPictureShowsItsColoursWithTheVideoAlpha)
{
    WriteVideo("alpha", NumberedFrames());
    ZephraEngine::Image still;
    Picture picture;
    picture.width = 64;
    picture.height = 48;
    // Every pixel is opaque with red 200, green 100 and blue 50.
    picture.rgba.assign(64 * 48 * 4, 0);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
    {
        picture.rgba[i] = 200;
        picture.rgba[i + 1] = 100;
        picture.rgba[i + 2] = 50;
        picture.rgba[i + 3] = 255;
    }
    Write("still.tga", MakeTga(picture));
    auto player = MakePlayer("still.tga", "alpha.ogv");
    player->Play();
    Step(*player, 1000);
    // This is the centre, 32, 24, of the 64 by 48 video area. The texture holds bytes as blue,
    // green, red, alpha.
    const std::uint8_t* pixel = Pixels(*player)->GetRow(24) + 32 * 4;
    EXPECT_EQ(50, pixel[0]);
    EXPECT_EQ(100, pixel[1]);
    EXPECT_EQ(200, pixel[2]);
    // The alpha is the red of the alpha video's frame 10 (luma 90).
    EXPECT_NEAR((298 * 90 - 4768) >> 8, pixel[3], 3);
}

TEST_F(VideoPlayerTest, TwoPlayersOfOneFileShareTheTexture)
{
    WriteVideo("clip", NumberedFrames());
    auto first = MakePlayer("clip.ogv");
    auto second = MakePlayer("clip.ogv");
    first->Play();
    second->Play();
    ASSERT_NE(nullptr, first->GetTexture());
    EXPECT_EQ(first->GetTexture(), second->GetTexture());
    // Only the first player is updated, yet the second shows frame 7, because both draw from one
    // texture.
    Step(*first, 700);
    EXPECT_EQ(7, ShownFrame(*second));
    // Either player going away leaves the other's texture alive.
    first.reset();
    second->Update();
    ASSERT_NE(nullptr, second->GetTexture());
    // After the first player is gone, the second holds the only reference.
    EXPECT_EQ(1, second->GetTexture()->GetReferences());
}

TEST_F(VideoPlayerTest, SavedPausedStateLoadsIntoANewPlayer)
{
    WriteVideo("clip", NumberedFrames());
    WriteVideo("alpha", NumberedFrames());
    auto player = MakePlayer("clip.ogv", "alpha.ogv");
    // At 1.5 times speed, 800 ms of play covers 1.2 s of video.
    player->SetSpeed(1.5f);
    player->SetLoop(true);
    player->Play();
    Step(*player, 800);
    player->Pause();
    VideoPlayerState record;
    player->SaveState(record);
    EXPECT_EQ(VideoPlayer::STATE_PAUSED, record.state);
    EXPECT_TRUE(record.hasColour);
    EXPECT_TRUE(record.hasAlpha);
    EXPECT_TRUE(record.loop);
    EXPECT_EQ(1.5f, record.speed);
    // Both videos are saved at 1.3 s, the end of frame 12.
    EXPECT_NEAR(1.3, record.colourTime, 1e-5);
    EXPECT_NEAR(1.3, record.alphaTime, 1e-5);

    auto loaded = MakePlayer("clip.ogv", "alpha.ogv");
    loaded->LoadState(record);
    EXPECT_EQ(VideoPlayer::STATE_PAUSED, loaded->GetState());
    EXPECT_TRUE(loaded->GetLoop());
    EXPECT_EQ(1.5f, loaded->GetSpeed());
    EXPECT_TRUE(loaded->GetTimer()->paused);
    // The saved time is the end of frame 12: the seek lands on frame 13,
    // then one forced packet on. That frame is on show.
    EXPECT_NEAR(1.5, loaded->GetColourVideo()->GetCurrentTime(), 1e-5);
    EXPECT_NEAR(1.5, loaded->GetAlphaVideo()->GetCurrentTime(), 1e-5);
    EXPECT_EQ(14, ShownFrame(*loaded));
    // A loaded paused player holds its frame while 500 ms pass.
    Step(*loaded, 500);
    EXPECT_EQ(14, ShownFrame(*loaded));
    // The clock counts play time: video time over the speed.
    loaded->Play();
    EXPECT_NEAR(1.0f, loaded->GetTimer()->GetTime(), 1e-5);
    Step(*loaded, 200);
    // Here 200 ms at 1.5 times speed adds 0.3 s to 1.5, giving 1.8 s and frame 18.
    EXPECT_EQ(18, ShownFrame(*loaded));
}

TEST_F(VideoPlayerTest, RecordFlagsForAbsentVideosAreIgnored)
{
    WriteVideo("clip", NumberedFrames());
    auto player = MakePlayer("clip.ogv");
    VideoPlayerState record;
    record.hasColour = true;
    record.hasAlpha = true;
    // There is no alpha video to take alphaTime, so only colourTime is used.
    record.alphaTime = 2.0;
    record.colourTime = 1.0;
    record.speed = 1.0f;
    record.state = 3;
    player->LoadState(record);
    EXPECT_EQ(nullptr, player->GetAlphaVideo());
    EXPECT_EQ(VideoPlayer::STATE_PLAYING, player->GetState());
    Step(*player, 200);
    // Colour time 1.0 plus 200 ms of play at speed 1 gives frame 12.
    EXPECT_EQ(12, ShownFrame(*player));
}

TEST_F(VideoPlayerTest, PicturesThatCannotBeUsedAreLeftOut)
{
    WriteVideo("clip", NumberedFrames());
    // A mask that is no picture, and one of another size.
    m_system.Resources().Folder().WriteFile("broken.tga", "not a picture");
    // The mask is 16 by 12, a quarter of the 64 by 48 video in each direction.
    Write("small.tga", MakeTga(PatternPicture(16, 12), {.bits = 8}));
    auto broken = MakePlayer("clip.ogv", "", "broken.tga");
    broken->Play();
    EXPECT_EQ(nullptr, broken->GetMask());
    EXPECT_TRUE(Logged(L"VideoPlayer: Image 'broken.tga' could not be read!"));
    EXPECT_EQ(1, ShownFrame(*broken));

    auto small = MakePlayer("clip.ogv", "", "small.tga");
    small->Play();
    ASSERT_NE(nullptr, small->GetMask());
    // The mask that is kept is brought to the video's size, and the mismatch is logged.
    EXPECT_EQ(64u, small->GetMask()->GetWidth());
    EXPECT_EQ(48u, small->GetMask()->GetHeight());
    EXPECT_TRUE(Logged(L"VideoPlayer: Mask image 'small.tga' size (16 12) is not equal to video "
                       L"size (64 48)'!"));
}

TEST_F(VideoPlayerTest, AlphaInTheRightHalfOfTheSameVideo)
{
    VideoSpec spec = NumberedFrames(128, 48);
    // Colour and alpha come from one 128 by 48 video: the left half is colour with luma 200, and
    // the right half carries the alpha in its luma.
    spec.content = [](std::uint32_t, YuvFrame& picture)
    {
        picture.Fill(200);
        // The right half is the alpha: opaque above, clear below.
        for (std::uint32_t row = 0; row < 48; ++row)
            for (std::uint32_t x = 64; x < 128; ++x)
                picture.y[row * 128 + x] = row < 24 ? 235 : 16;
    };
    WriteVideo("halves", spec);
    const VideoPlayerFiles files{"halves.ogv", "halves.ogv", "", ""};
    VideoPlayer player(files, nullptr, Vector2{}, Vector2{300.0f, 300.0f}, nullptr);
    player.SetShown(true);
    player.Play();
    EXPECT_TRUE(player.IsAlphaInSameFile());
    EXPECT_EQ(nullptr, player.GetAlphaVideo());
    // The texture is made for the video's own size.
    EXPECT_EQ(128.0f, player.GetWindow()->GetSize().x);
    EXPECT_EQ(48.0f, player.GetWindow()->GetSize().y);
    const ZephraEngine::Image& image = *Pixels(player);
    // Texture rows count up from the picture's bottom row.
    EXPECT_NEAR(254, image.GetRow(40)[20 * 4 + 3], 3);
    EXPECT_NEAR(0, image.GetRow(8)[20 * 4 + 3], 3);
    // Luma 200 gives green 214, which is within 16 of 200.
    EXPECT_NEAR(200, image.GetRow(40)[20 * 4 + 1], 16);
    // Texture columns beyond the 64-pixel colour half stay black and clear, so the alpha half is
    // never shown as colour.
    for (std::uint32_t x : {64u, 100u, 127u})
        EXPECT_EQ(0u, std::uint32_t(image.GetRow(40)[x * 4]) + image.GetRow(40)[x * 4 + 3]);
}

TEST_F(VideoPlayerTest, AlphaVideoOfAnotherSizeIsIgnored)
{
    WriteVideo("clip", NumberedFrames());
    WriteVideo("alpha", NumberedFrames(32, 32));
    auto player = MakePlayer("clip.ogv", "alpha.ogv");
    player->Play();
    // The alpha video is dropped, while the colour video plays on fully opaque.
    EXPECT_EQ(nullptr, player->GetAlphaVideo());
    EXPECT_TRUE(Logged(L"VideoPlayer: Alpha video 'alpha.ogv' size (32 32) is not equal to "
                       L"video 'clip.ogv' size (64 48)'!"));
    Step(*player, 300);
    EXPECT_EQ(3, ShownFrame(*player));
    // Alpha is 255 at the centre, 32, 24, because no alpha video is applied.
    EXPECT_EQ(255, Pixels(*player)->GetRow(24)[32 * 4 + 3]);
}

// A picture placed inside its encoded frame, black around it; luma gives
// its pixels by their place in the picture.
VideoSpec PictureInPadding(std::uint32_t width, std::uint32_t height, std::uint32_t left,
                           std::uint32_t top,
                           std::function<std::uint8_t(std::uint32_t, std::uint32_t)> luma)
{
    VideoSpec spec;
    spec.width = width;
    spec.height = height;
    // pictureX and pictureY place the picture inside the encoded frame, and width and height give
    // the picture's own size.
    spec.pictureX = left;
    spec.pictureY = top;
    spec.frames = 2;
    spec.content = [=](std::uint32_t, YuvFrame& frame)
    {
        // Luma 16 paints the padding black; picture pixels are then written at their offset rows
        // and columns of the encoded frame.
        frame.Fill(16);
        for (std::uint32_t row = 0; row < height; ++row)
            for (std::uint32_t x = 0; x < width; ++x)
                frame.y[std::size_t(top + row) * frame.width + left + x] = luma(x, row);
    };
    return spec;
}

// The green of a texture pixel of luma 200 and 100 (neutral chroma).
constexpr int kGreen200 = 214;
// By the player's green formula, luma 200 gives (59600 - 4768) / 256 = 214 and luma 100 gives
// (29800 - 4768) / 256 = 97.
constexpr int kGreen100 = 97;

TEST_F(VideoPlayerTest, ShowsThePictureInsideItsEncodedFrame)
{
    const struct
    {
        // The texture side of each case is the next power of two of the picture size, so 33 by 17
        // gives 64 by 32 and 175 by 97 gives 256 by 128.
        std::uint32_t width, height, left, top, textureWidth, textureHeight;
    } cases[] = {
        // Placed as the example encoder centres them.
        {33, 17, 6, 6, 64, 32},
        {175, 97, 0, 6, 256, 128},
        {2, 2, 6, 6, 2, 2},
        {64, 48, 0, 0, 64, 64},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << " at " << c.left << ", " << c.top);
        // Bright on the left, darker on the right (flat when tiny).
        const std::uint32_t split = c.width < 16 ? c.width : c.width / 2;
        const std::string name = "picture" + std::to_string(n++);
        WriteVideo(name, PictureInPadding(c.width, c.height, c.left, c.top,
                                          [=](std::uint32_t x, std::uint32_t)
                                          { return x < split ? 200 : 100; }));
        auto player = MakePlayer(name + ".ogv");
        player->Play();
        EXPECT_EQ(c.width, player->GetVideoWidth());
        EXPECT_EQ(c.height, player->GetVideoHeight());
        EXPECT_EQ(float(c.width), player->GetWindow()->GetSize().x);
        EXPECT_EQ(float(c.height), player->GetWindow()->GetSize().y);
        const std::vector<Vector2> uv = QuadTexCoords(*player->GetWindow());
        ASSERT_EQ(4u, uv.size());
        EXPECT_EQ(float(c.width) / float(c.textureWidth), uv[1].x);
        EXPECT_EQ(float(c.height) / float(c.textureHeight), uv[1].y);
        const ZephraEngine::Image& image = *Pixels(*player);
        ASSERT_EQ(c.textureWidth, image.GetWidth());
        ASSERT_EQ(c.textureHeight, image.GetHeight());
        // Every pixel of the picture in its place (the coder blurs the
        // columns next to the split), none of the padding; the rest of the
        // texture stays clear.
        int wrong = 0;
        for (std::uint32_t row = 0; row < c.height; ++row)
            for (std::uint32_t x = 0; x < c.width; ++x)
            {
                const std::uint8_t* pixel = image.GetRow(row) + x * 4;
                // The three columns on either side of the split are only checked for opacity, not
                // for colour.
                const bool nearSplit = x + 3 >= split && x < split + 3 && split != c.width;
                const int green = x < split ? kGreen200 : kGreen100;
                // A pixel is wrong when it is not fully opaque, or when, away from the split, its
                // green differs from the expected value by more than 12.
                if (pixel[3] != 255 || (!nearSplit && std::abs(pixel[1] - green) > 12))
                    ++wrong;
            }
        EXPECT_EQ(0, wrong);
        if (c.width < c.textureWidth)
        {
            // The first texture column past the picture has to be clear, so the padding was not
            // copied in.
            EXPECT_EQ(0, image.GetRow(0)[c.width * 4 + 3]);
        }
        if (c.height < c.textureHeight)
        {
            EXPECT_EQ(0, image.GetRow(c.height)[3]);
        }
    }
}

TEST_F(VideoPlayerTest, AlphaVideoIsReadFromItsOwnPicture)
{
    // The colour picture is flat luma 200, placed at 6, 6.
    WriteVideo("colour",
               PictureInPadding(33, 17, 6, 6, [](std::uint32_t, std::uint32_t) { return 200; }));
    // The same picture size placed elsewhere in the same frame size: opaque
    // in its top rows, clear below.
    WriteVideo("alpha", PictureInPadding(33, 17, 2, 10,
                                         [](std::uint32_t, std::uint32_t row)
                                         { return row < 8 ? 235 : 16; }));
    auto player = MakePlayer("colour.ogv", "alpha.ogv");
    player->Play();
    ASSERT_NE(nullptr, player->GetAlphaVideo());
    ASSERT_EQ(17u, player->GetVideoHeight());
    const ZephraEngine::Image& image = *Pixels(*player);
    int wrong = 0;
    for (std::uint32_t row = 0; row < 17; ++row)
    {
        if (row >= 5 && row < 11)
            continue; // blurred by the coder, as are a few clear pixels
        // Texture row 16 - row shows picture row row.
        const std::uint8_t* pixels = image.GetRow(16 - row);
        // Rows above 8 must be nearly opaque and rows below nearly clear, showing the alpha was
        // read at its own offset of 2, 10 rather than the colour video's.
        for (std::uint32_t x = 0; x < 33; ++x)
            if (row < 8 ? pixels[x * 4 + 3] < 240 : pixels[x * 4 + 3] > 16)
                ++wrong;
    }
    EXPECT_EQ(0, wrong);
}

// The sound track follows the player through a real catalogue on the manual
// sound device; without a window the player opens its videos all the same.
TEST(VideoPlayerSound, TrackPlaysPausesAndStopsWithThePlayer)
{
    GameSoundServices services;
    // The catalogue loads these sounds through audio.xml, and the player's sound name, theme,
    // picks one of them.
    for (const char* name : {"sea.wav", "birds.wav", "click.wav", "voice.wav", "theme.wav"})
        services.WriteAudio(name, TinyWav(0.5));
    services.WriteAudio("audio.xml", NestedAudioXml());
    const GeneratedVideo video = MakeTheoraVideo(NumberedFrames());
    services.Folder().WriteFile("clip.ogv", std::string(video.file.begin(), video.file.end()));
    SoundCatalogue catalogue(0.7f, 0.8f, 0.9f, 0.6f);
    catalogue.Load();
    // The result is -1 when no entry named theme was loaded.
    auto state = [&]
    {
        for (const auto& entry : catalogue.GetEntries())
            if (entry->name == "theme")
                return entry->sound->GetState();
        return -1;
    };
    // Each frame advances 250 ms and updates the catalogue, so state changes are seen only after a
    // frame.
    auto frame = [&] { services.Frame(250, [&] { catalogue.Update(); }); };
    {
        VideoPlayer player({"clip.ogv", "", "", "theme"}, &catalogue, Vector2{}, Vector2{},
                           nullptr);
        // Making the player does not start the track.
        EXPECT_EQ(ZephraEngine::Sound::STATE_STOPPED, state());
        player.Play();
        ASSERT_NE(nullptr, player.GetColourVideo());
        frame();
        EXPECT_EQ(ZephraEngine::Sound::STATE_PLAYING, state());
        player.Pause();
        // Four frames make a second, long enough for a paused track to have moved on had it kept
        // playing.
        for (int i = 0; i < 4; ++i)
            frame();
        EXPECT_EQ(ZephraEngine::Sound::STATE_PAUSED, state());
        player.Play();
        frame();
        EXPECT_EQ(ZephraEngine::Sound::STATE_PLAYING, state());
        player.Stop();
        for (int i = 0; i < 4; ++i)
            frame();
        EXPECT_EQ(ZephraEngine::Sound::STATE_STOPPED, state());
        player.Play();
        frame();
        EXPECT_EQ(ZephraEngine::Sound::STATE_PLAYING, state());
    }
    // Deleting the player stops its track at once.
    frame();
    // The player left scope at the closing brace, and one frame later the track has stopped.
    EXPECT_EQ(ZephraEngine::Sound::STATE_STOPPED, state());
}

// Drawn through the GUI as the game draws it.
TEST(VideoSpritePixels, BrightHalfOnTopAndNothingOutside)
{
    GuiControlsSystem system({.width = 800, .height = 600}, true);
    ASSERT_TRUE(system.Ok());
    DataKeeper keeper;
    SpriteManager sprites;
    // Sprite2D finds the manager through this static pointer; it is cleared at the end because the
    // manager is local to this test.
    SpriteManager::instance = &sprites;
    VideoSpec spec = NumberedFrames();
    spec.content = [](std::uint32_t, YuvFrame& picture)
    {
        picture.Fill(40);
        // Rows 0 to 23 are bright luma 220, and the rest is luma 40.
        picture.FillRows(0, 24, 220);
    };
    const GeneratedVideo video = MakeTheoraVideo(spec);
    system.Gui().Resources().Folder().WriteFile("movie.ogv",
                                                std::string(video.file.begin(), video.file.end()));
    system.Gui().Resources().Folder().WriteFile(
        "doc.xml", "<layer video_file='movie.ogv' position='100 100'/>");
    std::unique_ptr<XMLNode<char>> root;
    XMLParser().ParseFile("doc.xml", root);
    ASSERT_NE(nullptr, root);
    // The layer's video_file attribute makes the sprite build a VideoPlayer, whose window serves
    // as the sprite's control.
    auto sprite = std::make_unique<Sprite2D>(root.get(), keeper);
    ASSERT_NE(nullptr, sprite->GetVideoPlayer());
    EXPECT_EQ(sprite->GetVideoPlayer()->GetWindow(), sprite->GetControl());

    system.Frame(20);
    // The sprite render updates the player, which builds the texture before the GUI draws.
    sprites.Render();
    ASSERT_NE(nullptr, sprite->GetVideoPlayer()->GetTexture());
    system.Manager().Render();
    system.Gui().Resources().Cameras().Update();
    system.Gui().Draw();
    // The sprite covers x 100..164 and y 100..148 up from the bottom of the
    // 600-row screen: rows 452..499 counted from the top.
    const auto at = [&](int x, int y) { return system.Gui().Resources().At(x, y); };
    const Pixel top = at(132, 460);
    EXPECT_GT(top.g, 200);
    EXPECT_NEAR(top.g, top.r, 8);
    EXPECT_NEAR(top.g, top.b, 8);
    // Row 492 is picture row 40, in the dark part, and luma 40 gives green 27.
    EXPECT_LT(at(132, 492).g, 40);
    EXPECT_GT(at(132, 492).g, 10);
    // Around it the cleared screen stays black.
    for (const auto& [x, y] : {std::pair{90, 460}, {170, 460}, {132, 440}, {132, 510}})
    {
        const Pixel outside = at(x, y);
        EXPECT_EQ(0, outside.r + outside.g + outside.b) << x << "," << y;
    }

    // Deleting the sprite deletes the player and its window.
    const std::size_t windows = system.Manager().GetWindows().GetList().size();
    // The player's window is removed with the sprite, so one window fewer remains.
    sprite.reset();
    EXPECT_EQ(windows - 1, system.Manager().GetWindows().GetList().size());
    // Clearing the pointer stops it from outliving the local manager.
    SpriteManager::instance = nullptr;
}

} // namespace
