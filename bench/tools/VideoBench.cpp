// Video decoding and conversion on a generated 1024 x 768 video of 250
// frames (over 2 MiB, so the file streams from disk):
// (a) every frame through VideoFile::Decode against libtheora fed the same
//     packets by a bare libogg loop, in the same run;
// (b) converting one decoded frame into the texture against decoding one.
// After the runs the ratios of the best repetitions are reported against
// their limits, with the XML parser's and the text tool's own ratio counters
// (this is the tools' main); the repetitions run interleaved.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <ogg/ogg.h>
#include <theora/theora.h>

#include "bench/support/CheckRun.h"
#include "bench/support/FolderServices.h"
#include "bench/support/RatioReporter.h"
#include "tests/support/video/TheoraVideoWriter.h"
#include "tools/VideoFile.h"
#include "tools/VideoFrameConverter.h"
#include "tools/VideoPlayer.h"

using namespace GameTools;

namespace
{

constexpr std::uint32_t kWidth = 1024;
constexpr std::uint32_t kHeight = 768;
constexpr std::uint32_t kFrames = 250;
// Decoding time over the bare loop's at most (0.9 of its speed at least);
// conversion per frame over decoding per frame at most.
constexpr double kDecodeLimit = 1.0 / 0.9;
constexpr double kConvertLimit = 0.75;

// The generated video, made once: encoding it takes seconds.
const std::vector<std::uint8_t>& VideoBytes()
{
    static const std::vector<std::uint8_t> bytes = []
    {
        TestSupport::VideoSpec spec;
        spec.width = kWidth;
        spec.height = kHeight;
        spec.frames = kFrames;
        spec.fps = 25;
        spec.keyInterval = 25;
        // Smooth moving shapes with a little grain: the file stays above
        // 2 MiB without the decoder working on noise.
        spec.content = [](std::uint32_t frame, TestSupport::YuvFrame& picture)
        {
            std::uint32_t seed = 12345 + frame;
            for (std::uint32_t y = 0; y < picture.height; ++y)
                for (std::uint32_t x = 0; x < picture.width; ++x)
                {
                    seed = seed * 1664525u + 1013904223u;
                    const double wave =
                        std::sin((x + frame * 4.0) / 37.0) * std::cos((y + frame * 2.0) / 23.0);
                    picture.y[std::size_t(y) * picture.width + x] =
                        static_cast<std::uint8_t>(120 + 90 * wave + (seed >> 29));
                }
            for (std::size_t i = 0; i < picture.u.size(); ++i)
            {
                picture.u[i] = static_cast<std::uint8_t>(96 + (i / 3 + frame) % 64);
                picture.v[i] = static_cast<std::uint8_t>(160 - (i / 11 + frame) % 64);
            }
        };
        return TestSupport::MakeTheoraVideo(spec).file;
    }();
    return bytes;
}

// The video file and a file manager on it, for one run.
BenchSupport::FolderServices::Files VideoFiles()
{
    const std::vector<std::uint8_t>& bytes = VideoBytes();
    return {{"movie.ogv", std::string(bytes.begin(), bytes.end())}};
}

void DecodeEveryFrame(benchmark::State& state)
{
    const BenchSupport::FolderServices folder(VideoFiles());
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        VideoFile video("movie.ogv");
        video.Start();
        while (video.Decode(true, 0.0))
            ++frames;
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["MiB"] = static_cast<double>(VideoBytes().size()) / 1048576.0;
}
BENCHMARK(DecodeEveryFrame)->Unit(benchmark::kMillisecond)->Apply(BenchSupport::SteadyRuns<0, 5>);

// libtheora's legacy decoder on the same packets: pages from 16 KiB reads,
// the three headers, then every data packet and its picture.
void BareLibtheoraLoop(benchmark::State& state)
{
    const BenchSupport::FolderServices folder(VideoFiles());
    const std::string path = (folder.Folder().Path() / "movie.ogv").string();
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ogg_sync_state sync;
        ogg_stream_state stream;
        ogg_page page;
        ogg_packet packet;
        theora_info info;
        theora_comment comment;
        theora_state decoder;
        ogg_sync_init(&sync);
        theora_info_init(&info);
        theora_comment_init(&comment);
        bool streamReady = false;
        int headers = 0;
        bool decoding = false;
        auto read = [&]
        {
            char* buffer = ogg_sync_buffer(&sync, 16384);
            const std::size_t bytes = std::fread(buffer, 1, 16384, file);
            ogg_sync_wrote(&sync, static_cast<long>(bytes));
            return bytes;
        };
        for (;;)
        {
            if (ogg_sync_pageout(&sync, &page) != 1)
            {
                if (read() == 0)
                    break;
                continue;
            }
            if (!streamReady)
            {
                ogg_stream_init(&stream, ogg_page_serialno(&page));
                streamReady = true;
            }
            ogg_stream_pagein(&stream, &page);
            while (ogg_stream_packetout(&stream, &packet) == 1)
            {
                if (headers < 3)
                {
                    theora_decode_header(&info, &comment, &packet);
                    if (++headers == 3)
                    {
                        theora_decode_init(&decoder, &info);
                        decoding = true;
                    }
                    continue;
                }
                yuv_buffer yuv;
                if (theora_decode_packetin(&decoder, &packet) == 0 &&
                    theora_decode_YUVout(&decoder, &yuv) == 0)
                {
                    benchmark::DoNotOptimize(yuv.y);
                    ++frames;
                }
            }
        }
        if (decoding)
            theora_clear(&decoder);
        theora_comment_clear(&comment);
        theora_info_clear(&info);
        if (streamReady)
            ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
        std::fclose(file);
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BareLibtheoraLoop)->Unit(benchmark::kMillisecond)->Apply(BenchSupport::SteadyRuns<0, 5>);

// One decoded frame into the 1024 x 1024 texture, as the player converts it.
void ConvertOneFrame(benchmark::State& state)
{
    const BenchSupport::FolderServices folder(VideoFiles());
    VideoFile video("movie.ogv");
    video.Start();
    for (int i = 0; i < 30; ++i)
        video.Decode(true, 0.0);
    const std::uint32_t stride = VideoPlayer::TextureSide(kWidth);
    std::vector<std::uint8_t> texture(std::size_t(stride) * VideoPlayer::TextureSide(kHeight) * 4);
    VideoFrameSources sources;
    sources.colour = &video.GetPlanes();
    for (auto _ : state)
    {
        VideoFrameConverter::Convert(sources, kWidth, kHeight, texture.data(), stride);
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ConvertOneFrame)->Unit(benchmark::kMillisecond)->Apply(BenchSupport::SteadyRuns<0, 5>);

using BenchSupport::RatioReporter;

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter;
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;

    // The parsers' limits, measured in turns within their benchmarks.
    const BenchSupport::CounterCheck counters[] = {
        {"ParserOverLoadBuffer", "ratio", "XMLParser / pugixml load_buffer, in turns", 6.0},
        {"TextToolOverLoadBuffer", "ratio", "text tool / pugixml load_buffer, in turns", 3.0},
    };
    bool within = BenchSupport::CheckCounters(reporter, counters);

    const auto& times = reporter.times;
    const auto ours = times.find("DecodeEveryFrame");
    const auto bare = times.find("BareLibtheoraLoop");
    const auto convert = times.find("ConvertOneFrame");
    if (ours == times.end() || bare == times.end() || convert == times.end())
        return BenchSupport::LimitsStatus(within);
    const double perFrameDecode = ours->second / kFrames;
    std::printf("video file %.1f MiB\n", static_cast<double>(VideoBytes().size()) / 1048576.0);
    within = BenchSupport::ReportLimit("VideoFile::Decode / bare libtheora loop",
                                       ours->second / bare->second, kDecodeLimit,
                                       {"DecodeEveryFrame", "BareLibtheoraLoop"}) &&
             within;
    within = BenchSupport::ReportLimit("conversion / decoding per frame",
                                       convert->second / perFrameDecode, kConvertLimit,
                                       {"ConvertOneFrame", "DecodeEveryFrame"}) &&
             within;
    return BenchSupport::LimitsStatus(within);
}
