/*
 * Adds every playing, non-lost secondary voice into a zeroed buffer of interleaved stereo floats,
 * then clamps the sum to -1..1. Mix works out each voice's 32.32 step from its frequency and the
 * output rate and hands it to a MixVoice instance chosen by bit depth and channel count. A voice
 * that runs off its end stops playing and looping. Voices are registered by pointer, so the caller
 * must remove one before freeing it.
 */
#include "compat/dsound/MixerLocal.h"

#include <algorithm>
#include <cmath>

namespace compat::dsound
{
namespace
{

// 2^-32, which turns the low 32 bits of a 32.32 cursor into the interpolation weight in [0, 1).
constexpr float kFraction = 1.0f / 4294967296.0f;

template <int Bits>
float SampleAt(const std::uint8_t* bytes)
{
    if constexpr (Bits == 8)
    {
        // 8-bit PCM is unsigned around 128, so byte 0 gives -1.0 and 255 gives 0.9921875.
        return (static_cast<float>(bytes[0]) - 128.0f) * (1.0f / 128.0f);
    }
    else
    {
        // 16-bit PCM is read little-endian whatever the host order.
        const auto value = static_cast<std::int16_t>(
            static_cast<std::uint16_t>(bytes[0] | (static_cast<unsigned>(bytes[1]) << 8)));
        return static_cast<float>(value) * (1.0f / 32768.0f);
    }
}

// Adds one voice to the output with linear interpolation; false once a
// buffer that does not loop has run out of data.
template <int Bits, int Channels>
bool MixVoice(Voice& voice, float* out, std::uint32_t frames, std::uint64_t step)
{
    const BufferData& data = *voice.data;
    constexpr std::uint32_t kSampleBytes = Bits / 8;
    constexpr std::uint32_t kFrameBytes = kSampleBytes * Channels;
    const std::uint64_t dataFrames = data.size / kFrameBytes;
    if (dataFrames == 0)
    {
        return false;
    }
    // The data's length in 32.32 fixed point; taking the cursor modulo end keeps a stale or shared
    // cursor inside the data.
    const std::uint64_t end = dataFrames << 32;
    const std::uint8_t* bytes = data.bytes.get();
    const float gain = voice.gain;
    std::uint64_t cursor = voice.cursor % end;

    for (std::uint32_t i = 0; i < frames; ++i)
    {
        const std::uint64_t index = cursor >> 32;
        std::uint64_t next = index + 1;
        if (next == dataFrames)
        {
            // On the last frame, a looping voice blends toward frame 0; a one-shot voice holds its
            // last sample.
            next = voice.looping ? 0 : index;
        }
        const float t = static_cast<float>(cursor & 0xFFFFFFFFull) * kFraction;
        const std::uint8_t* a = bytes + index * kFrameBytes;
        const std::uint8_t* b = bytes + next * kFrameBytes;
        const float left0 = SampleAt<Bits>(a);
        const float left = left0 + (SampleAt<Bits>(b) - left0) * t;
        // Mono output puts the same sample in both channels.
        float right = left;
        if constexpr (Channels == 2)
        {
            const float right0 = SampleAt<Bits>(a + kSampleBytes);
            right = right0 + (SampleAt<Bits>(b + kSampleBytes) - right0) * t;
        }
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;

        cursor += step;
        if (cursor >= end)
        {
            if (!voice.looping)
            {
                // A finished one-shot voice rewinds to the start, and the frames it has already
                // added stay in out.
                voice.cursor = 0;
                return false;
            }
            cursor %= end;
        }
    }
    voice.cursor = cursor;
    return true;
}

} // namespace

float GainOfVolume(LONG volume)
{
    if (volume <= DSBVOLUME_MIN)
    {
        return 0.0f;
    }
    // Hundredths of a decibel, so -2000 gives a gain of 0.1 and -600 gives about 0.5.
    return static_cast<float>(std::pow(10.0, static_cast<double>(volume) / 2000.0));
}

void Mixer::AddVoice(Voice* voice)
{
    m_voices.push_back(voice);
}

void Mixer::RemoveVoice(Voice* voice)
{
    m_voices.erase(std::remove(m_voices.begin(), m_voices.end(), voice), m_voices.end());
}

void Mixer::Mix(float* out, std::uint32_t frames)
{
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    for (Voice* voice : m_voices)
    {
        if (!voice->playing || voice->lost || !voice->data)
        {
            continue;
        }
        const WAVEFORMATEX& format = voice->data->format;
        const DWORD rate = voice->frequency != 0 ? voice->frequency : format.nSamplesPerSec;
        // For example, a 22,050 Hz voice on 44,100 Hz output gives 0x80000000, half a source frame
        // per output frame.
        const std::uint64_t step = (static_cast<std::uint64_t>(rate) << 32) / m_outputRate;
        bool stillPlaying = true;
        // Any depth other than 8 is mixed as 16-bit, and any channel count other than 1 as stereo.
        if (format.wBitsPerSample == 8)
        {
            stillPlaying = format.nChannels == 1 ? MixVoice<8, 1>(*voice, out, frames, step)
                                                 : MixVoice<8, 2>(*voice, out, frames, step);
        }
        else
        {
            stillPlaying = format.nChannels == 1 ? MixVoice<16, 1>(*voice, out, frames, step)
                                                 : MixVoice<16, 2>(*voice, out, frames, step);
        }
        if (!stillPlaying)
        {
            voice->playing = false;
            voice->looping = false;
        }
    }
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(frames); ++i)
    {
        // Voices are summed without scaling, so the clamp is what bounds overlapping loud voices.
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

} // namespace compat::dsound
