#pragma once

// Private to compat/dsound: the mixer behind the DirectSound stand-in. It runs
// in the SDL audio callback (or when a test pulls frames) and reads the
// secondary buffers' bytes without a lock, as DirectSound does: the
// application writes behind the play position. Cursors, flags, volume and
// frequency are guarded by the mixer's mutex.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "compat/dsound/DirectSound.h"

namespace compat::dsound
{

// A buffer's sample memory, shared by duplicates. Never reallocated, so
// pointers handed out by Lock stay valid.
struct BufferData
{
    std::unique_ptr<std::uint8_t[]> bytes;
    DWORD size = 0;
    WAVEFORMATEX format{};
};

// The mixing state of one secondary buffer.
struct Voice
{
    std::shared_ptr<BufferData> data;
    std::uint64_t cursor = 0; // frames, 32.32 fixed point
    DWORD frequency = 0;      // 0: the format's rate
    LONG volume = 0;
    float gain = 1.0f;
    bool playing = false;
    bool looping = false;
    bool lost = false;
};

// 10^(mB / 2000); DSBVOLUME_MIN is silence.
float GainOfVolume(LONG volume);

class Mixer
{
public:
    explicit Mixer(std::uint32_t outputRate) : m_outputRate(outputRate) {}

    std::uint32_t GetOutputRate() const { return m_outputRate; }

    // Caller holds the mutex for all of these.
    void AddVoice(Voice* voice);
    void RemoveVoice(Voice* voice);
    // Interleaved stereo floats, 2 * frames values, overwritten.
    void Mix(float* out, std::uint32_t frames);

    std::mutex mutex;

private:
    std::uint32_t m_outputRate;
    std::vector<Voice*> m_voices;
};

} // namespace compat::dsound
