/*
 * Tests the video sub-animation on a layer bound to a generated three-frame Theora clip. SetUp
 * writes the clip and its key-frame index into the GUI resource folder, and LoadVideo then builds
 * a scene with a video layer, a plain layer and one animation per video_state setting. Tests step
 * 100 ms frames through the base Frame, which updates video players after the scene. They check
 * when play completes, that pause and stop never complete and clear looping, that counted loops
 * restart the player, and how a speed multiplier and a layer without video are handled.
 */
#include "scenes/SceneVideoSubAnimation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/SubAnimationTypeTable.h"
#include "tests/scenes/SubAnimationKindTest.h"
#include "tests/support/video/TheoraVideoWriter.h"
#include "tools/VideoPlayer.h"

using namespace SceneTools;
using namespace TestSupport;
using GameTools::VideoPlayer;

namespace
{

class SceneVideoSubAnimationTest : public SubAnimationKindTest
{
protected:
    void SetUp() override
    {
        // The base SetUp asserts the offscreen system works before any file is written.
        SubAnimationKindTest::SetUp();
        // Three frames at ten a second: 0.3 s.
        VideoSpec spec;
        spec.frames = 3;
        const GeneratedVideo video = MakeTheoraVideo(spec);
        Write("videos/clip.ogv", video.file);
        // The key-frame index is written alongside the clip, from the key frames the generator
        // reports.
        Write("videos/clip.vkf", MakeVideoIndex(video.keyFrames));
    }

    void Write(const std::string& file, const Bytes& bytes)
    {
        m_system.Gui().Gui().Resources().Folder().WriteFile(
            file, std::string(bytes.begin(), bytes.end()));
    }

    void LoadVideo()
    {
        // The layer path uses a backslash separator. "pic" has no video and serves for the abort
        // check.
        Load(SceneXml()
                 .Layer("clip", {{"video_file", "videos\\clip.ogv"}, {"size", "64 48"}})
                 .Layer("pic")
                 .Animation("play", {{"video", {{"video_state", "play"}}}})
                 .Animation("loop", {{"video", {{"video_state", "play"}, {"loop", "1"}}}})
                 .Animation("twice",
                            {{"video", {{"video_state", "play"}, {"loop", "1"}, {"count", "2"}}}})
                 .Animation("pause", {{"video", {{"video_state", "pause"}}}})
                 .Animation("stop", {{"video", {{"video_state", "stop"}}}})
                 .Animation("fast", {{"video", {{"speed_multiplier", "2.5"}}}}));
    }

    // Dereferences the player unchecked, so it is only used for "clip".
    VideoPlayer& Player() { return *Sprite("clip").GetVideoPlayer(); }
    bool Playing() { return SubAnimationKindTest::Playing("clip", SUB_ANIMATION_VIDEO); }
    bool Complete() { return SubAnimationKindTest::Complete("clip", SUB_ANIMATION_VIDEO); }
};

TEST_F(SceneVideoSubAnimationTest, PlayCompletesTheFrameAfterThePlayerStops)
{
    LoadVideo();
    m_player->PlayAnimationOnLayer("play", "clip");
    EXPECT_TRUE(Playing());
    EXPECT_EQ(VideoPlayer::STATE_PLAYING, Player().GetState());
    int stoppedAt = -1;
    int completeAt = -1;
    // At 100 ms per frame the 0.3 s clip stops within a few frames; 20 frames (2 s) bounds the
    // wait.
    for (int frame = 1; frame <= 20 && completeAt < 0; ++frame)
    {
        Frame(100);
        if (Complete())
            completeAt = frame;
        if (stoppedAt < 0 && Player().GetState() == VideoPlayer::STATE_STOPPED)
            stoppedAt = frame;
    }
    ASSERT_GT(stoppedAt, 0);
    // The scene sees the stop in the next frame and reports it in the one
    // after.
    EXPECT_EQ(stoppedAt + 2, completeAt);
    // Completion is reported for one frame only.
    Frame(100);
    EXPECT_FALSE(Complete());
    EXPECT_FALSE(Playing());
}

TEST_F(SceneVideoSubAnimationTest, PauseAndStopNeverComplete)
{
    for (const std::string state : {"pause", "stop"})
    {
        SCOPED_TRACE(state);
        LoadVideo();
        m_player->PlayAnimationOnLayer("loop", "clip");
        EXPECT_TRUE(Player().GetLoop());
        Frame(100);
        m_player->PlayAnimationOnLayer(state, "clip");
        EXPECT_FALSE(Playing());
        EXPECT_EQ(state == "pause" ? VideoPlayer::STATE_PAUSED : VideoPlayer::STATE_STOPPED,
                  Player().GetState());
        // No "loop" turns the player's loop off.
        EXPECT_FALSE(Player().GetLoop());
        // Five more frames with no completion.
        for (int frame = 0; frame < 5; ++frame)
        {
            Frame(100);
            EXPECT_FALSE(Complete());
        }
    }
}

TEST_F(SceneVideoSubAnimationTest, CountedLoopRestartsThePlayer)
{
    LoadVideo();
    m_player->PlayAnimationOnLayer("twice", "clip");
    // "twice" has loop and count set, yet the player's own loop stays off: the kind repeats by
    // restarting it.
    EXPECT_FALSE(Player().GetLoop());
    std::vector<int> states;
    int completeAt = -1;
    for (int frame = 1; frame <= 40 && completeAt < 0; ++frame)
    {
        Frame(100);
        if (Complete())
            completeAt = frame;
        states.push_back(Player().GetState());
    }
    ASSERT_GT(completeAt, 0);
    // Both counted plays must be recorded as done.
    EXPECT_EQ(2u, Slot<SceneVideoSubAnimation>("clip", SUB_ANIMATION_VIDEO).GetRepeat().GetDone());
    // Stopped once in the middle (then restarted) and once at the end.
    int stops = 0;
    for (std::size_t i = 0; i < states.size(); ++i)
        stops += states[i] == VideoPlayer::STATE_STOPPED &&
                 (i == 0 || states[i - 1] != VideoPlayer::STATE_STOPPED);
    EXPECT_EQ(2, stops);
    EXPECT_EQ(VideoPlayer::STATE_STOPPED, Player().GetState());
}

TEST_F(SceneVideoSubAnimationTest, SpeedMultiplierAndLayersWithoutVideo)
{
    LoadVideo();
    m_player->PlayAnimationOnLayer("fast", "clip");
    // The multiplier reaches the player as soon as the animation is played.
    EXPECT_FLOAT_EQ(2.5f, Player().GetSpeed());
    // Not started: the kind follows the player.
    EXPECT_FALSE(Playing());
    EXPECT_EQ(
        L"SceneVideoSubAnimation::Change: Layer is not a video layer.",
        SceneTestSystem::AbortMessage([&] { m_player->PlayAnimationOnLayer("play", "pic"); }));
}

} // namespace
