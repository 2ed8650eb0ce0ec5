// make_demo_video <file.ogv> [width height frames fps]: a moving test
// picture with its ".vkf" index beside it, for demo --video.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/video/TheoraVideoWriter.h"

namespace
{

bool WriteFile(const std::string& path, const TestSupport::Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::uint32_t Argument(int argc, char** argv, int index, std::uint32_t fallback)
{
    if (index >= argc)
        return fallback;
    const long value = std::strtol(argv[index], nullptr, 10);
    return value > 0 && value <= 4096 ? static_cast<std::uint32_t>(value) : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <file.ogv> [width height frames fps]\n", argv[0]);
        return 2;
    }
    TestSupport::VideoSpec spec;
    spec.width = Argument(argc, argv, 2, 320);
    spec.height = Argument(argc, argv, 3, 240);
    spec.frames = Argument(argc, argv, 4, 100);
    spec.fps = Argument(argc, argv, 5, 25);
    spec.keyInterval = spec.fps;
    // Colour bars with a bright band sweeping down, so motion and
    // orientation show at a glance.
    spec.content = [&](std::uint32_t frame, TestSupport::YuvFrame& picture)
    {
        for (std::uint32_t y = 0; y < picture.height; ++y)
            for (std::uint32_t x = 0; x < picture.width; ++x)
                picture.y[std::size_t(y) * picture.width + x] =
                    static_cast<std::uint8_t>(40 + (x * 160) / picture.width);
        for (std::uint32_t y = 0; y < picture.height / 2; ++y)
            for (std::uint32_t x = 0; x < picture.width / 2; ++x)
            {
                const double angle = 6.2832 * x / (picture.width / 2);
                picture.u[std::size_t(y) * (picture.width / 2) + x] =
                    static_cast<std::uint8_t>(128 + 100 * std::sin(angle));
                picture.v[std::size_t(y) * (picture.width / 2) + x] =
                    static_cast<std::uint8_t>(128 + 100 * std::cos(angle));
            }
        const std::uint32_t band = (frame * picture.height / spec.frames);
        picture.FillRows(band, band + picture.height / 16 + 1, 235);
    };
    const TestSupport::GeneratedVideo video = TestSupport::MakeTheoraVideo(spec);
    std::string path = argv[1];
    const std::size_t dot = path.rfind('.');
    const std::string index =
        (dot != std::string::npos && path.size() >= 4 ? path.substr(0, path.size() - 4) : path) +
        ".vkf";
    if (!WriteFile(path, video.file) ||
        !WriteFile(index, TestSupport::MakeVideoIndex(video.keyFrames)))
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s: %ux%u, %u frames at %u fps, %zu key frames; index %s\n", path.c_str(),
                spec.width, spec.height, spec.frames, spec.fps, video.keyFrames.size(),
                index.c_str());
    return 0;
}
