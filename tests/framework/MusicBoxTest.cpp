/*
 * Tests MusicBox on the music fixture with 30 s tracks, so no track ends during a fade. A frame is
 * 625 ms, so a 5 s fade-out takes 8 frames and a 10 s fade-in takes 16, and every fade factor
 * lands on an exact fraction. The tests cover cross-fading between playlists with pausing or
 * stopping, switching without fades, ignored requests, and aborts caused by bad playlist files.
 */
#include "framework/MusicBox.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/Sound.h"
#include "tests/framework/MusicTestFixture.h"

using namespace GameFramework;
using namespace TestSupport;
using ZephraEngine::Sound;

namespace
{

// Frames of 0.625 s: a 5 s fade moves by exactly 1/8 a frame, a 10 s fade by 1/16.
constexpr std::uint32_t kFrame = 625;
// Tolerance for volumes, which are products of the group volume and the fade factor.
constexpr float kNoise = 0.0005f;

class MusicBoxTest : public MusicTest
{
protected:
    // Long enough to outlast every fade.
    MusicBoxTest() : MusicTest(30.0) { m_box->LoadPlaylists(); }

    // "menu" (m0 first) has faded in fully.
    void StartMenu()
    {
        m_box->Play("menu");
        // 16 frames × 0.625 s is 10 s, the full fade-in.
        for (int frame = 0; frame < 16; ++frame)
        {
            Frame(kFrame);
        }
        ASSERT_EQ(1.0f, Music("m0").fadeFactor);
    }
};

} // namespace

TEST_F(MusicBoxTest, ChangingPlaylistsFadesTheOldOutAndTheNewIn)
{
    // The first Play option pauses the old playlist instead of stopping it; the second, used
    // elsewhere, turns fades off.
    for (const bool pause : {false, true})
    {
        SCOPED_TRACE(pause ? "pause" : "stop");
        Restart();
        // Restart builds a new box but does not load playlists, so they are loaded again on each
        // pass.
        m_box->LoadPlaylists();
        StartMenu();
        auto& m0 = Music("m0");
        auto& m1 = Music("m1");
        m_box->Play("credits", {pause, false});
        EXPECT_EQ(m_box->FindPlaylist("credits"), m_box->GetCurrent());
        for (int frame = 1; frame <= 16; ++frame)
        {
            SCOPED_TRACE(frame);
            Frame(kFrame);
            // The fade-in rises by 1/16 each frame, and the volume follows it: at frame 4 the
            // volume is 0.5 × 0.25 = 0.125.
            EXPECT_EQ(frame / 16.0f, m1.fadeFactor);
            EXPECT_NEAR(kMusic * frame / 16.0f, m1.sound->GetVolume(), kNoise);
            // The fade-out drops by 1/8 each frame and is checked only while m0 is still playing,
            // before frame 8 ends it.
            if (frame < 8)
            {
                EXPECT_EQ(1.0f - frame / 8.0f, m0.fadeFactor);
                EXPECT_NEAR(kMusic * (1.0f - frame / 8.0f), m0.sound->GetVolume(), kNoise);
                EXPECT_EQ(Sound::STATE_PLAYING, m0.sound->GetState());
            }
        }
        EXPECT_EQ(pause ? Sound::STATE_PAUSED : Sound::STATE_STOPPED, m0.sound->GetState());
        EXPECT_EQ(pause ? Playlist::STATE_PAUSED : Playlist::STATE_STOPPED,
                  m_box->FindPlaylist("menu")->GetState());
        EXPECT_EQ(Sound::STATE_PLAYING, m1.sound->GetState());

        // Back to the first: its current track starts again with the 10 s fade-in,
        // a paused one from where it stood.
        const float position = m0.sound->GetPosition();
        m_box->Play("menu");
        // The playlist being left is stopped, since the default options do not pause.
        EXPECT_EQ(Playlist::STATE_STOPPED, m_box->FindPlaylist("credits")->GetState());
        for (int frame = 1; frame <= 16; ++frame)
        {
            Frame(kFrame);
            EXPECT_EQ(frame / 16.0f, m0.fadeFactor);
        }
        EXPECT_EQ(Sound::STATE_PLAYING, m0.sound->GetState());
        // The play request is carried out at the end of the first frame.
        EXPECT_EQ((pause ? position : 0.0f) + 15 * 0.625f, m0.sound->GetPosition());
        EXPECT_EQ(Sound::STATE_STOPPED, m1.sound->GetState());
    }
}

TEST_F(MusicBoxTest, WithoutFadesTheChangeIsImmediate)
{
    StartMenu();
    m_box->Play("credits", {false, true});
    Frame(kFrame);
    EXPECT_EQ(Sound::STATE_STOPPED, Music("m0").sound->GetState());
    EXPECT_EQ(1.0f, Music("m1").fadeFactor);
    EXPECT_NEAR(kMusic, Music("m1").sound->GetVolume(), kNoise);
}

TEST_F(MusicBoxTest, TheCurrentOrAnUnknownPlaylistChangesNothing)
{
    StartMenu();
    // Records when m0 last started, so the test can show it was not restarted.
    const float lastPlay = Music("m0").lastPlayTime;
    m_box->Play("menu");
    m_box->Play("nowhere");
    EXPECT_TRUE(m_services.Log().Contains(L"MusicBox: Cannot find playlist 'nowhere'!"));
    Frame(kFrame);
    EXPECT_EQ(m_box->FindPlaylist("menu"), m_box->GetCurrent());
    // The start time is unchanged, so neither request restarted the menu track.
    EXPECT_EQ(lastPlay, Music("m0").lastPlayTime);
    EXPECT_EQ(1.0f, Music("m0").fadeFactor);
}

TEST_F(MusicBoxTest, BrokenPlaylistFilesAbort)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> file;
        std::wstring message;
    };
    const Case cases[] = {
        {"missing", std::nullopt, L"playlists.xml"},
        {"empty", "", L"Incorrect 'data\\audio\\playlists.xml' file format"},
        {"malformed", "<playlists><list name=\"a\"></playlists>", L"playlists.xml"},
        {"no name", "<playlists><list name=\"a\"/><list play_mode=\"loop\"/></playlists>",
         L"MusicBox: Playlist without name in 'data\\audio\\playlists.xml'"},
        {"repeated name", "<playlists><x name=\"a\"/><y name=\"a\"/></playlists>",
         L"MusicBox: Playlist with name 'a' is already exist!"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The file is removed before every case; only the cases that have text write it again.
        std::filesystem::remove(m_services.Folder().Path() / "data/audio/playlists.xml");
        if (test.file)
        {
            m_services.WriteAudio("playlists.xml", *test.file);
        }
        // Each case uses a fresh box on the fixture's catalogue, so names loaded in an earlier
        // case cannot cause a repeated-name error.
        MusicBox box(m_catalogue.get());
        try
        {
            box.LoadPlaylists();
            ADD_FAILURE() << "no abort";
        }
        catch (const ZephraEngine::FatalError& error)
        {
            EXPECT_NE(std::wstring::npos, error.GetMessageText().find(test.message));
        }
    }
}
