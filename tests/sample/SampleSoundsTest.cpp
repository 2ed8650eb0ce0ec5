#include "sample/SampleSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/SoundFileReaderOGG.h"
#include "engine/platform/SoundFileReaderWAV.h"
#include "tests/support/ScopedServices.h"

namespace
{

using SampleContent::SampleSoundFile;

struct Decoded
{
    std::uint32_t channels = 0;
    std::uint32_t bits = 0;
    std::uint32_t rate = 0;
    std::uint32_t dataSize = 0;
    std::vector<std::int16_t> samples;
};

// What the game's own reader of the file's type delivers.
Decoded Decode(const std::string& file)
{
    const std::string name = "data\\audio\\" + file;
    std::unique_ptr<ZephraEngine::SoundFileReader> reader;
    if (file.ends_with(".ogg"))
        reader = std::make_unique<ZephraEngine::SoundFileReaderOGG>(name);
    else
        reader = std::make_unique<ZephraEngine::SoundFileReaderWAV>(name);
    reader->Open();
    Decoded decoded{reader->GetChannels(),
                    reader->GetBitsPerSample(),
                    reader->GetSampleRate(),
                    reader->GetDataSize(),
                    {}};
    std::string bytes;
    std::string buffer(16384, '\0');
    for (bool end = false; !end;)
    {
        std::uint32_t got = 0;
        reader->Read(buffer.data(), static_cast<std::uint32_t>(buffer.size()), got, end);
        bytes.append(buffer, 0, got);
        if (got == 0)
            break;
    }
    decoded.samples.resize(bytes.size() / 2);
    std::memcpy(decoded.samples.data(), bytes.data(), decoded.samples.size() * 2);
    return decoded;
}

double Rms(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = first; i < first + count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(count)) / 32768.0;
}

// The step from the last sample to the first against the steps inside the
// file: a seam louder than all but the rarest steps clicks.
void ExpectSeamless(const std::vector<std::int16_t>& samples)
{
    std::vector<int> steps;
    for (std::size_t i = 1; i < samples.size(); ++i)
        steps.push_back(std::abs(samples[i] - samples[i - 1]));
    std::sort(steps.begin(), steps.end());
    const int rare = steps[steps.size() - steps.size() / 1000 - 1];
    EXPECT_LE(std::abs(samples.front() - samples.back()), rare);
    // Neither side of the seam fades out: a gap would be heard each time round.
    const std::size_t tenth = 2205;
    const double whole = Rms(samples, 0, samples.size());
    EXPECT_GT(Rms(samples, 0, tenth), 0.3 * whole);
    EXPECT_GT(Rms(samples, samples.size() - tenth, tenth), 0.3 * whole);
}

} // namespace

// The content the build wrote, read back as the game reads it: PCM16 mono
// 22,050 Hz throughout, the stated lengths, audible and unclipped, effects
// ending in silence and loops running on into their start.
TEST(SampleSoundsTest, EverySoundDecodesInItsFormatAndLengthAndLoopsRunOnIntoTheirStart)
{
    TestSupport::ScopedLog log;
    TestSupport::ScopedFileManager files(QM_SAMPLE_FOLDER, false);
    const std::vector<SampleSoundFile> sounds = SampleContent::SampleSoundFiles();
    ASSERT_FALSE(sounds.empty());
    int tracks = 0;
    for (const SampleSoundFile& sound : sounds)
    {
        SCOPED_TRACE(sound.file);
        const Decoded decoded = Decode(sound.file);
        EXPECT_EQ(1u, decoded.channels);
        EXPECT_EQ(16u, decoded.bits);
        EXPECT_EQ(22050u, decoded.rate);
        EXPECT_EQ(decoded.dataSize, decoded.samples.size() * 2);
        ASSERT_EQ(std::lround(sound.seconds * 22050), std::ssize(decoded.samples));

        int peak = 0;
        for (const std::int16_t sample : decoded.samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 32000);
        if (sound.loops)
            ExpectSeamless(decoded.samples);
        else
            EXPECT_LT(std::abs(decoded.samples.back()), 100);
        tracks += sound.seconds == 40.0 ? 1 : 0;
    }
    // The menu's and the play's music, which the extras play too.
    EXPECT_EQ(2, tracks);
}
