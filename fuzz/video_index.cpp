// Puts the input beside a small valid video as its key-frame index, then
// seeks to times before, between and after the key frames. A malformed
// index must be dropped; a hostile one (offsets anywhere, counts, times out
// of order or not numbers) may only make seeks fall back to rewinding.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/FileManager.h"
#include "tests/support/video/TheoraVideoWriter.h"
#include "tools/VideoFile.h"

using namespace GameTools;

namespace
{

std::string g_folder;

void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(g_folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Prepare()
{
    char pattern[] = "/tmp/video_index_fuzz_XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_folder = pattern;
    TestSupport::VideoSpec spec;
    spec.width = 32;
    spec.height = 32;
    spec.frames = 24;
    spec.keyInterval = 6;
    const TestSupport::GeneratedVideo video = TestSupport::MakeTheoraVideo(spec);
    WriteFile("v.ogv", video.file.data(), video.file.size());
    static ZephraEngine::FileManager files(std::wstring(g_folder.begin(), g_folder.end()), false);
    ZephraEngine::FileManager::instance = &files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (Prepare(), true);
    (void)prepared;
    WriteFile("v.vkf", data, size);
    VideoFile video("v.ogv");
    for (double time : {1.2, 0.0, -1.0, 0.55, 100.0, std::numeric_limits<double>::quiet_NaN()})
    {
        video.Seek(time);
        video.Start();
        video.Decode(false, time);
    }
    return 0;
}
