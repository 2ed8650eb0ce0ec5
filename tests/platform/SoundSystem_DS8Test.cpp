/*
 * Tests the DirectSound back end against a fake device that the compat functions drive: they pick
 * a backend, inject creation failures, mark buffers lost and expose each buffer's state. Most
 * tests use the SoundBackEndTest fixture, which supplies the manager, the system, a file
 * directory, a log and the mixed output; the system tests build SoundSystem_DS8 themselves.
 * m_output holds interleaved stereo floats, so the left sample of frame i sits at index 2 * i. Any
 * test that changes the backend or a failure flag sets it back, so the next test gets the plain
 * Device backend.
 */
#include "engine/platform/SoundSystem_DS8.h"

#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/SoundBufferManager.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/Sound_DS8.h"
#include "tests/platform/SoundTestFixture.h"
#include "tests/support/SoundFileWriter.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// 2000 frames. The cursors asserted below (882 bytes for 0.01 s) imply a 44100 Hz mix rate, so
// this is about 45 ms of sound.
constexpr std::uint32_t kFrames = 2000;

// 16-bit mono at the mix rate, so the mix reproduces it sample for sample.
std::vector<std::int16_t> Ramp()
{
    std::vector<std::int16_t> samples;
    for (std::uint32_t i = 0; i < kFrames; ++i)
    {
        // Every sample is distinct, running from -10000 at i = 0 to 9990 at i = 1999, so a shifted
        // or dropped frame changes the comparison.
        samples.push_back(static_cast<std::int16_t>(i * 10 - 10000));
    }
    return samples;
}

float Level(std::int16_t sample)
{
    // Same scale the mixer uses: -10000 maps to about -0.305.
    return static_cast<float>(sample) / 32768.0f;
}

class SoundDS8Test : public SoundBackEndTest
{
protected:
    // sound3D goes to the fixture, which decides whether the system is asked for 3D support.
    explicit SoundDS8Test(bool sound3D = false) : SoundBackEndTest(sound3D)
    {
        m_dir.WriteFile("ramp.wav", MakePcmWav({1, 1, kMixRate, 16}, Int16Bytes(Ramp())));
    }

    // The left channel of mixed frames [first, first + count).
    std::vector<float> Left(std::size_t first, std::size_t count) const
    {
        std::vector<float> left;
        // Stops at the end of the output, so the result can be shorter than count; callers assert
        // the size.
        for (std::size_t i = first; i < first + count && 2 * i < m_output.size(); ++i)
        {
            left.push_back(m_output[2 * i]);
        }
        return left;
    }
};

class SoundDS8Test3D : public SoundDS8Test
{
protected:
    SoundDS8Test3D() : SoundDS8Test(true) {}
};

} // namespace

TEST(SoundSystem_DS8, NoDriverEndsConstruction)
{
    ScopedLog log;
    // With no driver, device creation fails and construction must throw.
    compat::SetDirectSoundBackend(compat::DirectSoundBackend::NoDriver);
    try
    {
        SoundSystem_DS8 system(false);
        ADD_FAILURE() << "constructed";
    }
    catch (const Error& error)
    {
        EXPECT_EQ(L"Unknown error", error.GetMessageText());
    }
    // Restored before the log checks, so a failed expectation cannot leave the backend broken for
    // later tests.
    compat::SetDirectSoundBackend(compat::DirectSoundBackend::Device);
    EXPECT_TRUE(log.Contains(L"Initialization of DirectSound Subsystem:"));
    EXPECT_TRUE(log.Contains(L"Failed to create a device"));
}

TEST(SoundSystem_DS8, AFailedStartReleasesWhatItMadeQuietly)
{
    ScopedLog log;
    // Here the device is created and a later buffer creation fails. Construction must still throw,
    // release the device and skip the release log line.
    compat::SetDirectSoundBackend(compat::DirectSoundBackend::Manual);
    compat::SetDirectSoundCreateFailure(true);
    EXPECT_THROW(SoundSystem_DS8 system(false), Error);
    compat::SetDirectSoundCreateFailure(false);
    compat::SetDirectSoundBackend(compat::DirectSoundBackend::Device);
    EXPECT_EQ(nullptr, compat::LatestDirectSoundDevice()) << "the device is released";
    EXPECT_FALSE(log.Contains(L"...Releasing device..."));
}

TEST_F(SoundDS8Test, ConstructionSetsThePrimaryFormatAndCleansUp)
{
    EXPECT_TRUE(m_log.Contains(L"...Set primary buffer format..."));
    compat::DirectSoundBufferState primary;
    ASSERT_TRUE(compat::InspectDirectSoundBuffer(m_system->GetPrimaryBuffer(), primary));
    EXPECT_TRUE(primary.primary);
    EXPECT_EQ(0x81u, primary.flags);
    // The primary buffer is set to 22050 Hz, 16-bit stereo.
    EXPECT_EQ(22050u, primary.format.nSamplesPerSec);
    EXPECT_EQ(16u, primary.format.wBitsPerSample);
    EXPECT_EQ(2u, primary.format.nChannels);
    EXPECT_EQ(0, compat::CountDirectSoundBuffers()) << "the warm-up buffer is released";
    EXPECT_FALSE(m_system->Has3D());
    EXPECT_EQ(nullptr, m_system->GetListener());

    // Marks the primary buffer lost; Refresh must restore it.
    compat::SetDirectSoundBufferLost(m_system->GetPrimaryBuffer(), true);
    m_system->Refresh();
    ASSERT_TRUE(compat::InspectDirectSoundBuffer(m_system->GetPrimaryBuffer(), primary));
    EXPECT_FALSE(primary.lost) << "Refresh restores a lost primary buffer";

    // Manager first, then system, then the destruction log lines and the device's release are
    // checked.
    m_manager.reset();
    m_system.reset();
    EXPECT_TRUE(m_log.Contains(L"DirectSound system destroying:"));
    EXPECT_TRUE(m_log.Contains(L"...Releasing device..."));
    EXPECT_EQ(nullptr, compat::LatestDirectSoundDevice());
}

TEST(SoundBuffer_DS8, VolumeInHundredthsOfDecibels)
{
    const struct
    {
        float volume;
        LONG expected;
    } cases[] = {{1.0f, 0},         {0.5f, -693},    {0.1f, -2302},
                 {0.01f, -4605},    {0.001f, -6907}, {0.00005f, -10000},
                 {0.0001f, -10000}, {0.0f, -10000},  {0.00011f, -9115}};
    // The cases fit 1000 * ln(volume) truncated toward zero (0.5 gives -693.1, so -693; 0.00011
    // gives -9115), with -10000 at or below 0.0001 and for zero.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(c.expected, SoundBuffer_DS8::VolumeToHundredthsOfDecibels(c.volume));
    }
}

TEST_F(SoundDS8Test, PlaysAWavAndStopsAtItsEnd)
{
    Sound* sound = m_manager->CreateSound("ramp.wav", true, false);
    EXPECT_EQ(Sound::STATE_STOPPED, sound->GetState());
    EXPECT_FLOAT_EQ(static_cast<float>(kFrames) / kMixRate, sound->GetLength());
    m_manager->Play(sound, false);
    Frame();
    EXPECT_EQ(Sound::STATE_PLAYING, sound->GetState());
    const std::size_t start = m_output.size() / 2;
    Frame(60);
    const std::vector<std::int16_t> ramp = Ramp();
    // Frame(60) runs past the 2000 frames, so 10 frames of tail are available to check.
    const std::vector<float> heard = Left(start, kFrames + 10);
    ASSERT_EQ(kFrames + 10u, heard.size());
    for (std::uint32_t i = 0; i < kFrames; ++i)
    {
        ASSERT_EQ(Level(ramp[i]), heard[i]) << i;
    }
    EXPECT_EQ(0.0f, heard[kFrames + 5]) << "silence after the data";
    // Position returns to zero once the sound has stopped.
    EXPECT_EQ(Sound::STATE_STOPPED, sound->GetState()) << "stopped on the update after the end";
    EXPECT_EQ(0.0f, sound->GetPosition());
}

TEST_F(SoundDS8Test, DeviceBufferLivesFromLoadOnlyWithPreload)
{
    m_dir.WriteFile("lazy.wav", MakePcmWav({1, 1, kMixRate, 16}, Int16Bytes(Ramp())));
    Sound* loaded = m_manager->CreateSound("ramp.wav", true, false);
    // Without preload, the device buffer is made on play and dropped on stop; with preload it
    // exists from load and survives a stop.
    Sound* lazy = m_manager->CreateSound("lazy.wav", false, false);
    // A clone takes its source's preload.
    EXPECT_TRUE(m_manager->CreateSound("ramp.wav", false, false)->GetBuffer()->IsPreloaded());
    EXPECT_NE(nullptr, BufferOf(loaded)->GetSecondaryBuffer());
    EXPECT_EQ(nullptr, BufferOf(lazy)->GetSecondaryBuffer());

    m_manager->Play(lazy, true);
    ASSERT_NE(nullptr, BufferOf(lazy)->GetSecondaryBuffer());
    EXPECT_TRUE(DeviceState(lazy).playing);
    lazy->Stop();
    EXPECT_EQ(nullptr, BufferOf(lazy)->GetSecondaryBuffer());
    loaded->Play();
    loaded->Stop();
    EXPECT_NE(nullptr, BufferOf(loaded)->GetSecondaryBuffer());
}

// Data over one chunk with a partial last chunk: a whole buffer is filled
// through the one-chunk decode buffer, and once filled holds no reader (with
// the file read into memory) beside its data; a later fill reads the file again.
TEST_F(SoundDS8Test, WholeBuffersAreFilledChunkByChunkAndHoldNoFile)
{
    std::vector<std::int16_t> samples;
    // 3 * kChunkBytes / 4 + 7 samples is one and a half chunks plus 14 bytes, so the last chunk is
    // partial. Multiplying by 7919 and truncating to int16 gives varied values, so a misplaced
    // chunk fails the memcmp.
    for (std::uint32_t i = 0; i < 3 * SoundBuffer::kChunkBytes / 4 + 7; ++i)
    {
        samples.push_back(static_cast<std::int16_t>(i * 7919));
    }
    const std::string pcm = Int16Bytes(samples);
    ASSERT_GT(pcm.size(), SoundBuffer::kChunkBytes);
    m_dir.WriteFile("long.wav", MakePcmWav({1, 1, kMixRate, 16}, pcm));
    m_dir.WriteFile("lazy.wav", MakePcmWav({1, 1, kMixRate, 16}, pcm));
    Sound* loaded = m_manager->CreateSound("long.wav", true, false);
    // Same file, so this is a clone of loaded.
    Sound* clone = m_manager->CreateSound("long.wav", true, false);
    Sound* lazy = m_manager->CreateSound("lazy.wav", false, false);
    for (Sound* sound : {loaded, clone, lazy})
    {
        // Once a whole buffer is filled, none of the three keeps a reader.
        EXPECT_EQ(nullptr, sound->GetBuffer()->GetReader());
    }
    ASSERT_EQ(pcm.size(), DeviceState(loaded).bytes);
    EXPECT_EQ(0, std::memcmp(pcm.data(), DeviceState(loaded).data, pcm.size()));

    // The second pass proves that a fill after the stop-time release reads the file again.
    for (int play = 0; play < 2; ++play)
    {
        SCOPED_TRACE(play);
        m_manager->Play(lazy, true);
        ASSERT_EQ(pcm.size(), DeviceState(lazy).bytes);
        EXPECT_EQ(0, std::memcmp(pcm.data(), DeviceState(lazy).data, pcm.size()));
        EXPECT_EQ(nullptr, lazy->GetBuffer()->GetReader());
        lazy->Stop();
    }
    EXPECT_FALSE(m_log.Contains(L"incorrect format"));
}

// A file that became shorter than its buffer between loading and the first
// play: the whole-buffer fill stops at the short chunk, and what follows is
// the data's silence (128 for 8-bit) as though the whole buffer had been read
// at once and padded.
TEST_F(SoundDS8Test, AWholeBufferReadShortIsSilentAfterItsData)
{
    std::string pcm;
    for (std::uint32_t i = 0; i < 3 * SoundBuffer::kChunkBytes; ++i)
    {
        pcm.push_back(static_cast<char>(i % 97));
    }
    m_dir.WriteFile("cut.wav", MakePcmWav({1, 1, kMixRate, 8}, pcm));
    // Without preload only the size is recorded at load; the file is then rewritten shorter, kept
    // = 1.5 chunks + 11 bytes.
    Sound* sound = m_manager->CreateSound("cut.wav", false, false);
    const std::uint32_t kept = 3 * SoundBuffer::kChunkBytes / 2 + 11;
    m_dir.WriteFile("cut.wav", MakePcmWav({1, 1, kMixRate, 8}, pcm.substr(0, kept)));

    m_manager->Play(sound, true);
    // The short read is logged as a format error, yet the buffer is still made.
    EXPECT_TRUE(m_log.Contains(L"'cut.wav' sound file - incorrect format"));
    const auto device = DeviceState(sound);
    // The buffer keeps the size found at load, not the shortened file's size.
    ASSERT_EQ(pcm.size(), device.bytes);
    const auto* bytes = static_cast<const std::uint8_t*>(device.data);
    EXPECT_EQ(0, std::memcmp(pcm.data(), bytes, kept));
    for (std::size_t i = kept; i < pcm.size(); ++i)
    {
        // 128 is silence for unsigned 8-bit data.
        ASSERT_EQ(128, bytes[i]) << i;
    }
}

TEST_F(SoundDS8Test, ClonesShareTheDecodedData)
{
    Sound* first = m_manager->CreateSound("ramp.wav", true, false);
    Sound* second = m_manager->CreateSound("ramp.wav", true, false);
    Sound* copy = m_system->CloneSound(first);
    // Both loads and the system clone point at one data block.
    EXPECT_EQ(DeviceState(first).data, DeviceState(second).data);
    EXPECT_EQ(DeviceState(first).data, DeviceState(copy).data);
    EXPECT_EQ(0x100A2u, DeviceState(first).flags);
    // CloneSound hands ownership to the caller.
    delete copy;

    // The data stays while a clone lives.
    m_manager->ReleaseSound(first);
    m_manager->Play(second, true);
    Frame();
    // Output starts empty here, so output frame 5 is ramp sample 5.
    EXPECT_EQ(Level(Ramp()[5]), m_output[2 * 5]);
}

TEST_F(SoundDS8Test, PauseResumesAndPlayRestarts)
{
    Sound* sound = m_manager->CreateSound("ramp.wav", true, false);
    m_manager->Play(sound, true);
    Frame(10);
    sound->Pause();
    EXPECT_EQ(Sound::STATE_PAUSED, sound->GetState());
    const DWORD paused = DeviceState(sound).playCursor;
    // 441 frames * 2 bytes = 882: 0.01 s of 16-bit mono.
    EXPECT_EQ(441u * 2, paused);
    Frame(10);
    EXPECT_EQ(paused, DeviceState(sound).playCursor);
    EXPECT_FLOAT_EQ(0.01f, sound->GetPosition()) << "the clock stops while paused";

    sound->Play();
    EXPECT_EQ(paused, DeviceState(sound).playCursor) << "a paused sound resumes";
    Frame(10);
    // Play on a sound that is already playing rewinds it to zero instead of resuming.
    sound->Play();
    EXPECT_EQ(0u, DeviceState(sound).playCursor) << "a playing sound starts again";
    EXPECT_EQ(Sound::STATE_PLAYING, sound->GetState());

    sound->SetLooping(true);
    EXPECT_TRUE(DeviceState(sound).looping) << "the playing buffer takes the loop flag";
    sound->SetVolume(0.5f);
    // Matches the -693 case of the volume table.
    EXPECT_EQ(-693, DeviceState(sound).volume);
    sound->SetTempo(2.0f);
    // A tempo of 2 doubles the buffer frequency.
    EXPECT_EQ(2 * kMixRate, DeviceState(sound).frequency);
    // 200 frames far exceed the data's length, so only looping keeps the state at playing.
    Frame(200);
    EXPECT_EQ(Sound::STATE_PLAYING, sound->GetState()) << "a looping sound goes on";
}

TEST_F(SoundDS8Test, DisabledUpdatesPauseAndResume)
{
    Sound* sound = m_manager->CreateSound("ramp.wav", true, false);
    sound->SetLooping(true);
    m_manager->Play(sound, true);
    // An update with false pauses a playing sound; the next update with true resumes it.
    m_manager->Update(false);
    EXPECT_EQ(Sound::STATE_PAUSED, sound->GetState());
    EXPECT_FALSE(DeviceState(sound).playing);
    m_manager->Update(true);
    EXPECT_EQ(Sound::STATE_PLAYING, sound->GetState());
    EXPECT_TRUE(DeviceState(sound).playing);
}

// Moving one instance of a file that does not stream moves only its cursor:
// the data are shared with every other instance.
TEST_F(SoundDS8Test, SeekingAStaticSoundKeepsTheSharedData)
{
    Sound* other = m_manager->CreateSound("ramp.wav", true, false);
    Sound* sound = m_manager->CreateSound("ramp.wav", true, false);
    const std::string pcm = Int16Bytes(Ramp());
    sound->SetPosition(0.02f);
    m_manager->Play(sound, true);
    // 0.02 s is 882 frames, so 1764 bytes.
    EXPECT_EQ(882u * 2, DeviceState(sound).playCursor);
    EXPECT_FLOAT_EQ(0.02f, sound->GetPosition());
    EXPECT_EQ(Sound::STATE_PLAYING, sound->GetState());
    // The other instance's data must be untouched.
    EXPECT_EQ(0, std::memcmp(pcm.data(), DeviceState(other).data, pcm.size()));

    // A position past the end stays inside the data.
    sound->SetPosition(10.0f);
    m_manager->Play(sound, true);
    // Clamped to the last frame: (2000 - 1) * 2 = 3998 bytes.
    EXPECT_EQ((kFrames - 1) * 2, DeviceState(sound).playCursor);
    EXPECT_EQ(0, std::memcmp(pcm.data(), DeviceState(other).data, pcm.size()));
}

TEST_F(SoundDS8Test, LostBuffersAreRestoredAndReloaded)
{
    Sound* sound = m_manager->CreateSound("ramp.wav", true, false);
    m_manager->Play(sound, true);
    IDirectSoundBuffer* device = BufferOf(sound)->GetSecondaryBuffer();
    // Lost while playing: the next frame restores the buffer and reloads the data, but the sound
    // is left stopped, not resumed.
    compat::SetDirectSoundBufferLost(device, true);
    Frame();
    ASSERT_NE(nullptr, BufferOf(sound)->GetSecondaryBuffer());
    EXPECT_FALSE(DeviceState(sound).lost);
    EXPECT_EQ(Sound::STATE_STOPPED, sound->GetState());
    const std::string pcm = Int16Bytes(Ramp());
    EXPECT_EQ(0, std::memcmp(pcm.data(), DeviceState(sound).data, pcm.size()));
}

TEST_F(SoundDS8Test, UnreadableFilesPlaySilence)
{
    // Only the four header bytes, so reading the rest fails.
    m_dir.WriteFile("broken.wav", "RIFF");
    const struct
    {
        const char* name;
        const wchar_t* logged;
    } cases[] = {
        {"music.mp3", L"Failed to load 'music.mp3' sound file - unknown type"},
        {"noextension", L"Failed to load 'noextension' sound file - unknown type"},
        {"missing.wav", L"Failed to open"},
        {"broken.wav", L"Failed to read 4 bytes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sound* sound = m_manager->CreateSound(c.name, true, false);
        EXPECT_TRUE(m_log.Contains(c.logged));
        // Each failure yields an 8-byte placeholder buffer that reports playing and mixes silence.
        EXPECT_EQ(8u, sound->GetBuffer()->GetDataSize());
        m_manager->Play(sound, true);
        EXPECT_EQ(Sound::STATE_PLAYING, sound->GetState());
    }
    // An empty name gets the same placeholder.
    Sound* empty = m_manager->CreateSound("", true, false);
    EXPECT_EQ(8u, empty->GetBuffer()->GetDataSize());
    Frame();
    for (float value : m_output)
    {
        ASSERT_EQ(0.0f, value);
    }
}

TEST_F(SoundDS8Test, BufferOverflowLeavesTheSoundSilentUntilRetried)
{
    // With buffer creation failing, load logs an overflow and leaves no device buffer, so playing
    // it changes nothing and the sound stays stopped.
    compat::SetDirectSoundCreateFailure(true);
    Sound* sound = m_manager->CreateSound("ramp.wav", true, false);
    EXPECT_TRUE(m_log.Contains(L"Sound System: DirectSound buffers overflow"));
    EXPECT_EQ(nullptr, BufferOf(sound)->GetSecondaryBuffer());
    m_manager->Play(sound, true);
    Frame();
    EXPECT_EQ(Sound::STATE_STOPPED, sound->GetState());

    compat::SetDirectSoundCreateFailure(false);
    // Once creation works again, the next play makes the buffer.
    m_manager->Play(sound, true);
    EXPECT_NE(nullptr, BufferOf(sound)->GetSecondaryBuffer()) << "a later play tries again";
    EXPECT_EQ(Sound::STATE_PLAYING, sound->GetState());
}

TEST_F(SoundDS8Test, FailedCallsAreReportedByName)
{
    Sound* sound = m_manager->CreateSound("ramp.wav", true, false);
    // 2.0 is out of range; the device's rejection is logged with the method name and the error's
    // symbol.
    sound->SetVolume(2.0f);
    EXPECT_TRUE(
        m_log.Contains(L"DirectSound Subsystem (SoundBuffer_DS8::SetVolume): DSERR_INVALIDPARAM"));
    // Codes without a name fall back to "Unknown error" and the hexadecimal value.
    EXPECT_EQ(L"Unknown error 0x80004005",
              SoundSystem_DS8::ErrorText(static_cast<HRESULT>(0x80004005)));
}

TEST_F(SoundDS8Test3D, OnlyMonoSoundsGetA3DBuffer)
{
    EXPECT_TRUE(m_system->Has3D());
    ASSERT_NE(nullptr, m_system->GetListener());
    // 400 zero bytes: 100 frames of silent 16-bit stereo.
    m_dir.WriteFile("stereo.wav", MakePcmWav({1, 2, kMixRate, 16}, std::string(400, '\0')));
    Sound* mono = m_manager->CreateSound("ramp.wav", true, false);
    Sound* stereo = m_manager->CreateSound("stereo.wav", true, false);
    // Only the mono sound gets a 3D buffer.
    EXPECT_NE(nullptr, BufferOf(mono)->Get3DBuffer());
    EXPECT_EQ(0x100B2u, DeviceState(mono).flags);
    EXPECT_EQ(nullptr, BufferOf(stereo)->Get3DBuffer());
    m_system->SetListenerPosition(1.0f, 2.0f, 3.0f);
    m_system->Refresh();
    // After moving the listener and refreshing, no frame message may report a failed DirectSound
    // call.
    for (const LogMessage& line : m_log.Log().GetFrameMessages())
    {
        EXPECT_EQ(std::wstring::npos, line.text.find(L"DirectSound Subsystem ("))
            << WideToNarrow(line.text);
    }
}
