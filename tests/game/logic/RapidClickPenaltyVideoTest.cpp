/*
 * Checks the video shown as a penalty for rapid clicks. SetUp writes a short penalty sound with
 * its audio catalogue entry and two four-frame Theora clips: a flat colour one, and an alpha one
 * that is opaque on its left half only. It also makes an empty parent window. The first test
 * follows the video from hidden and silent to shown with its sound after Play, and checks that
 * destroying it frees its windows. The second draws one frame and samples a pixel on each side of
 * the alpha split.
 */
#include "game/logic/RapidClickPenaltyVideo.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneServices.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/AudioListFiles.h"
#include "tests/support/video/TheoraVideoWriter.h"
#include "tools/SoundCatalogue.h"
#include "tools/VideoPlayer.h"

using namespace TestSupport;
using TheGame::RapidClickPenaltyVideo;

namespace
{

class RapidClickPenaltyVideoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Everything below uses the system's GUI resources, so SetUp stops here if the system
        // failed to start.
        ASSERT_TRUE(m_system.Ok());
        auto& folder = m_system.Gui().Gui().Resources().Folder();
        m_system.Gui().EnableSounds({});
        folder.WriteFile("data/audio/penalty.wav", TinyWav(0.5));
        // Both files are written before the catalogue is made and loaded below, so its
        // rapid_click_penalty entry can refer to penalty.wav.
        folder.WriteFile("data/audio/audio.xml",
                         "<audio><sounds><rapid_click_penalty file_name=\"penalty.wav\"/>"
                         "</sounds></audio>");
        m_sounds = std::make_unique<GameTools::SoundCatalogue>(1.0f, 1.0f, 1.0f, 1.0f);
        m_sounds->Load();

        // A flat colour; its alpha clip is opaque on the left half only.
        VideoSpec colour;
        colour.frames = 4;
        colour.content = [](std::uint32_t, YuvFrame& picture) { picture.Fill(180); };
        // Copying the colour spec keeps the frame count and size the same for both clips; only the
        // picture content is replaced.
        VideoSpec alpha = colour;
        alpha.content = [](std::uint32_t, YuvFrame& picture)
        {
            picture.Fill(16);
            // Luma 16 and 235 are the bottom and top of the studio range, so the alpha is clear
            // everywhere except columns 0 up to half the width.
            picture.FillColumns(0, picture.width / 2, 235);
        };
        WriteVideo("data/ingame_ui/video/rapid_click_penalty.ogv", colour);
        WriteVideo("data/ingame_ui/video/rapid_click_penalty_alpha.ogv", alpha);
        m_parent = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(nullptr);
    }

    void TearDown() override
    {
        // The parent is released before the catalogue goes, the reverse of the order SetUp made
        // them in.
        SceneTools::ReleaseGUIWindow(m_parent);
        m_sounds.reset();
    }

    void WriteVideo(const std::string& path, const VideoSpec& spec)
    {
        const GeneratedVideo video = MakeTheoraVideo(spec);
        m_system.Gui().Gui().Resources().Folder().WriteFile(
            path, std::string(video.file.begin(), video.file.end()));
    }

    std::int32_t SoundState() { return m_sounds->GetSoundState(RapidClickPenaltyVideo::kSound); }

    SceneTestSystem m_system;
    std::unique_ptr<GameTools::SoundCatalogue> m_sounds;
    ZephraEngine::GUIWindow* m_parent = nullptr;
};

} // namespace

TEST_F(RapidClickPenaltyVideoTest, WaitsBelowItsParentUntilPlayShowsItWithItsSound)
{
    // Counted before the video exists, so the last check can show that the video and its player
    // freed every window they took from pool 0.
    const std::size_t windowsBefore = m_system.PoolSizes()[0];
    {
        RapidClickPenaltyVideo video(m_sounds.get(), m_parent);
        ZephraEngine::GUIWindow* window = video.GetWindow();
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(m_parent, window->GetParent());
        EXPECT_EQ(-100, window->GetLayer());
        EXPECT_EQ(XY({0.0f, 0.0f}), XY(window->GetPosition()));

        GameTools::VideoPlayer& player = video.GetPlayer();
        EXPECT_EQ(window, player.GetWindow()->GetParent());
        // The player reports backslash paths even though the files were written with forward
        // slashes.
        EXPECT_EQ("data\\ingame_ui\\video\\rapid_click_penalty.ogv", player.GetFiles().colourFile);
        EXPECT_EQ("data\\ingame_ui\\video\\rapid_click_penalty_alpha.ogv",
                  player.GetFiles().alphaFile);
        EXPECT_EQ("", player.GetFiles().maskFile);
        EXPECT_EQ("", player.GetFiles().soundName);
        EXPECT_EQ(XY({1024.0f, 768.0f}), XY(player.GetWindow()->GetSize()));
        EXPECT_FALSE(video.IsPlaying());
        EXPECT_FALSE(player.IsShown());
        // No colour clip is open before Play; only after Play does the player hold an opened clip.
        EXPECT_EQ(nullptr, player.GetColourVideo());
        EXPECT_EQ(GameTools::SoundCatalogue::SOUND_STOPPED, SoundState());

        video.Play();
        EXPECT_TRUE(video.IsPlaying());
        EXPECT_TRUE(player.IsShown());
        EXPECT_TRUE(player.GetWindow()->IsVisible());
        EXPECT_EQ(GameTools::VideoPlayer::STATE_PLAYING, player.GetState());
        EXPECT_NE(nullptr, player.GetAlphaVideo());
        EXPECT_EQ(GameTools::SoundCatalogue::SOUND_PLAYING, SoundState());
    }
    // Its window and the player's went with it.
    EXPECT_EQ(windowsBefore, m_system.PoolSizes()[0]);
}

TEST_F(RapidClickPenaltyVideoTest, FrameIsDrawnThroughItsAlphaClip)
{
    RapidClickPenaltyVideo video(m_sounds.get(), m_parent);
    video.Play();
    // One system frame, then a player update, then the draw, so the frame decoded after Play is
    // what gets drawn.
    m_system.Frame();
    video.GetPlayer().Update();
    m_system.Draw();
    // The clip covers 1024 virtual units: its left half ends at x 512.
    const std::uint32_t opaque = m_system.At(200.0f, 300.0f);
    const std::uint32_t clear = m_system.At(700.0f, 300.0f);
    // Luma 180 is grey 191.
    for (const int shift : {16, 8, 0})
        EXPECT_NEAR(191, static_cast<int>(opaque >> shift & 0xFF), 12) << shift;
    // The clear side reads as zero in every byte, not only in the colour channels.
    EXPECT_EQ(0u, clear);
}
