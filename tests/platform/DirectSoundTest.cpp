/*
 * Exercises the DirectSound layer through its manual backend, where the test pulls mixed audio
 * itself, and through the SDL device backend, where an audio thread pulls it. The fixture creates
 * an exclusive manual device at kRate, builds 8-bit or 16-bit PCM buffers from byte vectors, fills
 * them through Lock and Unlock, and reads interleaved stereo floats back with MixFrames. Each mix
 * advances the play positions of the playing buffers, so the order of Play, Stop,
 * SetCurrentPosition and Mix calls inside a test decides which frames come out. Process-wide
 * backend, rate and failure switches are set in SetUp or in a test and put back in TearDown.
 */
#include "compat/dsound/DirectSound.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "compat/dsound/DirectSoundControl.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

namespace
{

// The buffers' own rate; SetUp makes the mix rate the same, so no resampling happens and each
// source frame yields exactly one output frame.
constexpr DWORD kRate = 22050;
// One step of a 16-bit sample once scaled to floats, so comparisons allow a rounding of one
// least-significant bit.
constexpr float kTolerance = 1.0f / 32768.0f;

// A manual device mixing at kRate, so a buffer at kRate is copied sample for
// sample and the expected output is exact.
class DirectSoundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Backend and rate are set before DirectSoundCreate8 so the device it creates is a manual
        // one mixing at kRate.
        compat::SetDirectSoundBackend(compat::DirectSoundBackend::Manual);
        compat::SetManualMixRate(kRate);
        ASSERT_EQ(DS_OK, DirectSoundCreate8(nullptr, &m_device, nullptr));
        ASSERT_EQ(DS_OK, m_device->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE));
    }

    void TearDown() override
    {
        // Buffers go first, each released once; a test that releases one itself must erase it from
        // m_buffers, as DuplicatesShareDataButNotState does.
        for (IDirectSoundBuffer* buffer : m_buffers)
        {
            buffer->Release();
        }
        if (m_device)
        {
            m_device->Release();
        }
        // The backend, mix rate and create-failure switch are process-wide, so they go back to the
        // Device backend at 44100 with no forced failure; otherwise later tests would inherit this
        // test's setup.
        compat::SetDirectSoundBackend(compat::DirectSoundBackend::Device);
        compat::SetManualMixRate(44100);
        compat::SetDirectSoundCreateFailure(false);
    }

    // Creates a one-shot PCM buffer of exactly bytes.size() bytes at kRate and fills it. The
    // default flags give a buffer that accepts SetVolume and SetFrequency, which a DSBCAPS_STATIC
    // buffer does not. When creation yields no buffer, nullptr is returned and nothing is tracked.
    IDirectSoundBuffer* MakeBuffer(const std::vector<std::uint8_t>& bytes, WORD bits, WORD channels,
                                   DWORD flags = 0x100A0)
    {
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = channels;
        format.nSamplesPerSec = kRate;
        format.wBitsPerSample = bits;
        // Bytes per frame, e.g. 16-bit stereo gives 2 * 16 / 8 = 4, and the byte rate follows from
        // it: 22050 * 4 = 88200.
        format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
        format.nAvgBytesPerSec = kRate * format.nBlockAlign;
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = flags;
        desc.dwBufferBytes = static_cast<DWORD>(bytes.size());
        desc.lpwfxFormat = &format;
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(DS_OK, m_device->CreateSoundBuffer(&desc, &buffer, nullptr));
        if (!buffer)
        {
            return nullptr;
        }
        // Written through Lock and Unlock like any caller, so the buffer holds the vector's bytes
        // before it is handed back.
        Write(buffer, 0, bytes);
        // Tracked so TearDown releases it.
        m_buffers.push_back(buffer);
        return buffer;
    }

    // Copies bytes in at offset. A region that runs past the end of the buffer comes back from
    // Lock as two pieces, the tail and then the start, and the copy is split at firstBytes the
    // same way. A failed ASSERT here returns from this helper, not from the calling test.
    static void Write(IDirectSoundBuffer* buffer, DWORD offset,
                      const std::vector<std::uint8_t>& bytes)
    {
        void* first = nullptr;
        void* second = nullptr;
        DWORD firstBytes = 0;
        DWORD secondBytes = 0;
        ASSERT_EQ(DS_OK, buffer->Lock(offset, static_cast<DWORD>(bytes.size()), &first, &firstBytes,
                                      &second, &secondBytes, 0));
        std::memcpy(first, bytes.data(), firstBytes);
        // Only a wrapping lock has a second piece to fill.
        if (secondBytes != 0)
        {
            std::memcpy(second, bytes.data() + firstBytes, secondBytes);
        }
        // Unlock gets back exactly the pointers and sizes Lock handed out;
        // LockWrapsAndWritesWhilePlayingAreHeard shows a mismatched pointer is rejected.
        ASSERT_EQ(DS_OK, buffer->Unlock(first, firstBytes, second, secondBytes));
    }

    // Interleaved stereo floats.
    std::vector<float> Mix(std::uint32_t frames)
    {
        // Two floats per frame, left then right, so frame f sits at out[2 * f] and out[2 * f + 1].
        std::vector<float> out(2 * frames);
        // Pulls frames synchronously from the manual device and advances the playing buffers; for
        // a device that mixes on its own it reports false, as NoDriverAndTheSdlDevice checks.
        EXPECT_TRUE(compat::MixFrames(m_device, out.data(), frames));
        return out;
    }

    // The DSBSTATUS bits of the buffer, 0 once a one-shot buffer has played out.
    static DWORD Status(IDirectSoundBuffer* buffer)
    {
        DWORD status = 0;
        EXPECT_EQ(DS_OK, buffer->GetStatus(&status));
        return status;
    }

    IDirectSound8* m_device = nullptr;
    std::vector<IDirectSoundBuffer*> m_buffers;
};

// 16-bit mono samples of the given values.
std::vector<std::uint8_t> Mono16(const std::vector<int>& values)
{
    // Little-endian, low byte first; negative values wrap through int16 to their two's-complement
    // pattern, e.g. -4096 becomes 0xF000, the bytes 0x00 then 0xF0. For a two-channel buffer the
    // same values are read as left/right pairs.
    std::vector<std::uint8_t> bytes;
    for (int value : values)
    {
        const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(sample >> 8));
    }
    return bytes;
}

// A 16-bit mono ramp: sample i is (i + 1) * 100.
std::vector<int> Ramp(int frames)
{
    std::vector<int> values;
    for (int i = 0; i < frames; ++i)
    {
        values.push_back((i + 1) * 100);
    }
    return values;
}

// Full scale of a 16-bit sample maps to 1.0, so Level(16384) is 0.5 and Level(-32768) is -1.0; the
// tests use it to predict mixer output.
float Level(int value)
{
    return static_cast<float>(value) / 32768.0f;
}

} // namespace

// SetVolume takes hundredths of a decibel, gain = 10^(volume / 2000): -693 gives about 0.4503,
// -2000 gives 0.1 so 0.5 becomes 0.05, and -10000 leaves about 0.000005, within kTolerance of
// silence. Each case mixes 8 frames of a looping 0.5 signal and checks the first left and the last
// right sample.
TEST_F(DirectSoundTest, VolumeScalesByHundredthsOfDecibels)
{
    IDirectSoundBuffer* buffer = MakeBuffer(Mono16(std::vector<int>(64, 16384)), 16, 1);
    ASSERT_EQ(DS_OK, buffer->Play(0, 0, DSBPLAY_LOOPING));
    const struct
    {
        LONG volume;
        float expected;
    } cases[] = {{0, 0.5f}, {-693, 0.5f * 0.45029f}, {-2000, 0.05f}, {-10000, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.volume);
        ASSERT_EQ(DS_OK, buffer->SetVolume(c.volume));
        const std::vector<float> out = Mix(8);
        EXPECT_NEAR(c.expected, out[0], kTolerance);
        EXPECT_NEAR(c.expected, out[15], kTolerance);
    }
    // The accepted range ends at -10000 and 0; one step past either end is refused.
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->SetVolume(-10001));
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->SetVolume(1));

    // A static buffer made without the default control flags has neither volume nor frequency
    // control.
    IDirectSoundBuffer* fixed = MakeBuffer(Mono16({1, 2}), 16, 1, DSBCAPS_STATIC);
    EXPECT_EQ(DSERR_CONTROLUNAVAIL, fixed->SetVolume(-100));
    EXPECT_EQ(DSERR_CONTROLUNAVAIL, fixed->SetFrequency(44100));
}

// 8-bit PCM is unsigned around 128 and scaled by 1/128: 128 gives 0, 255 gives 127/128 =
// 0.9921875, 0 gives -1. Mono fills both output channels, while stereo keeps left and right apart.
TEST_F(DirectSoundTest, ConvertsEightBitAndKeepsChannels)
{
    IDirectSoundBuffer* eight = MakeBuffer({128, 255, 0, 128}, 8, 1);
    ASSERT_EQ(DS_OK, eight->Play(0, 0, 0));
    std::vector<float> out = Mix(3);
    EXPECT_FLOAT_EQ(0.0f, out[0]);
    EXPECT_FLOAT_EQ(0.9921875f, out[2]);
    EXPECT_FLOAT_EQ(0.9921875f, out[3]) << "mono goes to both channels";
    EXPECT_FLOAT_EQ(-1.0f, out[4]);
    // Stopped so its last unplayed frame does not add into the stereo mix below.
    eight->Stop();

    // Two channels of 16-bit: the four values are two frames, each a left/right pair.
    IDirectSoundBuffer* stereo = MakeBuffer(Mono16({8192, -4096, 1000, 2000}), 16, 2);
    ASSERT_EQ(DS_OK, stereo->Play(0, 0, 0));
    out = Mix(2);
    EXPECT_FLOAT_EQ(Level(8192), out[0]);
    EXPECT_FLOAT_EQ(Level(-4096), out[1]);
    EXPECT_FLOAT_EQ(Level(1000), out[2]);
    EXPECT_FLOAT_EQ(Level(2000), out[3]);
}

// 10000 + 5000 sums to 15000, but 30000 + 30000 is 60000, past full scale, and the output is
// clamped to 1.0 rather than wrapping.
TEST_F(DirectSoundTest, BuffersSumAndTheSumIsClipped)
{
    IDirectSoundBuffer* a = MakeBuffer(Mono16({10000, 30000}), 16, 1);
    IDirectSoundBuffer* b = MakeBuffer(Mono16({5000, 30000}), 16, 1);
    a->Play(0, 0, 0);
    b->Play(0, 0, 0);
    const std::vector<float> out = Mix(2);
    EXPECT_NEAR(Level(15000), out[0], kTolerance);
    EXPECT_FLOAT_EQ(1.0f, out[2]);
}

// A one-shot buffer of 10 frames stops after its last frame and then yields silence; a looping one
// restarts at frame 0, so output frame i of 25 is ramp[i % 10].
TEST_F(DirectSoundTest, EndOfDataStopsOrWraps)
{
    const std::vector<int> ramp = Ramp(10);
    IDirectSoundBuffer* once = MakeBuffer(Mono16(ramp), 16, 1);
    ASSERT_EQ(DS_OK, once->Play(0, 0, 0));
    EXPECT_EQ(DSBSTATUS_PLAYING, Status(once));
    std::vector<float> out = Mix(10);
    // Frame 9, the last, is at out[18]: ramp[9] = 1000.
    EXPECT_FLOAT_EQ(Level(1000), out[18]);
    EXPECT_EQ(0u, Status(once)) << "the playing bit clears after the last frame";
    out = Mix(5);
    for (float value : out)
    {
        EXPECT_EQ(0.0f, value);
    }

    IDirectSoundBuffer* loop = MakeBuffer(Mono16(ramp), 16, 1);
    ASSERT_EQ(DS_OK, loop->Play(0, 0, DSBPLAY_LOOPING));
    EXPECT_EQ(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING, Status(loop));
    out = Mix(25);
    for (int i = 0; i < 25; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Level(ramp[i % 10]), out[2 * i]);
    }
    EXPECT_EQ(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING, Status(loop));
}

// Positions are in bytes: 10 mixed frames of 16-bit mono are 20 bytes. Stop keeps that position,
// Play resumes from it, and SetCurrentPosition moves it.
TEST_F(DirectSoundTest, StopPlayAndPosition)
{
    const std::vector<int> ramp = Ramp(40);
    IDirectSoundBuffer* buffer = MakeBuffer(Mono16(ramp), 16, 1);
    buffer->Play(0, 0, 0);
    Mix(10);
    ASSERT_EQ(DS_OK, buffer->Stop());
    // Mixing while stopped does not advance the position, as the 20 read back below shows.
    EXPECT_EQ(0.0f, Mix(3)[0]);
    DWORD play = 0;
    DWORD write = 0;
    ASSERT_EQ(DS_OK, buffer->GetCurrentPosition(&play, &write));
    EXPECT_EQ(20u, play) << "Stop keeps the position";

    buffer->Play(0, 0, 0);
    EXPECT_FLOAT_EQ(Level(ramp[10]), Mix(1)[0]) << "Play resumes where Stop left off";

    // Play on a playing buffer only changes the loop flag.
    ASSERT_EQ(DS_OK, buffer->Play(0, 0, DSBPLAY_LOOPING));
    EXPECT_FLOAT_EQ(Level(ramp[11]), Mix(1)[0]);
    EXPECT_EQ(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING, Status(buffer));

    ASSERT_EQ(DS_OK, buffer->SetCurrentPosition(0));
    EXPECT_FLOAT_EQ(Level(ramp[0]), Mix(1)[0]);
    // 31 bytes rounds down to 30, frame 15.
    ASSERT_EQ(DS_OK, buffer->SetCurrentPosition(31)) << "an odd offset rounds down to a frame";
    EXPECT_FLOAT_EQ(Level(ramp[15]), Mix(1)[0]);
    // 80 is the buffer's full size; a position must lie inside the buffer.
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->SetCurrentPosition(80));
}

// A 1000-byte buffer locked at 900 for 200 bytes wraps: 100 bytes to the end and 100 from the
// start, both pointing straight into the buffer's data.
TEST_F(DirectSoundTest, LockWrapsAndWritesWhilePlayingAreHeard)
{
    IDirectSoundBuffer* buffer = MakeBuffer(std::vector<std::uint8_t>(1000, 0), 16, 1);
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    ASSERT_EQ(DS_OK, buffer->Lock(900, 200, &first, &firstBytes, &second, &secondBytes, 0));
    compat::DirectSoundBufferState state;
    // The control hook exposes the data block and the open-lock count, so the lock pointers can be
    // compared against the real storage.
    ASSERT_TRUE(compat::InspectDirectSoundBuffer(buffer, state));
    EXPECT_EQ(100u, firstBytes);
    EXPECT_EQ(100u, secondBytes);
    EXPECT_EQ(static_cast<const std::uint8_t*>(state.data) + 900, first);
    EXPECT_EQ(state.data, second);
    EXPECT_EQ(1, state.openLocks);
    // Handing back only the second piece is refused; Unlock checks its pointers against those Lock
    // gave out.
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->Unlock(second, 100, nullptr, 0));
    ASSERT_EQ(DS_OK, buffer->Unlock(first, firstBytes, second, secondBytes));

    // A size past the buffer, an offset at its end and a wrap without the second pair are all
    // refused, and the openLocks check after them shows a refused Lock leaves nothing open.
    EXPECT_EQ(DSERR_INVALIDPARAM,
              buffer->Lock(0, 1001, &first, &firstBytes, &second, &secondBytes, 0));
    EXPECT_EQ(DSERR_INVALIDPARAM,
              buffer->Lock(1000, 2, &first, &firstBytes, &second, &secondBytes, 0));
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->Lock(990, 20, &first, &firstBytes, nullptr, nullptr, 0))
        << "a wrapping lock needs the second pair";
    ASSERT_TRUE(compat::InspectDirectSoundBuffer(buffer, state));
    EXPECT_EQ(0, state.openLocks);

    // Looping from frame 0, 100 mixed frames put the play position at byte 200. The write at byte
    // 400 is frame 200, which the next mix of 150 frames reaches at its 100th frame, out[200].
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    Mix(100);
    Write(buffer, 400, Mono16({12345}));
    const std::vector<float> out = Mix(150);
    EXPECT_FLOAT_EQ(Level(12345), out[2 * 100]) << "frame 200 is heard after the write";
}

// DuplicateSoundBuffer shares the sample memory but gives the copy its own position, playing state
// and volume, starting stopped at the original's volume.
TEST_F(DirectSoundTest, DuplicatesShareDataButNotState)
{
    const std::vector<int> ramp = Ramp(20);
    IDirectSoundBuffer* original = MakeBuffer(Mono16(ramp), 16, 1);
    original->SetVolume(-2000);
    IDirectSoundBuffer* duplicate = nullptr;
    ASSERT_EQ(DS_OK, m_device->DuplicateSoundBuffer(original, &duplicate));
    compat::DirectSoundBufferState originalState;
    compat::DirectSoundBufferState duplicateState;
    compat::InspectDirectSoundBuffer(original, originalState);
    compat::InspectDirectSoundBuffer(duplicate, duplicateState);
    EXPECT_EQ(originalState.data, duplicateState.data);
    EXPECT_EQ(-2000, duplicateState.volume) << "a duplicate starts with the original's volume";
    EXPECT_FALSE(duplicateState.playing);

    duplicate->SetVolume(0);
    // The original advances 5 frames before the duplicate starts, so the first mixed frame is
    // ramp[5] at -2000 (gain 0.1) plus ramp[0] at full volume.
    original->Play(0, 0, DSBPLAY_LOOPING);
    Mix(5);
    duplicate->Play(0, 0, DSBPLAY_LOOPING);
    std::vector<float> out = Mix(1);
    EXPECT_NEAR(Level(ramp[5]) * 0.1f + Level(ramp[0]), out[0], kTolerance);

    // Byte 2 is frame 1, exactly where the duplicate stands after its one frame.
    Write(original, 2, Mono16({-20000}));
    original->Release();
    // The original was the first buffer MakeBuffer tracked; erasing it stops TearDown from
    // releasing it a second time.
    m_buffers.erase(m_buffers.begin());
    out = Mix(1);
    EXPECT_FLOAT_EQ(Level(-20000), out[0])
        << "the duplicate hears the write and plays on after the original is released";
    EXPECT_EQ(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING, Status(duplicate));
    // Made by DuplicateSoundBuffer rather than MakeBuffer, so it is not tracked and is released
    // here.
    duplicate->Release();

    IDirectSoundBuffer* none = nullptr;
    // A null source is refused and the out pointer is set to null.
    EXPECT_EQ(DSERR_INVALIDPARAM, m_device->DuplicateSoundBuffer(nullptr, &none));
    EXPECT_EQ(nullptr, none);
}

// SetFrequency changes how far the position moves per output frame: at twice kRate each output
// frame skips a sample, at half it steps half a sample and interpolates linearly.
TEST_F(DirectSoundTest, FrequencyChangesTheRateOfConsumption)
{
    const std::vector<int> ramp = Ramp(40);
    IDirectSoundBuffer* buffer = MakeBuffer(Mono16(ramp), 16, 1);
    ASSERT_EQ(DS_OK, buffer->SetFrequency(2 * kRate));
    buffer->Play(0, 0, 0);
    // Five output frames at double rate read ramp[0], ramp[2] through ramp[8], leaving the
    // position at frame 10.
    std::vector<float> out = Mix(5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(Level(ramp[2 * i]), out[2 * i]);
    }

    ASSERT_EQ(DS_OK, buffer->SetFrequency(kRate / 2));
    // At half rate the position goes 10, then 10.5, so the second frame is the midpoint of
    // ramp[10] and ramp[11], and the position ends at 11.
    out = Mix(2);
    EXPECT_FLOAT_EQ(Level(ramp[10]), out[0]);
    EXPECT_NEAR((Level(ramp[10]) + Level(ramp[11])) / 2, out[2], kTolerance)
        << "half the rate interpolates between samples";

    // DSBFREQUENCY_ORIGINAL goes back to the format's own rate, one sample per frame from frame
    // 11.
    ASSERT_EQ(DS_OK, buffer->SetFrequency(DSBFREQUENCY_ORIGINAL));
    out = Mix(2);
    EXPECT_FLOAT_EQ(Level(ramp[11]), out[0]);
    EXPECT_FLOAT_EQ(Level(ramp[12]), out[2]);
    // Values just below 100 and just above 200000 are refused.
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->SetFrequency(99));
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->SetFrequency(200001));
}

// Checks what CreateSoundBuffer, SetFormat, QueryInterface and DuplicateSoundBuffer refuse: an
// unsupported bit depth, 3D interfaces without 3D control, a stereo format with 3D control, a
// mismatched dwSize and a forced allocation failure.
TEST_F(DirectSoundTest, DescriptionsAndFormatsAreChecked)
{
    // 16-bit stereo at 22050: 4 bytes a frame, 88200 bytes a second.
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME;
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(DS_OK, m_device->CreateSoundBuffer(&desc, &primary, nullptr));
    // Tracked so TearDown releases it; the 3D primary below is released by hand.
    m_buffers.push_back(primary);
    EXPECT_EQ(DS_OK, primary->SetFormat(&format));
    WAVEFORMATEX wrong = format;
    // 24-bit stereo with consistent block and byte rates, 6 and 22050 * 6 = 132300, so only the
    // bit depth makes it unacceptable.
    wrong.wBitsPerSample = 24;
    wrong.nBlockAlign = 6;
    wrong.nAvgBytesPerSec = 132300;
    EXPECT_EQ(DSERR_BADFORMAT, primary->SetFormat(&wrong));
    void* listener = nullptr;
    EXPECT_EQ(DSERR_NOINTERFACE, primary->QueryInterface(IID_IDirectSound3DListener, &listener))
        << "no listener without 3D control";
    // Primed with a non-null value so the check below shows a refused duplicate clears the out
    // pointer.
    IDirectSoundBuffer* duplicate = primary;
    EXPECT_EQ(DSERR_INVALIDCALL, m_device->DuplicateSoundBuffer(primary, &duplicate));
    EXPECT_EQ(nullptr, duplicate);
    IDirectSoundBuffer* primary3D = nullptr;
    desc.dwFlags |= DSBCAPS_CTRL3D;
    ASSERT_EQ(DS_OK, m_device->CreateSoundBuffer(&desc, &primary3D, nullptr));
    ASSERT_EQ(DS_OK, primary3D->QueryInterface(IID_IDirectSound3DListener, &listener));
    auto* listener3D = static_cast<IDirectSound3DListener*>(listener);
    EXPECT_EQ(DS_OK, listener3D->SetPosition(0, 0, 0, DS3D_DEFERRED));
    EXPECT_EQ(DS_OK, listener3D->CommitDeferredSettings());
    listener3D->Release();
    primary3D->Release();

    IDirectSoundBuffer* buffer = nullptr;
    desc.dwFlags = 0x100B0; // 3D control needs a mono format
    desc.dwBufferBytes = 64;
    desc.lpwfxFormat = &format;
    EXPECT_EQ(DSERR_INVALIDPARAM, m_device->CreateSoundBuffer(&desc, &buffer, nullptr));
    desc.lpwfxFormat = &wrong;
    desc.dwFlags = 0x100A0;
    EXPECT_EQ(DSERR_BADFORMAT, m_device->CreateSoundBuffer(&desc, &buffer, nullptr));
    desc.lpwfxFormat = &format;
    // 36 differs from sizeof desc, and a size that does not match the structure is refused.
    desc.dwSize = 36;
    EXPECT_EQ(DSERR_INVALIDPARAM, m_device->CreateSoundBuffer(&desc, &buffer, nullptr));
    desc.dwSize = sizeof desc;
    // Forces the next creation to report out of memory; switched off again so the plain creation
    // after it succeeds, and TearDown switches it off as well.
    compat::SetDirectSoundCreateFailure(true);
    EXPECT_EQ(DSERR_OUTOFMEMORY, m_device->CreateSoundBuffer(&desc, &buffer, nullptr));
    compat::SetDirectSoundCreateFailure(false);
    ASSERT_EQ(DS_OK, m_device->CreateSoundBuffer(&desc, &buffer, nullptr));
    m_buffers.push_back(buffer);
    // Created without 3D control, so no 3D buffer interface is offered.
    EXPECT_EQ(DSERR_NOINTERFACE, buffer->QueryInterface(IID_IDirectSound3DBuffer, &listener));
}

// A lost buffer reports only DSBSTATUS_BUFFERLOST, without the playing and looping bits it had,
// and refuses Play and Lock until Restore.
TEST_F(DirectSoundTest, LostBufferRefusesPlayUntilRestored)
{
    IDirectSoundBuffer* buffer = MakeBuffer(Mono16(Ramp(8)), 16, 1);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    compat::SetDirectSoundBufferLost(buffer, true);
    EXPECT_EQ(DSBSTATUS_BUFFERLOST, Status(buffer));
    EXPECT_EQ(DSERR_BUFFERLOST, buffer->Play(0, 0, 0));
    void* first = nullptr;
    DWORD firstBytes = 0;
    EXPECT_EQ(DSERR_BUFFERLOST, buffer->Lock(0, 4, &first, &firstBytes, nullptr, nullptr, 0));
    ASSERT_EQ(DS_OK, buffer->Restore());
    EXPECT_EQ(DS_OK, buffer->Play(0, 0, 0));
}

// The manual device turns elapsed clock time into frames: 100 ms at 44100 is 4410 frames. A
// further 10000 ns is 0.441 of a frame and adds none; one more second brings the total to 4410 +
// 44100 = 48510 frames, two floats each.
TEST_F(DirectSoundTest, ManualDeviceFollowsTheClock)
{
    // The fixture's device is dropped so a new one is made once the fake clock and the 44100 rate
    // are in place; TearDown releases the new one.
    m_device->Release();
    TestSupport::FakeClock clock(5000000000ull);
    compat::SetManualMixRate(44100);
    ASSERT_EQ(DS_OK, DirectSoundCreate8(nullptr, &m_device, nullptr));
    EXPECT_EQ(m_device, compat::LatestDirectSoundDevice());
    EXPECT_EQ(44100u, compat::GetOutputRate(m_device));
    std::vector<float> out;
    clock.AdvanceMilliseconds(100);
    // out holds the output since the device was made, so its size is compared against running
    // totals.
    ASSERT_TRUE(compat::MixToClock(m_device, out));
    EXPECT_EQ(2u * 4410u, out.size());
    clock.AdvanceNanoseconds(10000); // less than a frame
    compat::MixToClock(m_device, out);
    EXPECT_EQ(2u * 4410u, out.size());
    clock.AdvanceMilliseconds(1000);
    compat::MixToClock(m_device, out);
    EXPECT_EQ(2u * 48510u, out.size());
}

// NoDriver makes creation fail and leaves the pointer null; the Device backend then opens a real
// SDL device, and the test is skipped where no audio driver exists.
TEST(DirectSound, NoDriverAndTheSdlDevice)
{
    IDirectSound8* device = nullptr;
    compat::SetDirectSoundBackend(compat::DirectSoundBackend::NoDriver);
    EXPECT_EQ(DSERR_NODRIVER, DirectSoundCreate8(nullptr, &device, nullptr));
    EXPECT_EQ(nullptr, device);
    compat::SetDirectSoundBackend(compat::DirectSoundBackend::Device);

    const HRESULT result = DirectSoundCreate8(nullptr, &device, nullptr);
    if (result == DSERR_NODRIVER)
    {
        GTEST_SKIP() << "no SDL audio driver here";
    }
    ASSERT_EQ(DS_OK, result);
    // A device mixing on its own thread refuses manual mixing.
    EXPECT_FALSE(compat::MixFrames(device, nullptr, 1));
    ASSERT_EQ(DS_OK, device->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE));
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), 0x100A0, 2000, 0, &format, DS3DALG_DEFAULT};
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(DS_OK, device->CreateSoundBuffer(&desc, &buffer, nullptr));
    // 2000 bytes of 16-bit mono are 1000 frames, about 23 ms at 44100; the poll below waits up to
    // 500 * 10 ms for the audio thread to get through them.
    ASSERT_EQ(DS_OK, buffer->Play(0, 0, 0));
    // The audio thread consumes the 1,000 frames in real time and clears the bit.
    DWORD status = DSBSTATUS_PLAYING;
    for (int i = 0; i < 500 && (status & DSBSTATUS_PLAYING) != 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        buffer->GetStatus(&status);
    }
    EXPECT_EQ(0u, status & DSBSTATUS_PLAYING);
    buffer->Release();
    device->Release();
}

// The SDL device mixes in its audio callback; the disk driver records it.
TEST(DirectSound, SdlDeviceOutputsTheMix)
{
    TestSupport::TempDir dir;
    const std::filesystem::path file = dir.Path() / "out.raw";
    // The scoped variables send SDL's output through its disk driver into the file, and are set
    // before DirectSoundCreate8 opens the device; both are put back when the test ends.
    TestSupport::ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    TestSupport::ScopedEnvironment output("SDL_DISKAUDIOFILE", file.string());
    IDirectSound8* device = nullptr;
    if (DirectSoundCreate8(nullptr, &device, nullptr) != DS_OK)
    {
        GTEST_SKIP() << "no SDL disk audio driver here";
    }
    ASSERT_EQ(DS_OK, device->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE));
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), 0x100A0, 400, 0, &format, DS3DALG_DEFAULT};
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(DS_OK, device->CreateSoundBuffer(&desc, &buffer, nullptr));
    void* audio = nullptr;
    DWORD bytes = 0;
    ASSERT_EQ(DS_OK, buffer->Lock(0, 400, &audio, &bytes, nullptr, nullptr, 0));
    // Each little-endian sample is 0x4000, half of full scale.
    for (DWORD i = 0; i < bytes; i += 2)
    {
        static_cast<std::uint8_t*>(audio)[i] = 0x00;
        static_cast<std::uint8_t*>(audio)[i + 1] = 0x40; // 16384
    }
    buffer->Unlock(audio, bytes, nullptr, 0);
    // -602 hundredths of a decibel is a gain of 10^(-0.301), about 0.5, so the expected level is
    // about 0.5 * 0.5 = 0.25.
    buffer->SetVolume(-602); // about half
    ASSERT_EQ(DS_OK, buffer->Play(0, 0, DSBPLAY_LOOPING));
    constexpr std::size_t kBytes = 64 * 1024;
    std::error_code error;
    // Waits up to 5 s for 64 KiB of output; passing error keeps file_size from throwing before the
    // file exists.
    for (int i = 0; i < 500 && std::filesystem::file_size(file, error) < kBytes; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    buffer->Release();
    device->Release();

    // 64 KiB of floats is 16384 samples; the checked range 8192 to 16383 is the second half, well
    // past any output from before Play.
    std::string raw(kBytes, '\0');
    std::ifstream(file, std::ios::binary).read(raw.data(), kBytes);
    ASSERT_GE(std::filesystem::file_size(file, error), kBytes);
    // Float stereo; skip the first callback, which may have run before Play.
    std::vector<float> samples(raw.size() / sizeof(float));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
    const float expected = 0.5f * std::pow(10.0f, -602.0f / 2000.0f);
    for (std::size_t i = 8192; i < 16384; ++i)
    {
        ASSERT_NEAR(expected, samples[i], 1e-4f) << i;
    }
}
