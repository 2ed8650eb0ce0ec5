// make_demo_video: a moving test picture with its ".vkf" index beside it,
// for demo --video (kUsage below lists the arguments).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/ToolArguments.h"
#include "tests/support/video/TheoraVideoWriter.h"

namespace
{

bool WriteFile(const std::string& path, const TestSupport::Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Converting the stream to bool catches a failure to open as well as a failed write.
    return static_cast<bool>(out);
}

const char* const kUsage =
    "Usage: make_demo_video <file.ogv> [width height frames fps]\n"
    "Writes a moving test picture (default 320 x 240, 100 frames at 25 fps,\n"
    "each number 1 to 4096) and its \".vkf\" index beside it, for\n"
    "quillmora_demo --video.\n"
    "  -h, --help  show this text\n";

} // namespace

int main(int argc, char** argv)
{
    TestSupport::ToolArguments arguments("make_demo_video", kUsage);
    // When Parse returns a status, the program exits with it at once.
    if (const std::optional<int> status = arguments.Parse(argc, argv, 1, 5))
        return *status;
    TestSupport::VideoSpec spec;
    // Operands 1 to 4 fill width, height, frames and fps in that order, and missing ones keep the
    // defaults. For example, "out.ogv 640" gives 640 x 240, 100 frames at 25 fps.
    std::uint32_t* const numbers[] = {&spec.width, &spec.height, &spec.frames, &spec.fps};
    const std::uint32_t defaults[] = {320, 240, 100, 25};
    for (std::size_t i = 0; i < 4; ++i)
    {
        *numbers[i] = defaults[i];
        if (i + 1 >= arguments.Operands().size())
            continue;
        const std::string& text = arguments.Operands()[i + 1];
        const std::optional<std::uint64_t> number =
            TestSupport::ToolArguments::Number(text, 1, 4096);
        // A value outside 1 to 4096 ends the program through Fail, and the bad text is quoted in
        // the message.
        if (!number)
            return arguments.Fail("not a number from 1 to 4096: \"" + text + "\"");
        *numbers[i] = static_cast<std::uint32_t>(*number);
    }
    // This gives one key frame per second of video, for example every 25 frames at 25 fps.
    spec.keyInterval = spec.fps;
    // Colour bars with a bright band sweeping down, so motion and
    // orientation show at a glance.
    spec.content = [&](std::uint32_t frame, TestSupport::YuvFrame& picture)
    {
        // Luma ramps left to right from 40 up to just under 200, following 40 + 160*x/width.
        for (std::uint32_t y = 0; y < picture.height; ++y)
            for (std::uint32_t x = 0; x < picture.width; ++x)
                picture.y[std::size_t(y) * picture.width + x] =
                    static_cast<std::uint8_t>(40 + (x * 160) / picture.width);
        // The chroma planes are half size each way (4:2:0). One full sine and cosine period across
        // the width makes the hues cycle once per row, the same on every row.
        for (std::uint32_t y = 0; y < picture.height / 2; ++y)
            for (std::uint32_t x = 0; x < picture.width / 2; ++x)
            {
                const double angle = 6.2832 * x / (picture.width / 2);
                picture.u[std::size_t(y) * (picture.width / 2) + x] =
                    static_cast<std::uint8_t>(128 + 100 * std::sin(angle));
                picture.v[std::size_t(y) * (picture.width / 2) + x] =
                    static_cast<std::uint8_t>(128 + 100 * std::cos(angle));
            }
        // The band's top row moves down as the frame number grows. With a height of 240 and 100
        // frames, frame 50 puts it at row 120, and the band is 240/16 + 1 = 16 rows high.
        const std::uint32_t band = (frame * picture.height / spec.frames);
        picture.FillRows(band, band + picture.height / 16 + 1, 235);
    };
    const TestSupport::GeneratedVideo video = TestSupport::MakeTheoraVideo(spec);
    const std::string& path = arguments.Operands()[0];
    const std::string index = TestSupport::VideoIndexPath(path);
    // If either write fails, the program reports it and exits with status 1.
    if (!WriteFile(path, video.file) ||
        !WriteFile(index, TestSupport::MakeVideoIndex(video.keyFrames)))
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    // The summary includes how many key frames the encoder produced, which is also the number of
    // index records.
    std::printf("%s: %ux%u, %u frames at %u fps, %zu key frames; index %s\n", path.c_str(),
                spec.width, spec.height, spec.frames, spec.fps, video.keyFrames.size(),
                index.c_str());
    return 0;
}
