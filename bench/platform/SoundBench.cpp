/*
 * Times the engine's software DirectSound mixer and its Ogg reader. The mixer benchmark makes its
 * own device and 32 looping buffers and mixes about a minute of audio per iteration. Both decoding
 * benchmarks go through Ogg(), which writes a one-minute Ogg file once, roots a FileManager at its
 * folder and installs it as the instance. One benchmark reads the file through SoundFileReaderOGG
 * by its bare name; the other decodes the same bytes with vorbisfile straight from memory. The
 * fixture is static, so it clears the instance and removes the folder at exit.
 */
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include "compat/dsound/DirectSound.h"
#include "compat/dsound/DirectSoundControl.h"
#include "engine/core/FileManager.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/SoundFileReaderOGG.h"
#include "tests/support/SoundFileWriter.h"

using namespace ZephraEngine;

namespace
{

constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kSeconds = 60;
constexpr std::uint32_t kBlockFrames = 1024;

// Mixing cost: 32 looping 44.1 kHz stereo buffers with seeded noise, odd
// sizes and different volumes and rates, mixed in device-sized blocks. The
// counter is the CPU time as a fraction of the audio's real time.
void BM_Mix32StereoBuffers(benchmark::State& state)
{
    // The backend and mix rate are set before DirectSoundCreate8 so that the device it creates
    // uses them.
    compat::SetDirectSoundBackend(compat::DirectSoundBackend::Manual);
    compat::SetManualMixRate(kRate);
    IDirectSound8* device = nullptr;
    DirectSoundCreate8(nullptr, &device, nullptr);
    device->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE);

    std::mt19937 random(999);
    std::vector<IDirectSoundBuffer*> buffers;
    for (DWORD i = 0; i < 32; ++i)
    {
        // 16-bit stereo PCM: 4 bytes per frame, so 44100 * 4 bytes per second.
        WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, kRate, kRate * 4, 4, 16, 0};
        // Each buffer holds a different odd number of frames: 70001 frames (280004 bytes) for
        // buffer 0, up to 100908 frames for buffer 31.
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), 0x100A0, 4 * (70001 + 997 * i), 0, &format,
                          DS3DALG_DEFAULT};
        IDirectSoundBuffer* buffer = nullptr;
        device->CreateSoundBuffer(&desc, &buffer, nullptr);
        void* audio = nullptr;
        DWORD bytes = 0;
        buffer->Lock(0, desc.dwBufferBytes, &audio, &bytes, nullptr, nullptr, 0);
        auto* samples = static_cast<std::uint8_t*>(audio);
        for (DWORD b = 0; b < bytes; ++b)
        {
            // Each noise byte is the top 8 bits of a 32-bit draw.
            samples[b] = static_cast<std::uint8_t>(random() >> 24);
        }
        buffer->Unlock(audio, bytes, nullptr, 0);
        // Volume falls by 100 per buffer, in DirectSound's hundredths of a decibel: 0 for buffer
        // 0, -3100 for buffer 31.
        buffer->SetVolume(-static_cast<LONG>(i) * 100);
        // A quarter play at the device rate, the rest resampled.
        buffer->SetFrequency(i % 4 == 0 ? 0 : kRate + 37 * i);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        buffers.push_back(buffer);
    }

    // Interleaved stereo, two floats per frame.
    std::vector<float> block(2 * kBlockFrames);
    // Integer division: 2646000 / 1024 gives 2583 blocks, or 2644992 frames, just short of 60
    // seconds.
    const std::uint32_t blocks = kSeconds * kRate / kBlockFrames;
    for (auto _ : state)
    {
        for (std::uint32_t i = 0; i < blocks; ++i)
        {
            compat::MixFrames(device, block.data(), kBlockFrames);
            benchmark::DoNotOptimize(block.data());
        }
    }
    // Seconds of CPU per second of audio.
    state.counters["cpu_fraction_of_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * blocks * kBlockFrames / kRate,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    for (IDirectSoundBuffer* buffer : buffers)
    {
        buffer->Release();
    }
    device->Release();
}
BENCHMARK(BM_Mix32StereoBuffers)->Unit(benchmark::kMillisecond);

// A 60-second 44.1 kHz stereo Ogg file in a temporary folder, made once.
struct OggFixture
{
    OggFixture()
    {
        folder = std::filesystem::temp_directory_path() / "qm-sound-bench";
        std::filesystem::create_directories(folder);
        // The sine runs 123 frames past 60 seconds at 330 Hz.
        bytes = TestSupport::MakeOgg(
            2, kRate, TestSupport::SineSamples(2, kRate, kSeconds * kRate + 123, 330.0));
        std::ofstream(folder / "music.ogg", std::ios::binary) << bytes;
        files = std::make_unique<FileManager>(NarrowToWide(folder.string()), false);
        FileManager::instance = files.get();
    }
    ~OggFixture()
    {
        // The instance is cleared before the folder goes, so it never points at a manager that is
        // about to be destroyed.
        FileManager::instance = nullptr;
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::string bytes;
    std::unique_ptr<FileManager> files;
};

OggFixture& Ogg()
{
    static OggFixture fixture;
    return fixture;
}

// 49152 bytes is 12288 16-bit stereo frames.
constexpr std::uint32_t kChunk = 49152;

// The engine's reader, read chunk by chunk as a streaming buffer does.
void BM_DecodeOggEngineReader(benchmark::State& state)
{
    Ogg();
    std::vector<std::uint8_t> chunk(kChunk);
    std::uint64_t total = 0;
    for (auto _ : state)
    {
        // A new reader each iteration decodes from the start, and total is reset so the counter
        // reports a single pass.
        SoundFileReaderOGG reader("music.ogg");
        reader.Open();
        bool end = false;
        total = 0;
        while (!end)
        {
            std::uint32_t got = 0;
            reader.Read(chunk.data(), kChunk, got, end);
            total += got;
        }
    }
    state.counters["pcm_bytes"] = static_cast<double>(total);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}
BENCHMARK(BM_DecodeOggEngineReader)->Unit(benchmark::kMillisecond);

struct Memory
{
    // A read cursor over the fixture's bytes, which it does not own.
    const std::string* bytes;
    std::size_t position;
};

std::size_t MemoryRead(void* destination, std::size_t size, std::size_t count, void* source)
{
    auto* memory = static_cast<Memory*>(source);
    // Reads are clamped to what is left. At the end this returns 0, which vorbisfile takes as the
    // end of the data.
    const std::size_t bytes = std::min(size * count, memory->bytes->size() - memory->position);
    std::memcpy(destination, memory->bytes->data() + memory->position, bytes);
    memory->position += bytes;
    return bytes;
}

int MemorySeek(void* source, ogg_int64_t offset, int origin)
{
    auto* memory = static_cast<Memory*>(source);
    // The base is 0 for SEEK_SET, the cursor for SEEK_CUR and the size otherwise. For example, -10
    // from the end of 1000 bytes gives 990.
    const auto base = origin == SEEK_SET   ? 0
                      : origin == SEEK_CUR ? static_cast<ogg_int64_t>(memory->position)
                                           : static_cast<ogg_int64_t>(memory->bytes->size());
    memory->position = static_cast<std::size_t>(base + offset);
    return 0;
}

long MemoryTell(void* source)
{
    return static_cast<long>(static_cast<Memory*>(source)->position);
}

// The same file decoded by vorbisfile alone from memory: the limit.
void BM_DecodeOggVorbisfileAlone(benchmark::State& state)
{
    const std::string& bytes = Ogg().bytes;
    std::vector<char> chunk(kChunk);
    std::uint64_t total = 0;
    for (auto _ : state)
    {
        Memory memory{&bytes, 0};
        OggVorbis_File file;
        // There is no close callback because there is no file to close: the bytes belong to the
        // fixture.
        ov_open_callbacks(&memory, &file, nullptr, 0,
                          {&MemoryRead, &MemorySeek, nullptr, &MemoryTell});
        int section = 0;
        long got = 0;
        total = 0;
        // Asks for little-endian (0), 16-bit (2), signed (1) samples. A return of 0 ends the loop;
        // negative returns are skipped and not counted.
        while ((got = ov_read(&file, chunk.data(), kChunk, 0, 2, 1, &section)) != 0)
        {
            if (got > 0)
            {
                total += static_cast<std::uint64_t>(got);
            }
        }
        // Frees the decoder state on each pass.
        ov_clear(&file);
    }
    state.counters["pcm_bytes"] = static_cast<double>(total);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}
BENCHMARK(BM_DecodeOggVorbisfileAlone)->Unit(benchmark::kMillisecond);

} // namespace
