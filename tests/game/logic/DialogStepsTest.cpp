// The frame's dialog, comment, rapid-click and full-screen video steps,
// driven through the play-command variables of a visit, and the readers of
// the video command and the bonus position.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/dsound/DirectSoundControl.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/SoundBuffer_DS8.h"
#include "engine/platform/Sound_DS8.h"
#include "game/logic/CommentBox.h"
#include "game/logic/Dialog.h"
#include "game/logic/GameLogic.h"
#include "game/logic/Inventory.h"
#include "game/logic/PlayCommandReaders.h"
#include "game/logic/RapidClickPenaltyVideo.h"
#include "game/logic/UI.h"
#include "game/logic/VideoManager.h"
#include "game/shell/Game.h"
#include "game/shell/Profile.h"
#include "quests/Diary.h"
#include "quests/GameplayProgress.h"
#include "quests/HintSystem.h"
#include "quests/QuestGraph.h"
#include "quests/RapidClickManager.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/logic/DialogStepFiles.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tests/support/logic/PixelColours.h"
#include "tests/support/video/TheoraVideoWriter.h"
#include "tools/SoundCatalogue.h"
#include "tools/VideoPlayer.h"

using TheGame::GameLogic;

namespace
{

// Runs a GameLogicHarness loaded with the dialog-step texts and locations; each harness frame
// updates the game logic of the current visit, if one has been made.
class DialogStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reads m_rapidClickComments, so a subclass must set that flag before it calls this SetUp.
        TestSupport::InstallDialogStepTexts(m_harness, m_rapidClickComments);
        TestSupport::InstallDialogStepLocations(m_harness);
        m_harness.Start();
        // The callback checks for null because frames can run before Visit makes the logic.
        m_harness.RunEachFrame(
            [this]
            {
                if (m_logic != nullptr)
                    m_logic->Update();
            });
    }

    // Makes a fresh game logic for the place and loads it; the harness must report a positive
    // count, or the test stops here.
    void Visit(const std::string& place)
    {
        m_logic = m_harness.Make(place);
        ASSERT_LT(0, m_harness.LoadFully(*m_logic));
    }
    void Frames(int count = 1, std::uint32_t milliseconds = 20)
    {
        m_harness.RunFrames(count, milliseconds);
    }
    SceneTools::SceneVariableManager& Vars()
    {
        return m_harness.Profile().GetCurrentGameplay().GetVariables();
    }
    std::string Var(const std::string& name) { return Vars().GetVar(name); }
    // Returns the catalogue group found by name, so that its fade values can be read.
    const GameTools::SoundCatalogue::Group& Group(const std::string& name) const
    {
        GameTools::SoundCatalogue& sounds = *m_harness.Game().GetSoundCatalogue();
        return *sounds.GetGroup(sounds.FindGroup(name));
    }
    // True when a message with exactly this text was logged during the current frame.
    bool Logged(const std::wstring& text) const
    {
        for (const ZephraEngine::LogMessage& line :
             ZephraEngine::MessageManager::instance->GetFrameMessages())
            if (line.text == text)
                return true;
        return false;
    }
    TheGame::CommentBox& Comments() const { return m_logic->GetUI()->GetCommentBox(); }
    std::wstring CommentText() const { return Comments().GetLabel().GetText(); }

    bool m_rapidClickComments = true;
    TestSupport::GameLogicHarness m_harness;
    std::unique_ptr<GameLogic> m_logic;
};

TEST_F(DialogStepsTest, ADialogLowersTheMusicAndItsEndSolvesItsQuest)
{
    Visit("pier");
    Vars().SetVar("_start_dialog", "chat");
    Frames();
    const TheGame::Dialog& dialog = *m_logic->GetDialog();
    EXPECT_TRUE(m_logic->IsDialogRunning());
    EXPECT_TRUE(dialog.IsActive());
    EXPECT_EQ("chat", dialog.GetName());
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_TRUE(Logged(L"Starting dialog chat"));
    // The command stays while the dialog runs; another one waits.
    EXPECT_EQ("chat", Var("_start_dialog"));
    // A modal start asked for while a dialog runs is not applied, so the running dialog stays
    // non-modal.
    Vars().SetVar("_start_dialog_modal", "chat");
    Frames(25);
    EXPECT_FALSE(dialog.IsModal());
    // After 25 frames of 20 ms (0.5 s), both music and sounds have faded down to three quarters.
    for (const char* group : {"music", "sounds"})
    {
        EXPECT_NEAR(0.75f, Group(group).fadeFactor, 0.01f) << group;
        EXPECT_EQ(0.75f, Group(group).fadeTarget) << group;
    }

    // Three phrases asked through; the fade-outs end the dialog.
    for (int frame = 0; frame < 400 && dialog.IsActive(); ++frame)
    {
        // Requests the next phrase every frame, with the loop capped at 400 frames so that a
        // dialog which never ends fails the assertion instead of hanging.
        Vars().SetVar("_show_next_dialog_phrase", "1");
        Frames();
    }
    ASSERT_FALSE(dialog.IsActive());
    Frames();
    EXPECT_FALSE(m_logic->IsDialogRunning());
    // Once the dialog is over, both start commands are cleared.
    EXPECT_EQ("", Var("_start_dialog"));
    EXPECT_EQ("", Var("_start_dialog_modal"));
    VovizUrozez::QuestGraph& quests =
        m_harness.Profile().GetCurrentGameplay().GetHintSystem()->GetQuestGraph();
    EXPECT_TRUE(quests.GetQuest("hear_chat")->IsSolved());
    // Half a second later both groups are back at full volume.
    Frames(25);
    for (const char* group : {"music", "sounds"})
        EXPECT_NEAR(1.0f, Group(group).fadeFactor, 0.01f) << group;
}

TEST_F(DialogStepsTest, AStopEndsTheDialogAndAStaleStopEndsTheNextOne)
{
    Visit("pier");
    // Not running: the stop waits.
    Vars().SetVar("_stop_dialog", "1");
    Frames();
    EXPECT_EQ("1", Var("_stop_dialog"));

    // This start picks up the waiting stop on the following frame.
    Vars().SetVar("_start_dialog_modal", "chat");
    Frames();
    const TheGame::Dialog& dialog = *m_logic->GetDialog();
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_TRUE(Logged(L"Starting modal dialog chat"));
    // The next frame stops it at once.
    Frames();
    EXPECT_EQ("", Var("_stop_dialog"));
    EXPECT_EQ("", Var("_start_dialog_modal"));
    // Waits for the dialog's fade-out, for at most 100 frames.
    for (int frame = 0; frame < 100 && m_logic->IsDialogRunning(); ++frame)
        Frames();
    EXPECT_FALSE(dialog.IsActive());
    EXPECT_FALSE(m_logic->IsDialogRunning());
    Frames(25);
    EXPECT_NEAR(1.0f, Group("music").fadeFactor, 0.01f);
}

TEST_F(DialogStepsTest, CommentsComeFromTheSceneTextsAndTheInventory)
{
    Visit("pier");
    Vars().SetVar("_show_comment", "bench");
    Frames();
    // "A bench." has eight characters, which sets the time checked below.
    EXPECT_EQ(L"A bench.", CommentText());
    EXPECT_TRUE(Comments().IsClickable());
    EXPECT_EQ("", Var("_show_comment"));
    // 3 s and 0.05 s per character, less the frame.
    EXPECT_NEAR(3.0f + 8 * 0.05f - 0.02f, Comments().GetTimeLeft(), 0.03f);

    Vars().SetVar("_show_random_comment", "gulls");
    Frames();
    // Either of the group's two texts may be picked.
    EXPECT_TRUE(CommentText() == L"Gulls." || CommentText() == L"More gulls.");
    EXPECT_EQ("", Var("_show_random_comment"));

    // A comment left pending by the inventory is shown on the next frame, and the pending text is
    // emptied.
    m_logic->GetInventory()->PendingComment() = L"Half of it.";
    Frames();
    EXPECT_EQ(L"Half of it.", CommentText());
    EXPECT_EQ(L"", m_logic->GetInventory()->PendingComment());
}

TEST_F(DialogStepsTest, FiveQuickMissesPlayThePenaltyUnlessSomethingHoldsIt)
{
    // The option is on for the visit; each table row below then sets it as that row needs.
    m_harness.Profile().GetDifficulty().hiddenObjectPenalty = true;
    Visit("dig");
    VovizUrozez::RapidClickManager& clicks = *m_logic->GetRapidClicks();
    // Each miss is followed by a 100 ms frame, so five misses span half a second.
    const auto misses = [&](int count)
    {
        for (int i = 0; i < count; ++i)
        {
            clicks.RegisterMiss();
            Frames(1, 100);
        }
    };

    struct Case
    {
        const char* name;
        bool penalty;
        bool diaryOpen;
    };
    // Neither row may play the video: the first turns the option off, and the second holds the
    // penalty back with the diary open.
    for (const Case& row : {Case{"penalty off", false, false}, Case{"diary open", true, true}})
    {
        m_harness.Profile().GetDifficulty().hiddenObjectPenalty = row.penalty;
        if (row.diaryOpen)
            m_logic->GetDiary()->Open();
        misses(5);
        EXPECT_FALSE(m_logic->GetUI()->IsPenaltyVideoPlaying()) << row.name;
        EXPECT_EQ(L"", CommentText()) << row.name;
        if (row.diaryOpen)
            m_logic->GetDiary()->Close();
        // Misses are cleared and two frames run, so the next row starts with none.
        clicks.ClearMisses();
        Frames(2);
    }

    m_harness.Profile().GetDifficulty().hiddenObjectPenalty = true;
    // Four misses are not enough; the fifth starts the video and its comment.
    misses(4);
    EXPECT_FALSE(m_logic->GetUI()->IsPenaltyVideoPlaying());
    misses(1);
    EXPECT_TRUE(m_logic->GetUI()->IsPenaltyVideoPlaying());
    EXPECT_TRUE(CommentText() == L"Calm down." || CommentText() == L"Slow down.");
    EXPECT_FALSE(Comments().IsClickable());
    // Playing the penalty empties the miss list.
    EXPECT_TRUE(clicks.GetMisses().empty());
}

// Same set-up as the base test, but with the rapid-click comment texts left out.
class DialogStepsWithoutRapidCommentsTest : public DialogStepsTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which installs the texts according to this flag.
        m_rapidClickComments = false;
        DialogStepsTest::SetUp();
    }
};

TEST_F(DialogStepsWithoutRapidCommentsTest, ThePenaltyPlaysWithoutAComment)
{
    m_harness.Profile().GetDifficulty().hiddenObjectPenalty = true;
    Visit("dig");
    VovizUrozez::RapidClickManager& clicks = *m_logic->GetRapidClicks();
    for (int i = 0; i < 5; ++i)
    {
        clicks.RegisterMiss();
        Frames(1, 100);
    }
    EXPECT_TRUE(m_logic->GetUI()->IsPenaltyVideoPlaying());
    EXPECT_EQ(L"", CommentText());
    EXPECT_FALSE(clicks.IsRapid());
    EXPECT_TRUE(clicks.GetMisses().empty());
}

TEST_F(DialogStepsTest, VideoCommandsStartAndStopTheStoryVideo)
{
    Visit("pier");
    const TheGame::VideoManager& video = *m_logic->GetVideo();
    // The file name and the empty sound name stay set for every row; only the size, the position
    // and the command change.
    Vars().SetVar("_full_screen_video_file_name", "data\\video\\clip.ogv");
    Vars().SetVar("_full_screen_video_sound_name", "");

    struct Case
    {
        const char* command;
        const char* size;
        const char* position;
        bool loop;
        bool fade;
        float height;
        float y;
    };
    // An empty size or position gives the defaults, 528 and 160. "abc" reads as a height of 0, a
    // NaN size and a non-finite position fall back to the defaults, and "restart" counts as a
    // start.
    const Case starts[] = {
        {"start", "", "", false, false, 528.0f, 160.0f},
        {"start loop fade", "300", "20", true, true, 300.0f, 20.0f},
        {"restart", "abc", "nan", false, false, 0.0f, 160.0f},
        {"start fade", "nan", "-inf", false, true, 528.0f, 160.0f},
    };
    // Each row starts the video again over the one already playing, with no stop in between.
    for (const Case& row : starts)
    {
        Vars().SetVar("_full_screen_video_size", row.size);
        Vars().SetVar("_full_screen_video_position", row.position);
        Vars().SetVar("_fullscreen_video_state", row.command);
        Frames();
        ASSERT_NE(nullptr, video.GetPlayer()) << row.command;
        EXPECT_EQ("playing", Var("_fullscreen_video_state")) << row.command;
        EXPECT_EQ(row.loop, video.GetPlayer()->GetLoop()) << row.command;
        EXPECT_EQ(row.height, video.GetHeight()) << row.command;
        EXPECT_EQ(row.y, video.GetY()) << row.command;
        // Faded in from nothing, or shown at once.
        if (row.fade)
            EXPECT_NEAR(0.04f, video.GetAlpha(), 0.001f) << row.command;
        else
            EXPECT_EQ(1.0f, video.GetAlpha()) << row.command;
    }

    // A script's "stopped" is a state, not a stop.
    Frames(30);
    // Thirty frames (0.6 s) are enough for the last fade-in to finish.
    ASSERT_EQ(1.0f, video.GetAlpha());
    Vars().SetVar("_fullscreen_video_state", "stopped");
    Frames();
    EXPECT_EQ(GameTools::VideoPlayer::STATE_PLAYING, video.GetPlayer()->GetState());
    EXPECT_EQ(1.0f, video.GetAlpha());

    // With fade the video goes over half a second; without, in the frame.
    Vars().SetVar("_fullscreen_video_state", "stop fade");
    Frames();
    // The state reads "stopped" in the same frame; one 20 ms frame at 2 per second takes alpha
    // from 1 to 0.96.
    EXPECT_EQ("stopped", Var("_fullscreen_video_state"));
    EXPECT_NEAR(0.96f, video.GetAlpha(), 0.001f);
    // Thirty more frames cover the 0.5 s fade.
    Frames(30);
    EXPECT_EQ(0.0f, video.GetAlpha());
    EXPECT_NE(GameTools::VideoPlayer::STATE_PLAYING, video.GetPlayer()->GetState());

    Vars().SetVar("_fullscreen_video_state", "start loop");
    Frames();
    // A leading space still reads as a stop word, and without fade the video ends within the
    // frame.
    Vars().SetVar("_fullscreen_video_state", " stop");
    Frames();
    EXPECT_EQ("stopped", Var("_fullscreen_video_state"));
    EXPECT_EQ(0.0f, video.GetAlpha());
    EXPECT_NE(GameTools::VideoPlayer::STATE_PLAYING, video.GetPlayer()->GetState());
}

// The video's sound track is a catalogue sound: a stop must reach the mixer's
// buffer, or a looping track would play on unseen.
TEST_F(DialogStepsTest, AStoppedVideoSilencesItsSoundTrack)
{
    Visit("pier");
    GameTools::SoundCatalogue& sounds = *m_harness.Game().GetSoundCatalogue();
    // Reports whether any catalogue entry named music/dusk has a loaded DirectSound 8 sound whose
    // secondary buffer is playing, by inspecting that buffer's state.
    const auto trackPlays = [&sounds]
    {
        bool playing = false;
        for (const auto& entry : sounds.GetEntries())
        {
            if (entry->name != "music/dusk" || entry->sound == nullptr)
                continue;
            const auto* sound = dynamic_cast<const ZephraEngine::Sound_DS8*>(entry->sound);
            compat::DirectSoundBufferState state;
            if (sound != nullptr && sound->GetBufferDS8() != nullptr &&
                compat::InspectDirectSoundBuffer(sound->GetBufferDS8()->GetSecondaryBuffer(),
                                                 state))
                playing = playing || state.playing;
        }
        return playing;
    };
    ASSERT_FALSE(trackPlays());
    // Both stop forms, with and without fade, must silence the track.
    for (const char* stop : {" stop", "stop fade"})
    {
        Vars().SetVar("_full_screen_video_file_name", "data\\video\\clip.ogv");
        Vars().SetVar("_full_screen_video_sound_name", "music/dusk");
        Vars().SetVar("_fullscreen_video_state", "start loop");
        // Twenty frames give the looped video and its track time to start.
        Frames(20);
        ASSERT_TRUE(trackPlays()) << stop;
        Vars().SetVar("_fullscreen_video_state", stop);
        // The track fades out over half a second.
        Frames(40);
        EXPECT_FALSE(trackPlays()) << stop;
    }
}

TEST_F(DialogStepsTest, AVideoThatCannotPlayReadsStoppedInItsFrame)
{
    Visit("pier");
    Vars().SetVar("_full_screen_video_file_name", "data\\video\\missing.ogv");
    Vars().SetVar("_fullscreen_video_state", "start");
    Frames();
    // A file that does not exist leaves no player, and the script sees "stopped" at once.
    EXPECT_EQ(nullptr, m_logic->GetVideo()->GetPlayer());
    EXPECT_EQ("stopped", Var("_fullscreen_video_state"));
}

TEST_F(DialogStepsTest, AnOpaqueVideoHidesTheScenesAndAFadingOneShowsThem)
{
    Visit("pier");
    const ZephraEngine::GUIWindow& scene = *m_logic->GetLocationScene()->GetSceneWindow();
    Vars().SetVar("_full_screen_video_file_name", "data\\video\\clip.ogv");
    Vars().SetVar("_fullscreen_video_state", "start");
    Frames();
    // While the video is opaque the scene window is hidden.
    EXPECT_FALSE(scene.IsOwnVisible());
    Vars().SetVar("_fullscreen_video_state", "stop fade");
    Frames(12);
    // Twelve frames of fade give 1 - 12 * 0.04 = 0.52; once alpha is below 1 the scene shows
    // again.
    EXPECT_NEAR(0.52f, m_logic->GetVideo()->GetAlpha(), 0.001f);
    EXPECT_TRUE(scene.IsOwnVisible());
    Frames(30);
    EXPECT_TRUE(scene.IsOwnVisible());
}

TEST(PlayCommandReadersTest, VideoCommandsAreWordsInTheValue)
{
    struct Case
    {
        const char* text;
        bool start, stop, loop, fade;
    };
    // "stopped" and "playing" read as no command, while "stopped fade" reads as a faded stop.
    const Case cases[] = {
        {"start", true, false, false, false},       {"start loop fade", true, false, true, true},
        {"restart", true, false, false, false},     {" stop", false, true, false, false},
        {"stop fade", false, true, false, true},    {"stopped", false, false, false, false},
        {"playing", false, false, false, false},    {"", false, false, false, false},
        {"stopped fade", false, true, false, true},
    };
    for (const Case& row : cases)
    {
        const TheGame::VideoCommand command = TheGame::ReadVideoCommand(row.text);
        EXPECT_EQ(row.start, command.start) << row.text;
        EXPECT_EQ(row.stop, command.stop) << row.text;
        EXPECT_EQ(row.loop, command.loop) << row.text;
        EXPECT_EQ(row.fade, command.fade) << row.text;
    }
}

TEST(PlayCommandReadersTest, BonusPositionsReadTwoNumbersAndZeroForTheRest)
{
    struct Case
    {
        const char* text;
        float x, y;
    };
    // Missing, unreadable or non-finite numbers read as 0, and negative ones are kept.
    const Case cases[] = {
        {"100 200", 100.0f, 200.0f}, {"12.5", 12.5f, 0.0f}, {"", 0.0f, 0.0f},
        {"nan 5", 0.0f, 5.0f},       {"7 inf", 7.0f, 0.0f}, {"abc 3", 0.0f, 3.0f},
        {"-4 -8", -4.0f, -8.0f},
    };
    for (const Case& row : cases)
    {
        const ZephraEngine::Vector2 point = TheGame::ReadBonusPosition(row.text);
        EXPECT_EQ(row.x, point.x) << row.text;
        EXPECT_EQ(row.y, point.y) << row.text;
    }
}

} // namespace

namespace
{

// A quay of the sample's pictures with nothing over it but the interface,
// and a clip of one flat grey, read back from the frame.
class DialogStepsPixelsTest : public DialogStepsTest
{
protected:
    // Adds a plain "quay" stage with a full-screen back and a 200 by 100 crate at (300, 300), and
    // writes a 40-frame, 16 by 16 Theora clip. All the files are in place before the base SetUp
    // starts the harness.
    void SetUp() override
    {
        m_harness.AddStages({TestSupport::GameLogicHarness::PlainStage(
            "quay", "data\\scenes\\common\\resources.xml")});
        m_harness.Write("data/scenes/quay/quay.xml",
                        "<scene><layers>"
                        "<back position=\"0 0\" size=\"1024 768\" shader=\"location/back\" "
                        "color=\"1 1 1 1\"/>"
                        "<crate position=\"300 300\" size=\"200 100\" shader=\"location/crate\" "
                        "color=\"1 1 1 1\"/>"
                        "</layers><maps/><scripts/></scene>");
        TestSupport::VideoSpec spec;
        spec.width = 16;
        spec.height = 16;
        spec.frames = 40;
        // Every frame is filled with 180, giving one flat grey.
        spec.content = [](std::uint32_t, TestSupport::YuvFrame& frame) { frame.Fill(180); };
        const TestSupport::GeneratedVideo video = TestSupport::MakeTheoraVideo(spec);
        m_harness.Write("data/video/grey.ogv", std::string(video.file.begin(), video.file.end()));
        m_harness.SkipMenus();
        DialogStepsTest::SetUp();
    }
};

TEST_F(DialogStepsPixelsTest, AnOpaqueVideoHidesTheSceneAndHalfFadedTheSceneShowsThrough)
{
    // Inside the video's band (y 160 to 688): the back and the crate.
    constexpr int kBackX = 600;
    // x 400 lies on the crate, which spans 300 to 500, and x 600 lies on the back beside it.
    constexpr int kCrateX = 400;
    constexpr int kY = 350;
    Visit("quay");
    Frames();
    ASSERT_EQ(TestSupport::kLocationBack, m_harness.PixelAt(kBackX, kY));
    ASSERT_EQ(TestSupport::kLocationCrate, m_harness.PixelAt(kCrateX, kY));

    const TheGame::VideoManager& video = *m_logic->GetVideo();
    Vars().SetVar("_full_screen_video_file_name", "data\\video\\grey.ogv");
    Vars().SetVar("_full_screen_video_sound_name", "");
    Vars().SetVar("_fullscreen_video_state", "start");
    // Two frames, so that the video is drawn at full alpha.
    Frames(2);
    ASSERT_EQ(1.0f, video.GetAlpha());
    // Both points show the same grey: nothing of the scene.
    const std::uint32_t grey = m_harness.PixelAt(kBackX, kY);
    EXPECT_EQ(grey, m_harness.PixelAt(kCrateX, kY));
    // The first and third bytes of the pixel match, as they do for a grey.
    EXPECT_EQ(grey & 0xFF, grey >> 16);
    // The grey differs from the back's colour by more than 20, so the scene cannot pass for it.
    EXPECT_FALSE(TestSupport::ColourNear(TestSupport::kLocationBack, grey, 20));

    // A stop without fade ends the video at once, so the next start fades in from nothing.
    Vars().SetVar("_fullscreen_video_state", "stop");
    Frames();
    Vars().SetVar("_fullscreen_video_state", "start fade");
    // Runs frames until alpha reaches one half, for at most 100 frames.
    for (int i = 0; i < 100 && video.GetAlpha() < 0.5f; ++i)
        Frames();
    const float alpha = video.GetAlpha();
    ASSERT_LT(0.4f, alpha);
    ASSERT_GT(0.6f, alpha);
    // The film's black backdrop fades with it, under the film.
    const auto behind = [alpha](std::uint32_t scene)
    { return TestSupport::Blend(0x000000, scene, alpha); };
    // The expected pixel is the grey blended at alpha over the black backdrop, which is itself
    // blended at alpha over the scene colour, within a tolerance of 3.
    EXPECT_PRED3(TestSupport::ColourNear,
                 TestSupport::Blend(grey, behind(TestSupport::kLocationBack), alpha),
                 m_harness.PixelAt(kBackX, kY), 3);
    EXPECT_PRED3(TestSupport::ColourNear,
                 TestSupport::Blend(grey, behind(TestSupport::kLocationCrate), alpha),
                 m_harness.PixelAt(kCrateX, kY), 3);
}

} // namespace
