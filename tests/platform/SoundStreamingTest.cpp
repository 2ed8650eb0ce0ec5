#include <gtest/gtest.h>

#include "engine/platform/Sound_DS8.h"
#include "tests/platform/SoundTestFixture.h"
#include "tests/support/SoundFileWriter.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// 13.6 s of 44.1 kHz stereo: more PCM than the ring holds, so it streams.
constexpr std::uint32_t kFrames = 599760;

struct Music
{
    std::string ogg;
    std::vector<std::int16_t> pcm; // what vorbisfile alone decodes
};

const Music& GetMusic()
{
    static const Music music = []
    {
        Music made;
        made.ogg = MakeOgg(2, 44100, SineSamples(2, 44100, kFrames, 220.0));
        made.pcm = DecodeOgg(made.ogg);
        return made;
    }();
    return music;
}

class SoundStreaming : public SoundBackEndTest
{
protected:
    SoundStreaming() { m_dir.WriteFile("music.ogg", GetMusic().ogg); }

    // Plays the sound from the next frame on and runs frames for the given
    // time; returns the index of the first mixed frame of the sound.
    std::size_t PlayFor(Sound* sound, std::uint32_t milliseconds)
    {
        m_manager->Play(sound, false);
        Frame();
        const std::size_t start = m_output.size() / 2;
        for (std::uint32_t elapsed = 0; elapsed < milliseconds; elapsed += 20)
        {
            Frame();
        }
        return start;
    }

    // Mixed frames [start, start + count) against the decoded frames from
    // first on (wrapping over the data); returns the first that differs, or -1.
    long long FirstDifference(std::size_t start, std::size_t count, std::size_t first) const
    {
        const std::vector<std::int16_t>& pcm = GetMusic().pcm;
        const std::size_t frames = pcm.size() / 2;
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::size_t source = (first + i) % frames;
            for (std::size_t channel = 0; channel < 2; ++channel)
            {
                const float expected = static_cast<float>(pcm[2 * source + channel]) / 32768.0f;
                if (m_output.at(2 * (start + i) + channel) != expected)
                {
                    return static_cast<long long>(i);
                }
            }
        }
        return -1;
    }
};

} // namespace

TEST_F(SoundStreaming, LargeFilesStreamThroughTheRing)
{
    ASSERT_EQ(2u * kFrames, GetMusic().pcm.size());
    Sound* sound = m_manager->CreateSound("music.ogg", true, false);
    SoundBuffer* buffer = sound->GetBuffer();
    EXPECT_TRUE(buffer->IsStreaming());
    EXPECT_FALSE(buffer->IsPreloaded());
    EXPECT_EQ(kFrames * 4u, buffer->GetDataSize());
    EXPECT_NEAR(13.6f, sound->GetLength(), 0.001f);
    EXPECT_EQ(nullptr, BufferOf(sound)->GetSecondaryBuffer());

    Sound* second = m_manager->CreateSound("music.ogg", true, false);
    EXPECT_NE(nullptr, second->GetBuffer()->GetReader()) << "a stream is never cloned";
    m_manager->Play(sound, true);
    EXPECT_EQ(SoundBuffer::kRingBytes, DeviceState(sound).bytes);
    EXPECT_TRUE(DeviceState(sound).looping) << "the ring always loops";
}

// Three laps of the ring: every refill lands behind the play position and
// the mix is the decoded data, looped without a seam.
TEST_F(SoundStreaming, LoopingStreamPlaysTheDataAcrossRingLaps)
{
    Sound* sound = m_manager->CreateSound("music.ogg", true, false);
    sound->SetLooping(true);
    const std::size_t start = PlayFor(sound, 41000);
    ASSERT_GE(m_output.size() / 2 - start, 41u * 44100u);
    EXPECT_EQ(-1, FirstDifference(start, 41 * 44100, 0));
    EXPECT_EQ(Sound::STATE_PLAYING, sound->GetState());
    EXPECT_GT(BufferOf(sound)->GetTotalPlayed(), 3u * SoundBuffer::kRingBytes);
    EXPECT_GT(sound->GetPlayedTime(), 0.0f);
    EXPECT_LE(sound->GetPlayedTime(), sound->GetLength());
}

TEST_F(SoundStreaming, StreamWithoutLoopEndsOneChunkAfterItsData)
{
    Sound* sound = m_manager->CreateSound("music.ogg", true, false);
    m_manager->Play(sound, false);
    Frame();
    const std::size_t start = m_output.size() / 2;
    std::uint32_t elapsed = 0;
    while (sound->GetState() == Sound::STATE_PLAYING && elapsed < 20000)
    {
        Frame();
        elapsed += 20;
    }
    EXPECT_EQ(Sound::STATE_STOPPED, sound->GetState());
    // Ended by the update after data + one chunk have played, stopped on the next.
    const float endSeconds = (kFrames * 4.0f + SoundBuffer::kChunkBytes) / 176400.0f;
    EXPECT_GT(elapsed / 1000.0f, endSeconds);
    EXPECT_LE(elapsed / 1000.0f, endSeconds + 0.041f);

    EXPECT_EQ(-1, FirstDifference(start, kFrames, 0));
    for (std::size_t i = start + kFrames; i < m_output.size() / 2; ++i)
    {
        ASSERT_EQ(0.0f, m_output[2 * i]) << "silence after the data, frame " << i;
    }
    EXPECT_EQ(nullptr, BufferOf(sound)->GetSecondaryBuffer()) << "dropped when it stopped";

    // Played again, it starts from the beginning.
    const std::size_t again = PlayFor(sound, 1000);
    EXPECT_EQ(-1, FirstDifference(again, 44100, 0));
}

TEST_F(SoundStreaming, PositionAndPauseOfAStream)
{
    Sound* sound = m_manager->CreateSound("music.ogg", true, false);
    sound->SetLooping(true);
    sound->SetPosition(5.0f);
    const std::size_t start = PlayFor(sound, 2000);
    EXPECT_EQ(-1, FirstDifference(start, 2 * 44100, 5 * 44100));
    EXPECT_NEAR(7.0f, sound->GetPosition(), 0.03f);

    // Paused, the stream holds; resumed, it goes on where it was.
    sound->Pause();
    EXPECT_EQ(SoundBuffer::STREAM_PAUSED, sound->GetBuffer()->GetStreamState());
    const std::size_t pausedAt = m_output.size() / 2;
    for (int i = 0; i < 50; ++i)
    {
        Frame();
    }
    EXPECT_EQ(0.0f, m_output[2 * (m_output.size() / 2 - 1)]);
    const std::size_t resumedAt = m_output.size() / 2;
    sound->Play();
    for (int i = 0; i < 100; ++i)
    {
        Frame();
    }
    EXPECT_EQ(-1, FirstDifference(resumedAt, 88200, 5 * 44100 + (pausedAt - start)));

    // Stopped, the next play refills the ring from the start.
    sound->Stop();
    EXPECT_EQ(SoundBuffer::STREAM_STOPPED, sound->GetBuffer()->GetStreamState());
    const std::size_t restart = PlayFor(sound, 500);
    EXPECT_EQ(-1, FirstDifference(restart, 22050, 0));
}

TEST_F(SoundStreaming, LostStreamStartsAgainFromTheBeginning)
{
    Sound* sound = m_manager->CreateSound("music.ogg", true, false);
    PlayFor(sound, 1000);
    compat::SetDirectSoundBufferLost(BufferOf(sound)->GetSecondaryBuffer(), true);
    const std::size_t lostAt = m_output.size() / 2;
    Frame();
    EXPECT_EQ(Sound::STATE_PLAYING, sound->GetState());
    EXPECT_FALSE(DeviceState(sound).lost);
    const std::size_t restart = m_output.size() / 2;
    EXPECT_GT(restart, lostAt);
    for (int i = 0; i < 25; ++i)
    {
        Frame();
    }
    EXPECT_EQ(-1, FirstDifference(restart, 22050, 0));
}

// A WAV file larger than the file cache is read from disk piece by piece, and
// streamed like any other.
TEST_F(SoundStreaming, LargeWavStreamsFromDisk)
{
    m_dir.WriteFile("long.wav", MakePcmWav({1, 2, 44100, 16}, Int16Bytes(GetMusic().pcm)));
    Sound* sound = m_manager->CreateSound("long.wav", true, false);
    ASSERT_TRUE(sound->GetBuffer()->IsStreaming());
    sound->SetLooping(true);
    const std::size_t start = PlayFor(sound, 29000);
    EXPECT_EQ(-1, FirstDifference(start, 29 * 44100, 0));
}
