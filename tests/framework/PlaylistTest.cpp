/*
 * Tests Playlist parsing and playback on the fixture's 0.5 s tracks. Run starts a playlist through
 * the box with fades off. After the start and after each frame, it records a track start whenever
 * a music sound's last play time changes or a silence track becomes current. The tests check the
 * order and timing of those starts for the loop, once, shuffle and silence modes, and for an empty
 * playlist.
 */
#include "framework/Playlist.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/framework/MusicTestFixture.h"

using namespace GameFramework;
using namespace TestSupport;

namespace
{

class PlaylistTest : public MusicTest
{
protected:
    // Loads the fixture's playlists: menu, intro, credits, pauses, single, empty and gaps.
    PlaylistTest() { m_box->LoadPlaylists(); }

    struct Start
    {
        std::uint32_t track;
        // Main-timer seconds of the frame it began in.
        float time;
        // The defaulted comparison lets whole vectors of starts be compared in one check.
        bool operator==(const Start&) const = default;
    };

    // Plays the playlist and records every track it starts over the frames,
    // including the first: a music track when its sound is started, a silence
    // when it becomes current.
    std::vector<Start> Run(const std::string& name, int frames, std::uint32_t milliseconds = 125)
    {
        Playlist& playlist = *m_box->FindPlaylist(name);
        std::vector<Start> starts;
        // Snapshot taken before Play, so a start during the first request is recorded too.
        std::vector<float> lastPlay = LastPlayTimes();
        std::uint32_t current = playlist.GetCurrentTrack();
        const auto record = [&]
        {
            const std::vector<float> now = LastPlayTimes();
            // A silence starts no sound, so it is detected by the current track changing to a
            // silence track.
            const bool silenceBegan =
                playlist.GetCurrentTrack() != current &&
                playlist.GetTracks()[playlist.GetCurrentTrack()].kind == Playlist::TRACK_SILENCE;
            if (now != lastPlay || silenceBegan)
            {
                starts.push_back({playlist.GetCurrentTrack(), m_services.Timers().GetTime()});
            }
            lastPlay = now;
            current = playlist.GetCurrentTrack();
        };
        // With fades off, each track starts at a frame boundary.
        m_box->Play(name, {false, true});
        record();
        for (int frame = 0; frame < frames; ++frame)
        {
            Frame(milliseconds);
            record();
        }
        return starts;
    }

    std::vector<float> LastPlayTimes()
    {
        std::vector<float> times;
        for (const char* name : {"m0", "m1", "m2"})
        {
            // A sound never played reads as -1, so its first start is always a change, even at
            // time 0.
            times.push_back(Music(name).played ? Music(name).lastPlayTime : -1.0f);
        }
        return times;
    }

    // The first count tracks started (fewer when fewer started).
    static std::vector<std::uint32_t> Tracks(const std::vector<Start>& starts, std::size_t count)
    {
        std::vector<std::uint32_t> tracks;
        // Stops at whichever ends first, the recorded starts or the count.
        for (std::size_t i = 0; i < starts.size() && i < count; ++i)
        {
            tracks.push_back(starts[i].track);
        }
        return tracks;
    }
};

} // namespace

TEST_F(PlaylistTest, ReadsModesSilencesAndTracks)
{
    struct Expected
    {
        const char* name;
        std::int32_t mode;
        float silence;
        std::vector<std::string> tracks; // "" for a silence
    };
    const Expected expected[] = {
        {"menu", Playlist::PLAY_MODE_LOOP, 0.0f, {"m0", "m1", "m2"}},
        {"intro", Playlist::PLAY_MODE_LOOP, 2.0f, {"m0", "m1", "m2"}},
        {"credits", Playlist::PLAY_MODE_ONCE, 0.0f, {"m1", "m2"}},
        {"pauses", Playlist::PLAY_MODE_LOOP, 0.0f, {"m0", "", "m1"}},
        {"single", Playlist::PLAY_MODE_SHUFFLE, 0.0f, {"m0"}},
        {"empty", Playlist::PLAY_MODE_LOOP, 0.0f, {}},
        // The track without music is left out, with a log line.
        {"gaps", Playlist::PLAY_MODE_LOOP, 0.0f, {"missing", "m2"}},
    };
    // The "gaps" playlist keeps its uncatalogued track "missing" but drops the track with no music
    // attribute.
    for (const Expected& test : expected)
    {
        SCOPED_TRACE(test.name);
        const Playlist& playlist = *m_box->FindPlaylist(test.name);
        EXPECT_EQ(test.name, playlist.GetName());
        EXPECT_EQ(test.mode, playlist.GetPlayMode());
        EXPECT_EQ(test.silence > 0.0f, playlist.HasLeadingSilence());
        EXPECT_EQ(test.silence > 0.0f ? test.silence : 0.0f, playlist.GetSilenceLength());
        EXPECT_EQ(test.tracks.empty(), playlist.IsEmpty());
        EXPECT_EQ(Playlist::STATE_STOPPED, playlist.GetState());
        ASSERT_EQ(test.tracks.size(), playlist.GetTracks().size());
        for (std::size_t i = 0; i < test.tracks.size(); ++i)
        {
            const Playlist::Track& track = playlist.GetTracks()[i];
            EXPECT_EQ(test.tracks[i].empty() ? Playlist::TRACK_SILENCE : Playlist::TRACK_MUSIC,
                      track.kind);
            EXPECT_EQ(test.tracks[i], track.sound);
        }
    }
    // The silence in "pauses" lasts 1.5 s.
    EXPECT_EQ(1.5f, m_box->FindPlaylist("pauses")->GetTracks()[1].duration);
    EXPECT_TRUE(m_services.Log().Contains(L"Playlist 'gaps': a track without 'music' is skipped"));
}

TEST_F(PlaylistTest, LoopPlaysEachTrackInTurn)
{
    // 24 frames × 125 ms is 3 s, enough for several 0.5 s tracks in the order 0, 1, 2, 0.
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2, 0}), Tracks(Run("menu", 24), 4));
}

TEST_F(PlaylistTest, LeadingSilenceWaitsThenBeginsWithTheSecondTrack)
{
    const float start = m_services.Timers().GetTime();
    const std::vector<Start> starts = Run("intro", 24, 250);
    // After the 2 s leading silence, play begins with track 1 and then wraps to track 0.
    ASSERT_EQ((std::vector<std::uint32_t>{1, 2, 0, 1}), Tracks(starts, 4));
    EXPECT_EQ(start + 2.0f, starts[0].time);
}

TEST_F(PlaylistTest, OncePlaysItsFirstTrackAndStops)
{
    // The once mode starts only m1, its first track; m2 never plays.
    EXPECT_EQ((std::vector<std::uint32_t>{0}), Tracks(Run("credits", 16), 2));
    EXPECT_EQ(Playlist::STATE_STOPPED, m_box->FindPlaylist("credits")->GetState());
    EXPECT_FALSE(Music("m2").played);
}

TEST_F(PlaylistTest, SilenceTracksLastTheirDuration)
{
    const std::vector<Start> starts = Run("pauses", 24, 250);
    ASSERT_EQ((std::vector<std::uint32_t>{0, 1, 2, 0}), Tracks(starts, 4));
    // The 1.5 s silence at index 1 delays track 2 by exactly its duration.
    EXPECT_EQ(starts[1].time + 1.5f, starts[2].time);
}

TEST_F(PlaylistTest, ASoundNotCataloguedCountsAsFinished)
{
    const std::vector<Start> starts = Run("gaps", 12);
    // "missing" starts nothing the recorder sees; m2 follows it each time.
    ASSERT_EQ((std::vector<std::uint32_t>{1, 1}), Tracks(starts, 2));
    EXPECT_TRUE(m_services.Log().Contains(L"Can't find sound 'missing'!"));
}

TEST_F(PlaylistTest, ShuffleOfOneTrackRepeatsIt)
{
    // Shuffling a single track can only pick that track again.
    EXPECT_EQ((std::vector<std::uint32_t>{0, 0, 0}), Tracks(Run("single", 16), 3));
}

TEST_F(PlaylistTest, WithoutTracksEveryOperationIsIgnored)
{
    Playlist& playlist = *m_box->FindPlaylist("empty");
    playlist.Play(1.0f);
    EXPECT_EQ(Playlist::STATE_STOPPED, playlist.GetState());
    playlist.Pause(1.0f);
    EXPECT_EQ(Playlist::STATE_STOPPED, playlist.GetState());
    // The state is forced to playing; the later Update, NextTrack and Stop calls leave it that
    // way.
    playlist.SetState(Playlist::STATE_PLAYING);
    playlist.Update();
    playlist.NextTrack();
    playlist.Stop(1.0f);
    EXPECT_EQ(Playlist::STATE_PLAYING, playlist.GetState());
}
