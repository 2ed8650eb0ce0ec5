/*
 * Drives a VideoManager through its fixture. SetUp writes a short WAV and an audio list into the
 * test folder and loads them into a SoundCatalogue. It also writes two generated Theora clips of
 * 30 and 4 frames and builds the manager under an empty parent window. Each test starts, updates,
 * stops, saves or restores a video, then checks the player, its window, the backdrop, the alpha
 * and the sound track's state. The Update helper runs the engine frame, then the sound manager's
 * queued requests, then the manager. Saved records go to disk through the engine's file manager
 * and are read back as raw bytes, so they can be compared with the layout MakeFvs builds.
 */
#include "game/logic/VideoManager.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/SoundManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/logic/VideoManagerState.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/AudioListFiles.h"
#include "tests/support/logic/VideoStateFiles.h"
#include "tests/support/video/TheoraVideoWriter.h"
#include "tools/SoundCatalogue.h"
#include "tools/VideoFile.h"
#include "tools/VideoPlayer.h"

using namespace TestSupport;
using GameTools::SoundCatalogue;
using GameTools::VideoPlayer;
using TheGame::VideoManager;
using TheGame::VideoManagerState;

namespace
{

// kClip and kShortClip spell with backslashes the same files SetUp writes with forward slashes, so
// the tests rely on both spellings reaching one file.
constexpr const char* kClip = "data\\video\\story.ogv";
constexpr const char* kShortClip = "data\\video\\short.ogv";
// The sound name given to every Start; the catalogue answers GetSoundState for it once the audio
// list from SetUp is loaded.
constexpr const char* kTrack = "sounds/story";

class VideoManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        auto& folder = m_system.Gui().Gui().Resources().Folder();
        m_system.Gui().EnableSounds({});
        folder.WriteFile("data/audio/story.wav", TinyWav(0.5));
        folder.WriteFile("data/audio/audio.xml",
                         "<audio><sounds><story file_name=\"story.wav\"/></sounds></audio>");
        m_sounds = std::make_unique<SoundCatalogue>(1.0f, 1.0f, 1.0f, 1.0f);
        // Load runs only after both audio files are written, so the story entry is there to be
        // loaded.
        m_sounds->Load();
        // Three seconds, and four tenths of one.
        WriteVideo("data/video/story.ogv", 30);
        WriteVideo("data/video/short.ogv", 4);
        // The manager keeps this parent and the catalogue pointer, so both must outlive it.
        m_parent = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(nullptr);
        m_manager = std::make_unique<VideoManager>(m_sounds.get(), m_parent);
    }

    void TearDown() override
    {
        // The manager goes first because it was built with the parent window and the catalogue
        // pointer; the window is then released before the catalogue.
        m_manager.reset();
        SceneTools::ReleaseGUIWindow(m_parent);
        m_sounds.reset();
    }

    void WriteVideo(const std::string& path, std::uint32_t frames)
    {
        VideoSpec spec;
        spec.frames = frames;
        const GeneratedVideo video = MakeTheoraVideo(spec);
        m_system.Gui().Gui().Resources().Folder().WriteFile(
            path, std::string(video.file.begin(), video.file.end()));
    }

    // One engine frame with its sound requests, then the manager's update.
    void Update(std::uint32_t milliseconds = 20)
    {
        m_system.Frame(milliseconds);
        ZephraEngine::SoundManager::instance->Update(true);
        m_manager->Update();
        m_system.EndFrame();
    }
    void Start(const char* file, VideoManager::Options options)
    {
        m_manager->Start(file, kTrack, options);
    }
    // After the sound manager has run the frame's requests.
    std::int32_t TrackState()
    {
        // Runs pending sound requests first, so a Start or Stop made since the last Update already
        // shows in the returned state.
        ZephraEngine::SoundManager::instance->Update(true);
        return m_sounds->GetSoundState(kTrack);
    }
    VideoPlayer& Player() const { return *m_manager->GetPlayer(); }
    // Counts only error-level messages of the current frame; callers clear the frame's messages
    // first so that earlier errors are not counted.
    std::size_t Errors() const
    {
        std::size_t count = 0;
        for (const auto& line : ZephraEngine::MessageManager::instance->GetFrameMessages())
            count += line.level == ZephraEngine::MESSAGE_ERROR ? 1 : 0;
        return count;
    }

    std::string SaveBytes(const VideoManagerState& record)
    {
        // Writes through the engine's disk file under its base folder, then reads back with
        // std::ifstream from the test folder's path, so both must name one directory.
        const std::wstring path =
            ZephraEngine::FileManager::instance->GetBaseFolder() + L"\\record.fvs";
        std::unique_ptr<ZephraEngine::FileBinary> stream =
            ZephraEngine::FileManager::instance->OpenDiskFile(true, path, 0x10000);
        record.Save(*stream);
        // Close comes before the read so the buffered bytes reach the file before the ifstream
        // opens it.
        stream->Close();
        std::ifstream file(m_system.Gui().Gui().Resources().Folder().Path() / "record.fvs",
                           std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // bytes is taken by value so its buffer is writable for the non-const pointer FileBinary
    // takes, and it lives until Load returns.
    static void LoadBytes(VideoManagerState& record, std::string bytes)
    {
        ZephraEngine::FileBinary stream("record", 0, static_cast<std::uint32_t>(bytes.size()),
                                        reinterpret_cast<std::uint8_t*>(bytes.data()), false,
                                        nullptr, 0, 0);
        record.Load(stream);
    }

    SceneTestSystem m_system;
    std::unique_ptr<SoundCatalogue> m_sounds;
    ZephraEngine::GUIWindow* m_parent = nullptr;
    std::unique_ptr<VideoManager> m_manager;
    SceneTools::SceneVariableManager m_variables;
};

// The values an untouched VideoManagerState holds; tests use them to show that a refused save or a
// failed load left nothing behind. 528 and 160 are also the height and y that Start falls back to.
void ExpectDefaults(const VideoManagerState& record)
{
    EXPECT_FALSE(record.fadingIn);
    EXPECT_FALSE(record.spareFlag);
    EXPECT_EQ(0u, record.stoppedFrames);
    EXPECT_EQ("", record.stateText);
    EXPECT_EQ("", record.videoFile);
    EXPECT_EQ("", record.soundName);
    EXPECT_EQ(528.0f, record.height);
    EXPECT_EQ(160.0f, record.y);
    EXPECT_EQ(0, record.player.state);
}

} // namespace

TEST_F(VideoManagerTest, StartShowsTheVideoAcrossTheScreenAtLayerTen)
{
    // Options read here as fade, loop, y, height: {true, true, 100, 400} gives a fading, looping
    // video at y 100, 400 high, spanning the full 1024 width.
    Start(kClip, {true, true, 100.0f, 400.0f});
    ASSERT_NE(nullptr, m_manager->GetPlayer());
    EXPECT_EQ(kClip, Player().GetFiles().colourFile);
    EXPECT_EQ("", Player().GetFiles().alphaFile);
    EXPECT_EQ("", Player().GetFiles().maskFile);
    EXPECT_EQ(kTrack, Player().GetFiles().soundName);
    ZephraEngine::GUIWindow& window = *Player().GetWindow();
    EXPECT_EQ(m_parent, window.GetParent());
    EXPECT_EQ(10, window.GetLayer());
    EXPECT_EQ(0.0f, window.GetPosition().x);
    EXPECT_EQ(100.0f, window.GetPosition().y);
    EXPECT_EQ(1024.0f, window.GetSize().x);
    EXPECT_EQ(400.0f, window.GetSize().y);
    EXPECT_TRUE(Player().IsShown());
    EXPECT_TRUE(Player().GetLoop());
    EXPECT_EQ(VideoPlayer::STATE_PLAYING, Player().GetState());
    EXPECT_EQ(SoundCatalogue::SOUND_PLAYING, TrackState());
    EXPECT_TRUE(m_manager->IsFadingIn());
    EXPECT_EQ(0u, m_manager->GetStoppedFrames());

    // Behind it, black over the whole screen, as opaque as the video.
    const ZephraEngine::GUIWindow* backdrop = m_manager->GetBackdrop();
    ASSERT_NE(nullptr, backdrop);
    EXPECT_EQ(m_parent, backdrop->GetParent());
    EXPECT_EQ(VideoManager::kVideoLayer - 1, backdrop->GetLayer());
    EXPECT_EQ(0.0f, backdrop->GetPosition().x);
    EXPECT_EQ(0.0f, backdrop->GetPosition().y);
    EXPECT_EQ(1024.0f, backdrop->GetSize().x);
    EXPECT_EQ(768.0f, backdrop->GetSize().y);

    // At 60 frames a second the fade takes 30 updates.
    EXPECT_EQ(0.0f, m_manager->GetAlpha());
    // Frame lengths alternate 17, 16, 17 ms: lround((f+1)*50/3) - lround(f*50/3) gives 17 - 0, 33
    // - 17, 50 - 33. Thirty updates therefore add up to exactly 500 ms, and the alpha only reaches
    // 1 after the last.
    for (int frame = 0; frame < 30; ++frame)
    {
        EXPECT_GT(1.0f - 0.0001f, m_manager->GetAlpha()) << frame;
        // The backdrop's own alpha follows the manager's alpha on every frame of the fade.
        EXPECT_EQ(m_manager->GetAlpha(), backdrop->GetOwnAlpha()) << frame;
        Update(static_cast<std::uint32_t>(std::lround((frame + 1) * 50.0 / 3.0) -
                                          std::lround(frame * 50.0 / 3.0)));
    }
    EXPECT_NEAR(1.0f, m_manager->GetAlpha(), 0.0001f);

    // Without fade it shows at once; a size that is no number takes the
    // default.
    Start(kClip, {false, false, NAN, INFINITY});
    // Without fade the alpha is 1 straight away, and NAN and INFINITY for y and height fall back
    // to 160 and 528.
    EXPECT_EQ(1.0f, m_manager->GetAlpha());
    EXPECT_FALSE(Player().GetLoop());
    EXPECT_EQ(160.0f, Player().GetWindow()->GetPosition().y);
    EXPECT_EQ(528.0f, Player().GetWindow()->GetSize().y);
}

TEST_F(VideoManagerTest, AFinishedVideoDisappearsOnTheSecondUpdateAfterItStopped)
{
    // The 4-frame clip stops after a few 100 ms updates; the loop is capped at 100 so a clip that
    // never stops fails instead of hanging.
    Start(kShortClip, {});
    int updates = 0;
    while (Player().GetState() == VideoPlayer::STATE_PLAYING && updates < 100)
    {
        Update(100);
        ++updates;
    }
    ASSERT_EQ(VideoPlayer::STATE_STOPPED, Player().GetState());
    // The update that first sees the stop counts 1 and keeps the video opaque; the next counts 2
    // and hides both it and the backdrop.
    EXPECT_EQ(1u, m_manager->GetStoppedFrames());
    EXPECT_EQ(1.0f, m_manager->GetAlpha());
    EXPECT_EQ(1.0f, m_manager->GetBackdrop()->GetOwnAlpha());
    Update(100);
    EXPECT_EQ(2u, m_manager->GetStoppedFrames());
    EXPECT_EQ(0.0f, m_manager->GetAlpha());
    EXPECT_EQ(0.0f, m_manager->GetBackdrop()->GetOwnAlpha());
    EXPECT_FALSE(m_manager->IsFadingIn());
}

TEST_F(VideoManagerTest, StopSilencesTheTrackAtOnceOrAtTheEndOfTheFade)
{
    Start(kClip, {true, false, 160.0f, 528.0f});
    Update();
    // Stop(false) ends everything in the one call: alpha 0, fade flag cleared, player and track
    // stopped.
    m_manager->Stop(false);
    EXPECT_EQ(0.0f, m_manager->GetAlpha());
    EXPECT_FALSE(m_manager->IsFadingIn());
    EXPECT_EQ(VideoPlayer::STATE_STOPPED, Player().GetState());
    EXPECT_EQ(SoundCatalogue::SOUND_STOPPED, TrackState());

    // A looping video fades out and then stops, its track with it.
    Start(kClip, {true, false, 160.0f, 528.0f});
    Update();
    // Stop(true) fades instead. After 24 updates of 20 ms the video is still visible and playing;
    // two more reach alpha 0 and stop the player and the track together.
    m_manager->Stop(true);
    for (int frame = 0; frame < 24; ++frame)
        Update();
    EXPECT_LT(0.0f, m_manager->GetAlpha());
    EXPECT_EQ(VideoPlayer::STATE_PLAYING, Player().GetState());
    EXPECT_EQ(SoundCatalogue::SOUND_PLAYING, TrackState());
    Update();
    Update();
    EXPECT_EQ(0.0f, m_manager->GetAlpha());
    EXPECT_NE(VideoPlayer::STATE_PLAYING, Player().GetState());
    EXPECT_EQ(SoundCatalogue::SOUND_STOPPED, TrackState());

    // Nothing to stop without a video.
    VideoManager empty(m_sounds.get(), m_parent);
    empty.Stop(false);
    empty.Update();
    EXPECT_EQ(nullptr, empty.GetPlayer());
}

TEST_F(VideoManagerTest, OnlyAPlayingStateIsSaved)
{
    Start(kClip, {true, true, 100.0f, 400.0f});
    // Ten updates of 50 ms put the colour stream about half a second in, which the loop below
    // checks with a tolerance of 0.11.
    for (int frame = 0; frame < 10; ++frame)
        Update(50);
    struct Case
    {
        const char* value; // null: no variable
        bool saved;
    };
    // SaveState fills the record only when the state variable is exactly "playing". A trailing
    // space, another case, another word, an empty value or no variable all leave every default.
    // GetStateText still reports the text read, or empty when there is none.
    const Case cases[] = {
        {"playing", true},  {"playing ", false}, {"Playing", false},
        {"stopped", false}, {"", false},         {nullptr, false},
    };
    for (const Case& expected : cases)
    {
        SCOPED_TRACE(expected.value != nullptr ? expected.value : "(none)");
        SceneTools::SceneVariableManager variables;
        if (expected.value != nullptr)
            variables.SetVar(VideoManager::kStateVariable, expected.value);
        VideoManagerState record;
        m_manager->SaveState(variables, record);
        EXPECT_EQ(expected.value != nullptr ? expected.value : "", m_manager->GetStateText());
        if (!expected.saved)
        {
            ExpectDefaults(record);
            continue;
        }
        EXPECT_TRUE(record.fadingIn);
        EXPECT_FALSE(record.spareFlag);
        EXPECT_EQ(0u, record.stoppedFrames);
        EXPECT_EQ("playing", record.stateText);
        EXPECT_EQ(kClip, record.videoFile);
        EXPECT_EQ(kTrack, record.soundName);
        EXPECT_EQ(400.0f, record.height);
        EXPECT_EQ(100.0f, record.y);
        EXPECT_EQ(VideoPlayer::STATE_PLAYING, record.player.state);
        EXPECT_TRUE(record.player.hasColour);
        EXPECT_FALSE(record.player.hasAlpha);
        EXPECT_TRUE(record.player.loop);
        EXPECT_NEAR(0.5, record.player.colourTime, 0.11);
    }
}

TEST_F(VideoManagerTest, RecordBytesFollowTheFileLayout)
{
    // The same content is built twice, once as the support layout FvsRecord and once as a
    // VideoManagerState; Save must write byte for byte what MakeFvs builds.
    FvsRecord raw;
    raw.fadingIn = 1;
    raw.stoppedFrames = 0x01020304;
    raw.stateText = "playing";
    raw.videoFile = kClip;
    raw.soundName = kTrack;
    raw.height = 300.5f;
    raw.y = -2.0f;
    raw.loop = 1;
    raw.speed = 1.0f;
    raw.colourTime = 1.25;
    raw.hasColour = 1;
    raw.playerState = 3;

    VideoManagerState record;
    record.fadingIn = true;
    record.stoppedFrames = 0x01020304;
    record.stateText = "playing";
    record.videoFile = kClip;
    record.soundName = kTrack;
    record.height = 300.5f;
    record.y = -2.0f;
    record.player.loop = true;
    record.player.speed = 1.0f;
    record.player.colourTime = 1.25;
    record.player.hasColour = true;
    record.player.state = 3;
    // Each string takes its length plus two bytes: "playing" 7 + 2 = 9, the clip path 20 + 2 = 22,
    // the track 12 + 2 = 14, for 95 bytes in all.
    const std::string bytes = SaveBytes(record);
    EXPECT_EQ(MakeFvs(raw), bytes);
    // 2 flags, the count, 3 strings, 2 sizes and the player's 36 bytes.
    EXPECT_EQ(2u + 4 + 9 + 22 + 14 + 8 + 36, bytes.size());
    // A default record must likewise match a default FvsRecord.
    EXPECT_EQ(MakeFvs(FvsRecord{}), SaveBytes(VideoManagerState{}));

    VideoManagerState read;
    // Reading the saved bytes back restores the values, including the 0x01020304 count and the
    // negative y.
    LoadBytes(read, bytes);
    EXPECT_TRUE(read.fadingIn);
    EXPECT_EQ(0x01020304u, read.stoppedFrames);
    EXPECT_EQ(kClip, read.videoFile);
    EXPECT_EQ(300.5f, read.height);
    EXPECT_EQ(-2.0f, read.y);
    EXPECT_EQ(1.25, read.player.colourTime);
    EXPECT_EQ(3, read.player.state);
}

TEST_F(VideoManagerTest, DamagedRecordsKeepEveryDefault)
{
    FvsRecord raw;
    raw.stateText = "playing";
    raw.videoFile = kClip;
    raw.playerState = 3;
    const std::string whole = MakeFvs(raw);
    // FvsFieldEnds gives the offset where each of the 18 fields ends, the last being the whole
    // length. Cutting the record after each of the first 17 fields, plus one record whose state
    // text count of 250 runs past the data, makes 18 damaged inputs.
    const std::vector<std::size_t> ends = FvsFieldEnds(raw);
    ASSERT_EQ(18u, ends.size());
    ASSERT_EQ(whole.size(), ends.back());
    std::vector<std::string> damaged;
    for (std::size_t i = 0; i + 1 < ends.size(); ++i)
        damaged.push_back(whole.substr(0, ends[i]));
    FvsRecord pastEnd = raw;
    pastEnd.stateTextCount = 250;
    damaged.push_back(MakeFvs(pastEnd));
    for (const std::string& bytes : damaged)
    {
        SCOPED_TRACE(bytes.size());
        VideoManagerState record;
        EXPECT_THROW(LoadBytes(record, bytes), ZephraEngine::FileError);
        // Every damaged input must throw FileError and leave all defaults, so even fields read
        // before the damage stay unset.
        ExpectDefaults(record);
    }

    // Readable oddities: a count of 0 is an empty text, flag bytes other
    // than 0 are set, sizes that are no numbers take their defaults.
    FvsRecord odd = raw;
    odd.stateText = "";
    odd.stateTextCount = 0;
    odd.fadingIn = 2;
    odd.spareFlag = 0xFF;
    odd.loop = 7;
    odd.height = NAN;
    // A NAN height and a -INFINITY y come back as 528 and 160, the same defaults Start uses.
    odd.y = -INFINITY;
    VideoManagerState record;
    LoadBytes(record, MakeFvs(odd));
    EXPECT_EQ("", record.stateText);
    EXPECT_EQ(kClip, record.videoFile);
    EXPECT_TRUE(record.fadingIn);
    EXPECT_TRUE(record.spareFlag);
    EXPECT_TRUE(record.player.loop);
    EXPECT_EQ(528.0f, record.height);
    EXPECT_EQ(160.0f, record.y);
}

TEST_F(VideoManagerTest, APlayingRecordRestoresOpaqueWithoutLoopingWhereItWas)
{
    Start(kClip, {true, true, 100.0f, 400.0f});
    // 24 updates of 50 ms run 1.2 s of video; requiring a saved time above 0.8 s shows the clock
    // really advanced before saving.
    for (int frame = 0; frame < 24; ++frame)
        Update(50);
    m_variables.SetVar(VideoManager::kStateVariable, "playing");
    VideoManagerState record;
    m_manager->SaveState(m_variables, record);
    const double savedTime = record.player.colourTime;
    ASSERT_LT(0.8, savedTime);
    // Destroying the manager stops its track, so the restore below has to start it again.
    m_manager.reset();
    EXPECT_EQ(SoundCatalogue::SOUND_STOPPED, TrackState());

    VideoManagerState read;
    LoadBytes(read, SaveBytes(record));
    SceneTools::SceneVariableManager variables;
    m_manager = std::make_unique<VideoManager>(m_sounds.get(), m_parent);
    // LoadState writes "playing" back into the given variables and rebuilds the player from the
    // record. The player is opaque at once, not looping although the record looped, at the saved y
    // and height, with its track playing and the fading flag carried over.
    m_manager->LoadState(read, variables);
    EXPECT_EQ("playing", variables.GetVar(VideoManager::kStateVariable));
    EXPECT_EQ("playing", m_manager->GetStateText());
    ASSERT_NE(nullptr, m_manager->GetPlayer());
    EXPECT_EQ(1.0f, m_manager->GetAlpha());
    EXPECT_FALSE(Player().GetLoop());
    EXPECT_TRUE(Player().IsShown());
    EXPECT_EQ(10, Player().GetWindow()->GetLayer());
    EXPECT_EQ(100.0f, Player().GetWindow()->GetPosition().y);
    EXPECT_EQ(400.0f, Player().GetWindow()->GetSize().y);
    EXPECT_EQ(VideoPlayer::STATE_PLAYING, Player().GetState());
    EXPECT_EQ(SoundCatalogue::SOUND_PLAYING, TrackState());
    EXPECT_TRUE(m_manager->IsFadingIn());
    // Within the frames the seek decodes on to.
    EXPECT_NEAR(savedTime, Player().GetColourVideo()->GetCurrentTime(), 0.25);

    // Another state text changes nothing.
    SceneTools::SceneVariableManager untouched;
    // A record whose state text is not exactly "playing" makes no player and never sets the state
    // variable.
    VideoManager other(m_sounds.get(), m_parent);
    for (const char* text : {"", "stopped", "playing "})
    {
        read.stateText = text;
        other.LoadState(read, untouched);
        EXPECT_EQ(nullptr, other.GetPlayer()) << text;
    }
    EXPECT_EQ("", untouched.GetVar(VideoManager::kStateVariable));
}

TEST_F(VideoManagerTest, ARefusedOrMissingVideoLogsOneErrorAndMakesNoPlayer)
{
    // Whether a name climbs out with .., names a missing file, is an absolute path or is empty,
    // LoadState and Start must each log exactly one error and make no player. Update in between
    // must cope with having no player.
    for (const char* file : {"..\\..\\x.ogv", "data\\video\\missing.ogv", "/etc/passwd", ""})
    {
        SCOPED_TRACE(file);
        VideoManagerState record;
        record.stateText = "playing";
        record.videoFile = file;
        record.player.state = VideoPlayer::STATE_PLAYING;
        // Messages are cleared before each attempt, so Errors counts only what that call logged.
        ZephraEngine::MessageManager::instance->ClearFrameMessages();
        SceneTools::SceneVariableManager variables;
        m_manager->LoadState(record, variables);
        EXPECT_EQ(nullptr, m_manager->GetPlayer());
        EXPECT_EQ(1u, Errors());
        m_manager->Update();

        ZephraEngine::MessageManager::instance->ClearFrameMessages();
        Start(file, {});
        EXPECT_EQ(nullptr, m_manager->GetPlayer());
        EXPECT_EQ(1u, Errors());
    }
}

TEST_F(VideoManagerTest, AVideoThatEndedAsTheVisitWasLeftComesBackHidden)
{
    // A record saved after its video stopped restores a player that stays hidden: alpha 0, not
    // fading, not playing and with its track stopped, even though fadingIn was saved true.
    VideoManagerState record;
    record.stateText = "playing";
    record.videoFile = kShortClip;
    record.fadingIn = true;
    record.player.hasColour = true;
    record.player.speed = 1.0f;
    record.player.state = VideoPlayer::STATE_STOPPED;
    m_manager->LoadState(record, m_variables);
    ASSERT_NE(nullptr, m_manager->GetPlayer());
    EXPECT_EQ(0.0f, m_manager->GetAlpha());
    EXPECT_FALSE(m_manager->IsFadingIn());
    EXPECT_NE(VideoPlayer::STATE_PLAYING, Player().GetState());
    EXPECT_EQ(SoundCatalogue::SOUND_STOPPED, TrackState());
}
